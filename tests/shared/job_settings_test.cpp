// Default job settings from the shipped device data, and the settling of a caller's record.
#include "shared/job_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "printer_fixture.h"
#include "shared/devmode_conversion.h"
#include "shared/job_settings_values.h"
#include "shared/registration_files.h"

namespace {

using qdtest::CallerBytes;
using qdtest::TestPrinter;

// Converts to UTF-8 so that a failed comparison prints readable text and expected values can be
// plain literals.
std::string Text(const WCHAR* text) { return platform::ToUtf8(text); }

// Reads one fixed-size entry straight from the driver directory, bypassing the readers under test.
// With 156-byte colour entries, index 3 needs a file of at least 624 bytes and is copied from
// offset 468. A shorter file yields an all-zero entry instead of a read past the end.
template <typename T>
T EntryOfFile(const std::string& file, size_t index) {
  std::string bytes = qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/" + file);
  T entry{};
  if (bytes.size() >= (index + 1) * sizeof(T)) {
    std::memcpy(&entry, bytes.data() + index * sizeof(T), sizeof(T));
  }
  return entry;
}

// Compares raw memory, so padding and reserved bytes must agree as well as the named fields.
bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

TEST(DefaultJobSettings, ComeFromTheEpdFileAndTheRegistrationFiles) {
  TestPrinter printer;
  auto model = printer.Model();
  ASSERT_TRUE(model);
  DriverDevmode r;
  // The 0xAB fill makes a field that SetDefaultDEVMODE leaves unwritten show up as garbage instead
  // of passing as zero.
  std::memset(&r, 0xAB, sizeof r);
  ASSERT_EQ(SetDefaultDEVMODE(&r, model.get(), 0), 1);

  const DEVMODEW& p = r.dmPublic;
  EXPECT_EQ(Text(p.dmDeviceName), TestPrinter::kName);
  EXPECT_EQ(p.dmSpecVersion, 0x0401);
  EXPECT_EQ(p.dmDriverVersion, 0x0400);
  // The public size and the private size below add up to a record of 1268 bytes. The validation
  // tests rely on both numbers when they cut or lengthen a caller's buffer.
  EXPECT_EQ(p.dmSize, 220);
  EXPECT_EQ(p.dmDriverExtra, 1048);
  // 0x1B0F announces orientation, paper size, length and width (0x000F), copies and source
  // (0x0300), colour (0x0800) and duplex (0x1000). Scale, print quality, Y resolution, TrueType
  // option and collate are not announced, although the record still gives them fixed values.
  EXPECT_EQ(p.dmFields, 0x1B0Fu);
  EXPECT_EQ(p.dmOrientation, 1);
  EXPECT_EQ(p.dmPaperSize, 9);
  // Public paper sizes are in tenths of a millimetre: 2100 by 2970 is A4, paper code 9.
  EXPECT_EQ(p.dmPaperWidth, 2100);
  EXPECT_EQ(p.dmPaperLength, 2970);
  EXPECT_EQ(p.dmScale, 100);
  EXPECT_EQ(p.dmCopies, 1);
  EXPECT_EQ(p.dmDefaultSource, 7);
  EXPECT_EQ(p.dmPrintQuality, 0) << "the resolution lives in the private part";
  EXPECT_EQ(p.dmColor, 2);
  EXPECT_EQ(p.dmDuplex, 1);
  EXPECT_EQ(p.dmTTOption, 1);
  EXPECT_EQ(p.dmYResolution, 0);
  EXPECT_EQ(p.dmCollate, 0);
  // Everything from dmFormName to byte 220 has to be zeroed explicitly, since the buffer started
  // out as 0xAB.
  const auto* tail = reinterpret_cast<const BYTE*>(&p) + offsetof(DEVMODEW, dmFormName);
  EXPECT_TRUE(
      std::all_of(tail, reinterpret_cast<const BYTE*>(&p) + 220, [](BYTE b) { return b == 0; }));

  const PrivateDevmode& d = r.dmPrivate;
  EXPECT_TRUE(IsPrivateDevmodeValid(&d));
  EXPECT_EQ(d.PaperSize, 9);
  EXPECT_EQ(d.PrintPaper, 290);
  EXPECT_EQ(d.Resolution, -4);
  EXPECT_EQ(d.CustomPaperWidthInch, 850);
  EXPECT_EQ(d.LayoutFrame, 1);
  EXPECT_EQ(d.ColorMode, 1);
  EXPECT_EQ(d.CustomColorMode, 255) << "not taken from the EPD file";
  EXPECT_EQ(d.Stamp, 0);
  EXPECT_EQ(d.StampText, 0);
  EXPECT_EQ(d.Smoothing, 1);
  EXPECT_EQ(d.EMFSpool, 1);
  EXPECT_EQ(d.Compress, 1);
  EXPECT_EQ(d.DuplexMemoryDisplay, 1);
  // The OR is zero only if each of the reserved values is zero.
  EXPECT_EQ(d.Reserved1[0] | d.Reserved2 | d.Reserved3[0] | d.Reserved4, 0);

  // The expected entries are read directly from the shipped files, so a fault shared by the
  // readers and the defaults cannot hide itself.
  auto stamp0 = EntryOfFile<StampInfo>("QD5293stamp.dat", 0);
  EXPECT_TRUE(SameBytes(&d.StampData, &stamp0, sizeof stamp0));
  EXPECT_EQ(Text(d.StampData.Text), "CONFIDENTIAL");
  EXPECT_EQ(d.StampBaseNumber, d.StampData.Number);
  auto color3 = EntryOfFile<CustomColorData>("QD5293color.dat", 3);
  auto color16 = EntryOfFile<CustomColorData>("QD5293color.dat", 16);
  EXPECT_TRUE(SameBytes(&d.CustomColor1, &color3, sizeof color3));
  EXPECT_EQ(d.CustomColor1.Number, 3);
  EXPECT_TRUE(SameBytes(&d.CustomColor2, &color3, sizeof color3));
  // CustomColor3 is put together from two sources: number, name and base colour come from entry
  // 16, while the 24 bytes from Lightness on come from CustomColor1. It therefore cannot be
  // compared with entry 16 as a whole, unlike the two records above.
  EXPECT_EQ(d.CustomColor3.Number, 255);
  EXPECT_EQ(Text(d.CustomColor3.Name), Text(color16.Name));
  EXPECT_EQ(d.CustomColor3.BaseColor, color16.BaseColor);
  EXPECT_TRUE(SameBytes(&d.CustomColor3.Lightness, &d.CustomColor1.Lightness, 24))
      << "the unregistered record starts from the adjustments in effect";
  EXPECT_TRUE(SameBytes(&d.DevHTInfo, &DefDevHTInfo2, sizeof(DEVHTINFO)));
  EXPECT_EQ(d.DevHTInfo.ColorInfo.AlignmentWhite.Y, 10000);
  EXPECT_EQ(d.DevHTInfo.ColorInfo.MagentaInYellowDye, 248);
}

// Changes the model's own default record to values that differ from the fixed ones. Any of them
// turning up in the result would mean that SetDefaultDEVMODE copied the field instead of setting
// it.
TEST(DefaultJobSettings, FixedFieldsDoNotFollowTheModel) {
  TestPrinter printer;
  auto model = printer.Model();
  DEVMODEW& m = model->DefaultDevmode.dmPublic;
  m.dmScale = 50;
  m.dmFields = 0xFFFFFFFF;
  m.dmTTOption = 3;
  m.dmCollate = 1;
  m.dmYResolution = 600;
  m.dmSpecVersion = 0x0300;
  model->DefaultDevmode.dmPrivate.Stamp = 1;
  model->DefaultDevmode.dmPrivate.StampText = 4;
  model->DefaultDevmode.dmPrivate.CustomColorMode = 7;
  DriverDevmode r{};
  SetDefaultDEVMODE(&r, model.get(), 0);
  EXPECT_EQ(r.dmPublic.dmScale, 100);
  EXPECT_EQ(r.dmPublic.dmTTOption, 1);
  EXPECT_EQ(r.dmPublic.dmFields, 0x1B0Fu);
  EXPECT_EQ(r.dmPublic.dmCollate, 0);
  EXPECT_EQ(r.dmPublic.dmYResolution, 0);
  EXPECT_EQ(r.dmPublic.dmSpecVersion, 0x0401);
  EXPECT_EQ(r.dmPrivate.Stamp, 0);
  EXPECT_EQ(r.dmPrivate.StampText, 0);
  EXPECT_EQ(r.dmPrivate.CustomColorMode, 255);
  // A null record or a null model is refused with 0 rather than dereferenced.
  EXPECT_EQ(SetDefaultDEVMODE(nullptr, model.get(), 0), 0);
  EXPECT_EQ(SetDefaultDEVMODE(&r, nullptr, 0), 0);
}

// The last argument of SetDefaultDEVMODE chooses the source: 1 tries the record stored for the
// printer first, 0 ignores it. A stored record is used whole or not at all.
TEST(DefaultJobSettings, StoredRecordIsTakenOnlyWhenAskedAndWhenItIsThisDrivers) {
  TestPrinter printer;
  auto model = printer.Model();
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, model.get(), 0);
  // One public and one private field are changed, so the byte comparisons below can tell the
  // stored record from the defaults in both parts.
  DriverDevmode stored = defaults;
  stored.dmPublic.dmCopies = 7;
  stored.dmPrivate.Layout = 4;
  std::string error;
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, &stored, sizeof stored, &error));

  DriverDevmode r{};
  EXPECT_EQ(GetPrinterInfoLevel2(printer.handle(), &r), 1);
  EXPECT_TRUE(SameBytes(&r, &stored, sizeof r));
  SetDefaultDEVMODE(&r, model.get(), 1);
  EXPECT_TRUE(SameBytes(&r, &stored, sizeof r)) << "the stored record as it is";
  SetDefaultDEVMODE(&r, model.get(), 0);
  EXPECT_TRUE(SameBytes(&r, &defaults, sizeof r)) << "the conversion to the driver's default";

  // Stored records that are not this driver's fall back to the defaults.
  DriverDevmode broken = stored;
  broken.dmPrivate.SignatureEnd = 0;
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, &broken, sizeof broken, &error));
  // The fill shows that a refused record leaves the output cleared: dmSize reads 0 afterwards, not
  // 0xCDCD.
  std::memset(&r, 0xCD, sizeof r);
  EXPECT_EQ(GetPrinterInfoLevel2(printer.handle(), &r), 0);
  EXPECT_EQ(r.dmPublic.dmSize, 0) << "left zero";
  SetDefaultDEVMODE(&r, model.get(), 1);
  EXPECT_TRUE(SameBytes(&r, &defaults, sizeof r));
  // A record of another layout: 188 public bytes and 4 private ones make 192 bytes, against the
  // 1268 this driver writes.
  std::vector<BYTE> earlier(192, 0);
  reinterpret_cast<DEVMODEW*>(earlier.data())->dmSize = 188;
  reinterpret_cast<DEVMODEW*>(earlier.data())->dmDriverExtra = 4;
  ASSERT_TRUE(platform::SavePrinterDevmode(TestPrinter::kName, earlier.data(), 192, &error));
  EXPECT_EQ(GetPrinterInfoLevel2(printer.handle(), &r), 0);
  // A null printer handle gives 0, the same answer as a record that is not this driver's.
  EXPECT_EQ(GetPrinterInfoLevel2(nullptr, &r), 0);
}

// The driver directory holds the EPD file alone, so the model still loads while both registration
// reads find nothing. The defaults must then be usable without garbage in the stamp and colour
// parts.
TEST(DefaultJobSettings, MissingRegistrationFilesLeaveTheirPartsZero) {
  qdtest::TempDir driver;
  std::filesystem::copy_file(qdtest::DriverDirectory() + "/QD5293.epd", driver.File("QD5293.epd"));
  TestPrinter printer(driver.path());
  auto model = printer.Model();
  DriverDevmode r;
  std::memset(&r, 0xAB, sizeof r);
  SetDefaultDEVMODE(&r, model.get(), 0);
  StampInfo noStamp{};
  CustomColorData onlyNumber{};
  // CustomColor1 keeps the number of the default entry, 3, even when the entry itself could not be
  // read. The 255 of CustomColor3 comes with the entry from the file, so that record is zero
  // throughout.
  onlyNumber.Number = 3;
  CustomColorData none{};
  EXPECT_TRUE(SameBytes(&r.dmPrivate.StampData, &noStamp, sizeof noStamp));
  EXPECT_TRUE(SameBytes(&r.dmPrivate.CustomColor1, &onlyNumber, sizeof onlyNumber));
  EXPECT_TRUE(SameBytes(&r.dmPrivate.CustomColor2, &none, sizeof none));
  EXPECT_TRUE(SameBytes(&r.dmPrivate.CustomColor3, &none, sizeof none));
  EXPECT_EQ(r.dmPrivate.PrintPaper, 290) << "everything else as usual";
}

// Validation of a caller's record against the shipped defaults.
class Validation : public ::testing::Test {
 protected:
  // caller_ starts as a copy of the defaults that announces nothing, so a test switches on just
  // the bits it is about. A later change to defaults_ does not reach caller_; tests that need both
  // to agree copy it again.
  void SetUp() override {
    model_ = printer_.Model();
    SetDefaultDEVMODE(&defaults_, model_.get(), 0);
    caller_ = defaults_;
    caller_.dmPublic.dmFields = 0;
  }
  // Settles the defaults against caller_ given as a buffer of exactly its declared size.
  DriverDevmode Settle() {
    // The buffer is sized from the header in caller_, so changing dmSize or dmDriverExtra also
    // changes how many bytes the validator is given.
    std::vector<BYTE> bytes = CallerBytes(caller_);
    return SettleBytes(bytes);
  }
  // ValidateSetDEVMODE works in place: r goes in holding the defaults and comes out with the
  // accepted settings laid over them. It returns 1 even when it refuses some or all of the
  // caller's values, so tests must look at the record to see what was taken.
  DriverDevmode SettleBytes(const std::vector<BYTE>& bytes) {
    DriverDevmode r = defaults_;
    EXPECT_EQ(ValidateSetDEVMODE(&r, reinterpret_cast<const DEVMODEW*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()), model_.get()),
              1);
    return r;
  }
  TestPrinter printer_;
  qdtest::EpdPtr model_;
  DriverDevmode defaults_{};
  DriverDevmode caller_{};
};

// A row announces one bit and sets one field through a member pointer. With taken false, the
// settled field must equal the default instead of the asked value.
struct PublicCase {
  const char* what;
  DWORD bit;
  SHORT DEVMODEW::*field;
  SHORT asked;
  bool taken;
};

TEST_F(Validation, EachPublicSettingIsTakenOnlyWhenAnnouncedAndValid) {
  // The copies rows pin the range to 1..999 from both sides. The last row is refused although its
  // bit is set: the record is A4 (code 9), and a width by itself counts only for the custom code
  // 256.
  const PublicCase cases[] = {
      {"landscape", DM_ORIENTATION, &DEVMODEW::dmOrientation, 2, true},
      {"orientation 3", DM_ORIENTATION, &DEVMODEW::dmOrientation, 3, false},
      {"orientation unannounced", 0, &DEVMODEW::dmOrientation, 2, false},
      {"copies at the top of the range", DM_COPIES, &DEVMODEW::dmCopies, 999, true},
      {"copies above the range", DM_COPIES, &DEVMODEW::dmCopies, 1000, false},
      {"no copies", DM_COPIES, &DEVMODEW::dmCopies, 0, false},
      {"tray 2", DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, 3, true},
      {"unknown source", DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, 4, false},
      {"monochrome", DM_COLOR, &DEVMODEW::dmColor, 1, true},
      {"colour 3", DM_COLOR, &DEVMODEW::dmColor, 3, false},
      {"duplex horizontal", DM_DUPLEX, &DEVMODEW::dmDuplex, 3, true},
      {"duplex 4", DM_DUPLEX, &DEVMODEW::dmDuplex, 4, false},
      {"A3", DM_PAPERSIZE, &DEVMODEW::dmPaperSize, 8, true},
      {"paper code not in the list", DM_PAPERSIZE, &DEVMODEW::dmPaperSize, 10, false},
      {"width of a standard size", DM_PAPERWIDTH, &DEVMODEW::dmPaperWidth, 2000, false},
  };
  for (const PublicCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting over from the defaults keeps a value from an earlier row out of this one. The copy
    // brings back dmFields 0x1B0F, so the next line has to narrow it to the single bit.
    caller_ = defaults_;
    caller_.dmPublic.dmFields = c.bit;
    caller_.dmPublic.*c.field = c.asked;
    DriverDevmode r = Settle();
    EXPECT_EQ(r.dmPublic.*c.field, c.taken ? c.asked : defaults_.dmPublic.*c.field);
  }
}

// Only the paper-size bit is set, yet width and length arrive with the code. Otherwise the record
// would say A3 while still holding the A4 dimensions 2100 by 2970.
TEST_F(Validation, PaperSizeComesWithTheCallersDimensions) {
  caller_.dmPublic.dmFields = DM_PAPERSIZE;
  caller_.dmPublic.dmPaperSize = 8;
  caller_.dmPublic.dmPaperWidth = 2970;
  caller_.dmPublic.dmPaperLength = 4200;
  DriverDevmode r = Settle();
  EXPECT_EQ(r.dmPublic.dmPaperSize, 8);
  EXPECT_EQ(r.dmPublic.dmPaperWidth, 2970);
  EXPECT_EQ(r.dmPublic.dmPaperLength, 4200);
}

// fields holds the announced bits; width and length are what the caller asks for, and the want
// pair is what the settled record must hold.
struct CustomCase {
  const char* what;
  DWORD fields;
  SHORT width, length;
  SHORT wantWidth, wantLength;
};

// The model's ranges are hundredths of a millimetre (WidthMm 9000..32900, LengthMm
// 13900..48300); the record's sizes tenths.
TEST_F(Validation, CustomSizeIsHeldAgainstTheModelsRangesAsAPair) {
  // The record must already carry the custom code for the width and length bits to count. Its 2000
  // by 3000 differs from the sizes asked for, which shows whether a dimension was kept or taken.
  defaults_.dmPublic.dmPaperSize = 256;
  defaults_.dmPublic.dmPaperWidth = 2000;
  defaults_.dmPublic.dmPaperLength = 3000;
  // Sizes are multiplied by 10 for the check: 899 becomes 8990, below 9000, and takes the valid
  // length 2500 down with it. A dimension that is not announced is filled from the record, so the
  // 9999 beside a lone width of 1500 is ignored and 3000 is used.
  const CustomCase cases[] = {
      {"both inside", DM_PAPERWIDTH | DM_PAPERLENGTH, 1500, 2500, 1500, 2500},
      {"both at the lower bounds", DM_PAPERWIDTH | DM_PAPERLENGTH, 900, 1390, 900, 1390},
      {"both at the upper bounds", DM_PAPERWIDTH | DM_PAPERLENGTH, 3290, 4830, 3290, 4830},
      {"width one below", DM_PAPERWIDTH | DM_PAPERLENGTH, 899, 2500, 2000, 3000},
      {"length one above", DM_PAPERWIDTH | DM_PAPERLENGTH, 1500, 4831, 2000, 3000},
      {"only the width, length kept", DM_PAPERWIDTH, 1500, 9999, 1500, 3000},
      {"only the length, width kept", DM_PAPERLENGTH, 9999, 2500, 2000, 2500},
      {"only the width, out of range", DM_PAPERWIDTH, 100, 2500, 2000, 3000},
  };
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.what);
    caller_ = defaults_;
    caller_.dmPublic.dmFields = c.fields;
    caller_.dmPublic.dmPaperWidth = c.width;
    caller_.dmPublic.dmPaperLength = c.length;
    DriverDevmode r = Settle();
    EXPECT_EQ(r.dmPublic.dmPaperSize, 256);
    EXPECT_EQ(r.dmPublic.dmPaperWidth, c.wantWidth);
    EXPECT_EQ(r.dmPublic.dmPaperLength, c.wantLength);
  }
}

// Fixes the order of the two checks. The custom-size check looks at the code the record has on
// entry, so it does not see a 256 that the paper-size check is about to bring in.
TEST_F(Validation, CustomSizeCheckRunsBeforeThePaperSizeCheck) {
  // The record is A4, so the width and length bits alone take nothing ...
  caller_.dmPublic.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
  caller_.dmPublic.dmPaperWidth = 1500;
  caller_.dmPublic.dmPaperLength = 2500;
  DriverDevmode r = Settle();
  EXPECT_EQ(r.dmPublic.dmPaperWidth, 2100);
  // ... but with the custom code they come in through the paper-size check.
  caller_.dmPublic.dmFields |= DM_PAPERSIZE;
  caller_.dmPublic.dmPaperSize = 256;
  // The custom-size check still sees code 9 and takes nothing; the paper-size check then accepts
  // 256 together with 1500 by 2500, both within the model's ranges.
  r = Settle();
  EXPECT_EQ(r.dmPublic.dmPaperSize, 256);
  EXPECT_EQ(r.dmPublic.dmPaperWidth, 1500);
  EXPECT_EQ(r.dmPublic.dmPaperLength, 2500);
  // A custom code with a size outside the ranges is refused whole.
  caller_.dmPublic.dmPaperWidth = 10;
  // A width of 10 is 100 in the model's units, far below 9000. Code, width and the otherwise valid
  // length of 2500 are all dropped, which leaves A4 intact.
  r = Settle();
  EXPECT_EQ(r.dmPublic.dmPaperSize, 9);
  EXPECT_EQ(r.dmPublic.dmPaperWidth, 2100);
  EXPECT_EQ(r.dmPublic.dmPaperLength, 2970);
}

// The stray values sit in the record being settled, not just in the caller's. The resets must
// therefore overwrite the record itself; ignoring the caller would leave the 50 in dmScale.
TEST_F(Validation, UnusedPublicFieldsAreReset) {
  caller_.dmPublic.dmFields = 0xFFFFFFFF;
  defaults_.dmPublic.dmScale = 50;
  defaults_.dmPublic.dmYResolution = 300;
  defaults_.dmPublic.dmTTOption = 2;
  defaults_.dmPublic.dmCollate = 1;
  defaults_.dmPublic.dmFormName[0] = u'A';
  defaults_.dmPublic.dmICMMethod = 3;
  defaults_.dmPublic.dmPanningHeight = 9;
  caller_.dmPublic.dmScale = 25;
  caller_.dmPublic.dmPrintQuality = 600;
  DriverDevmode r = Settle();
  EXPECT_EQ(r.dmPublic.dmScale, 100);
  EXPECT_EQ(r.dmPublic.dmYResolution, 0);
  EXPECT_EQ(r.dmPublic.dmTTOption, 1);
  EXPECT_EQ(r.dmPublic.dmCollate, 0);
  EXPECT_EQ(r.dmPublic.dmFormName[0], 0);
  EXPECT_EQ(r.dmPublic.dmICMMethod, 0u);
  EXPECT_EQ(r.dmPublic.dmPanningHeight, 0u);
  EXPECT_EQ(r.dmPublic.dmPrintQuality, 0) << "never taken from a caller";
}

// The private part has no bits to announce single fields, so its two signatures and its declared
// length decide whether all of it is copied.
TEST_F(Validation, PrivatePartIsTakenWholeOnlyWithBothSignatures) {
  caller_.dmPrivate.Layout = 4;
  caller_.dmPrivate.Resolution = RESOLUTION_300DPI;
  EXPECT_EQ(Settle().dmPrivate.Layout, 4);
  EXPECT_EQ(Settle().dmPrivate.Resolution, -2);

  caller_.dmPrivate.SignatureEnd = 0;
  caller_.dmPublic.dmFields = DM_COPIES;
  caller_.dmPublic.dmCopies = 3;
  DriverDevmode r = Settle();
  EXPECT_EQ(r.dmPrivate.Layout, defaults_.dmPrivate.Layout);
  EXPECT_EQ(r.dmPrivate.SignatureEnd, DEVMODE_SIGNATURE);
  EXPECT_EQ(r.dmPublic.dmCopies, 3) << "the public settings still count";

  // The signature is restored so that the length is the sole reason for refusal: 1000 bytes are
  // declared where 1048 are needed.
  caller_.dmPrivate.SignatureEnd = DEVMODE_SIGNATURE;
  caller_.dmPublic.dmDriverExtra = 1000;  // too short to be this driver's private part
  EXPECT_EQ(Settle().dmPrivate.Layout, defaults_.dmPrivate.Layout);
}

// want is the ColorMode after settling, given the public colour setting and the caller's private
// mode and base colour.
struct ReconcileCase {
  SHORT dmColor;
  BYTE colorMode;
  BYTE baseColor;
  BYTE want;
};

TEST_F(Validation, ColorModeFollowsTheColourSetting) {
  // dmColor is 1 for monochrome and 2 for colour, and mode 5 is the monochrome one. A mode that
  // contradicts dmColor falls back to 1 for colour or 5 for monochrome. Mode 16 is judged by the
  // BaseColor of CustomColor1: with base 2 it stands under colour but becomes 5 under monochrome,
  // and with base 5 the reverse.
  const ReconcileCase cases[] = {
      {2, 1, 1, 1},   {2, 4, 5, 4},  {2, 5, 1, 1}, {2, 16, 2, 16}, {2, 16, 5, 1},
      {2, 0, 5, 1},   {2, 0, 1, 0},  {1, 5, 1, 5}, {1, 3, 1, 5},   {1, 1, 5, 5},
      {1, 16, 5, 16}, {1, 16, 2, 5}, {1, 0, 1, 5},
  };
  for (const ReconcileCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dmColor " << c.dmColor << ", ColorMode "
                                      << int{c.colorMode} << ", BaseColor " << int{c.baseColor});
    caller_ = defaults_;
    caller_.dmPublic.dmFields = DM_COLOR;
    caller_.dmPublic.dmColor = c.dmColor;
    // The signatures copied from the defaults are intact, so the whole private part is taken first
    // and its ColorMode is reconciled afterwards.
    caller_.dmPrivate.ColorMode = c.colorMode;
    caller_.dmPrivate.CustomColor1.BaseColor = c.baseColor;
    EXPECT_EQ(Settle().dmPrivate.ColorMode, c.want);
  }
}

TEST_F(Validation, EarlierRecordSettlesItsPublicPartOnly) {
  // Only the first 188 bytes come from the defaults; the 4 private bytes stay zero and cannot pass
  // for this driver's private part.
  std::vector<BYTE> bytes(188 + 4);
  std::memcpy(bytes.data(), &defaults_, 188);
  auto* old = reinterpret_cast<DEVMODEW*>(bytes.data());
  old->dmSize = 188;
  old->dmDriverExtra = 4;
  old->dmSpecVersion = 0x0320;
  old->dmFields = DM_COPIES | DM_COLOR;
  old->dmCopies = 12;
  old->dmColor = 1;
  DriverDevmode r = SettleBytes(bytes);
  EXPECT_EQ(r.dmPublic.dmCopies, 12);
  // The caller's sizes describe the caller's buffer and must not be carried into the settled
  // record, whose layout is still 220 plus 1048.
  EXPECT_EQ(r.dmPublic.dmSize, 220);
  // Reconciling also runs when no private part was taken: the default mode 1 contradicts the
  // accepted dmColor 1 and becomes 5.
  EXPECT_EQ(r.dmPrivate.ColorMode, 5) << "the defaults' ColorMode reconciled";
  EXPECT_TRUE(IsPrivateDevmodeValid(&r.dmPrivate));
}

TEST_F(Validation, CallersRecordIsNotReadPastWhatItDeclares) {
  // A public part of 84 bytes ends before dmScale: copies and colour lie outside it.
  std::vector<BYTE> bytes(84);
  std::memcpy(bytes.data(), &defaults_, bytes.size());
  auto* small = reinterpret_cast<DEVMODEW*>(bytes.data());
  small->dmSize = 84;
  small->dmDriverExtra = 0;
  // All three bits are announced, but only dmOrientation, at bytes 76 and 77, lies inside the 84
  // bytes. An announced field therefore needs its bit and a dmSize that covers it.
  small->dmFields = DM_ORIENTATION | DM_COPIES | DM_COLOR;
  small->dmOrientation = 2;
  DriverDevmode r = SettleBytes(bytes);  // a read beyond the 84 bytes is caught by ASan
  EXPECT_EQ(r.dmPublic.dmOrientation, 2);
  EXPECT_EQ(r.dmPublic.dmCopies, defaults_.dmPublic.dmCopies);
}

// A buffer smaller than dmSize plus dmDriverExtra is refused altogether, public settings included,
// in contrast to a record whose private part alone is unusable.
TEST_F(Validation, ShortCallersRecordIsRefusedWhole) {
  caller_.dmPublic.dmFields = DM_COPIES | DM_ORIENTATION;
  caller_.dmPublic.dmCopies = 5;
  caller_.dmPublic.dmOrientation = 2;
  caller_.dmPrivate.Layout = 6;
  std::vector<BYTE> bytes = CallerBytes(caller_);
  // The sizes are one byte short of the 1268, the public part alone, one byte short of the end of
  // dmDriverExtra, and nothing, which is passed as a null pointer. At 220 the public settings are
  // all present but still not taken.
  for (size_t size : {bytes.size() - 1, size_t{220}, size_t{71}, size_t{0}}) {
    SCOPED_TRACE(size);
    std::vector<BYTE> shorter(bytes.begin(), bytes.begin() + static_cast<long>(size));
    DriverDevmode r = defaults_;
    EXPECT_EQ(ValidateSetDEVMODE(&r, size ? reinterpret_cast<DEVMODEW*>(shorter.data()) : nullptr,
                                 static_cast<DWORD>(size), model_.get()),
              1);
    EXPECT_TRUE(SameBytes(&r, &defaults_, sizeof r)) << "the defaults stay";
  }
  caller_.dmPublic.dmSize = 40;  // shorter than its own header
  // The buffer is 40 plus 1048 bytes, so it is as long as declared. It is refused because a dmSize
  // of 40 does not even reach dmFields.
  DriverDevmode headless = Settle();
  EXPECT_TRUE(SameBytes(&headless, &defaults_, sizeof defaults_));
  // A buffer longer than the record is fine: only the declared bytes count.
  bytes.resize(bytes.size() + 100, 0xEE);
  DriverDevmode r = SettleBytes(bytes);
  EXPECT_EQ(r.dmPublic.dmCopies, 5);
  EXPECT_EQ(r.dmPrivate.Layout, 6);
  // Without a record to settle there is nothing to fall back on, so this is the case that returns
  // 0.
  EXPECT_EQ(ValidateSetDEVMODE(nullptr, reinterpret_cast<DEVMODEW*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), model_.get()),
            0);
}

}  // namespace
