// The state record of the property sheets and its two conversions with the job settings
// record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "colour/color_setting.h"
#include "files.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"
#include "state/ui_info_conversion.h"

namespace {

using qdtest::PrinterOnCopy;
using qdtest::TestPrinter;
using qdtest::UiInfoOf;

// Drives the two conversions between the job settings record and the UI state: SetUiInfo reads a
// DriverDevmode into a UiInfo, and DMStore writes the UiInfo over a DriverDevmode. The tests
// mostly start from the record built here, change it, read it, and store over a fresh copy of the
// defaults, so a setting DMStore fails to write shows up as a default value. SetUiInfo also takes
// in WIN.INI and the two registration files, which have tests of their own. The last test covers
// the copies between custom colour data and a ColorSetting.
DriverDevmode DefaultsOf(const UiInfoOf& ui) {
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, ui->Epd, 0);
  return record;
}

// Clears the whole field first, because the records are compared byte by byte and old units behind
// the terminator would count as differences. At most N - 1 units are copied, so the last one stays
// zero.
template <size_t N>
void SetText(WCHAR (&field)[N], const std::u16string& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(WCHAR));
}

// Gives the ten adjustable values base + 1 to base + 10, all different, so two fields swapped in a
// conversion cannot cancel out. Number and Name are left to the caller.
void FillColor(CustomColorData& c, SHORT base) {
  c.BaseColor = 3;
  c.Preview = 2;
  c.Lightness = static_cast<SHORT>(base + 1);
  c.Satruration = static_cast<SHORT>(base + 2);
  c.Contrast = static_cast<SHORT>(base + 3);
  c.Red = static_cast<SHORT>(base + 4);
  c.Green = static_cast<SHORT>(base + 5);
  c.Blue = static_cast<SHORT>(base + 6);
  c.GammaEnable = 1;
  c.GammaStep = static_cast<SHORT>(base + 7);
  c.Cyan = static_cast<SHORT>(base + 8);
  c.Magenta = static_cast<SHORT>(base + 9);
  c.Yellow = static_cast<SHORT>(base + 10);
}

TEST(UiInfoConversion, TheDefaultsComeBackUnchanged) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  const DriverDevmode defaults = DefaultsOf(ui);
  ASSERT_EQ(SetUiInfo(&defaults, ui.ui.get()), 1);
  // Storing starts from the defaults themselves, so this shows that DMStore changes nothing it
  // should not; whether it writes each setting is left to the next test.
  DriverDevmode stored = defaults;
  ASSERT_EQ(DMStore(ui.ui.get(), &stored), 1);
  EXPECT_EQ(std::memcmp(&stored, &defaults, sizeof stored), 0);
}

// Every setting the pages edit differs from the defaults here; storing it over the defaults
// must give this record back byte for byte, so no field is lost on the way.
TEST(UiInfoConversion, EveryEditedSettingSurvivesARoundTrip) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  // Has to come before SetUiInfo, which takes the duplex memory warning from WIN.INI. Without it
  // the warning would be stored as 1 and not match the 0 in the edited record.
  qdtest::WriteWinIni("[Duplex Memory]\nDisplay=Off\n");
  const DriverDevmode defaults = DefaultsOf(ui);
  DriverDevmode edited = defaults;
  DEVMODEW& pub = edited.dmPublic;
  PrivateDevmode& p = edited.dmPrivate;
  pub.dmOrientation = 2;
  // 256 is the custom paper code. The public and private parts both carry the code and the size,
  // and they must agree here for the round trip to give the same bytes.
  pub.dmPaperSize = 256;
  pub.dmPaperWidth = 1500;
  pub.dmPaperLength = 2500;
  pub.dmCopies = 5;
  pub.dmDefaultSource = 3;
  pub.dmColor = 1;
  // Has to fit the Binding of 2 below, because DMStore works this value out from the binding edge
  // instead of keeping the one it read.
  pub.dmDuplex = 3;
  p.PaperSize = 256;
  p.PrintPaper = 9;
  p.Resolution = -2;
  p.PaperMedia = 2;
  p.SizeUnit = 2;
  p.CustomPaperWidthMm = 1500;
  p.CustomPaperLengthMm = 2500;
  // The same size in hundredths of an inch, cut off and not rounded: 150 mm / 25.4 = 5.905 gives
  // 590, and 250 mm gives 984.
  p.CustomPaperWidthInch = 590;
  p.CustomPaperLengthInch = 984;
  p.Layout = 6;
  p.Layout2Order = 3;
  p.Layout4Order = 7;
  p.LayoutFrame = 3;
  p.Binding = 2;
  p.BindingValue = -5;
  p.ColorMode = 5;
  p.CustomColorMode = 7;
  // Passes through three UI fields: 5 is read as on, kind 3, step 1, and put together again when
  // stored.
  p.ColorLevel = 5;
  p.BGUCR = 0;
  p.Stamp = 1;
  p.StampText = 12;
  p.StampBaseNumber = 12;
  p.StampData.Number = 12;
  SetText(p.StampData.Text, u"TEST STAMP");
  SetText(p.StampData.FaceName, u"DejaVu Serif");
  p.StampData.FontSize = 40;
  p.StampData.Bold = 0;
  // Bold 0 with Italic 1 becomes style 3 in the UI and must split into the same two flags again.
  p.StampData.Italic = 1;
  p.StampData.Density = 3;
  p.StampData.Angle = -30;
  p.StampData.Position = 4;
  // The three bytes must form a colour of the stamp palette, here pure green. Others would leave
  // the UI's colour choice as it was, and the record would not come back the same.
  p.StampData.ColorBlue = 0;
  p.StampData.ColorGreen = 255;
  p.StampData.ColorRed = 0;
  p.Smoothing = 0;
  p.TonerSave = 1;
  p.WhitePaper = 1;
  p.WakeUp = 1;
  p.EMFSpool = 0;
  p.SpecialText = 1;
  p.TagPaper = 3;
  p.TagPaperSource = 2;
  p.PaperChange = 1;
  SetText(p.PaperChangeMessage, u"AB12");
  p.UserInfomation = 1;
  SetText(p.UserInfomationMessage, u"Sixteen chars ok");
  p.Fine = 1;
  p.DuplexUnit = 0;
  p.Compress = 0;
  p.DuplexMemoryDisplay = 0;
  p.DevHTInfo.ColorInfo.RedGamma = 12345;
  // Bases ten apart give the ranges 11 to 20, 21 to 30 and 31 to 40, so a mix-up between the three
  // colour sets is noticed as well.
  FillColor(p.CustomColor1, 10);
  FillColor(p.CustomColor2, 20);
  FillColor(p.CustomColor3, 30);

  ASSERT_EQ(SetUiInfo(&edited, ui.ui.get()), 1);
  // Starts from the defaults and not from the edited record, so a setting that DMStore leaves out
  // keeps its default and fails the comparison.
  DriverDevmode stored = defaults;
  ASSERT_EQ(DMStore(ui.ui.get(), &stored), 1);
  // Compares byte by byte instead of with one memcmp, so that a failure gives the offset, from
  // which the field can be found in the record's layout.
  for (size_t i = 0; i < sizeof stored; ++i) {
    ASSERT_EQ(reinterpret_cast<const BYTE*>(&stored)[i], reinterpret_cast<const BYTE*>(&edited)[i])
        << "byte " << i << " of the record";
  }
}

// Conversions whose two directions are not plain copies.
struct EdgeCase {
  const char* name;
  std::function<void(DriverDevmode&)> record;  // the record SetUiInfo reads
  std::function<void(const UiInfo&)> read;     // what UiInfo holds then
  std::function<void(UiInfo&)> edit;           // a change before DMStore
  // Checks the record after DMStore has written over a copy of the defaults.
  std::function<void(const DriverDevmode&)> stored;
};

TEST(UiInfoConversion, EdgeCases) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  const DriverDevmode defaults = DefaultsOf(ui);
  // A generic lambda, so the same one fits all four callback types, const and non-const.
  auto none = [](auto&) {};
  const EdgeCase cases[] = {
      {"custom colour mode with a monochrome base colour prints monochrome",
       [](DriverDevmode& r) {
         // With ColorMode 16 the public dmColor depends on the base colour of CustomColor1: 5
         // gives 1 (monochrome), while 2 in the next case gives 2 (colour).
         r.dmPrivate.ColorMode = 16;
         r.dmPrivate.CustomColor1.BaseColor = 5;
       },
       none, none, [](const DriverDevmode& r) { EXPECT_EQ(r.dmPublic.dmColor, 1); }},
      {"custom colour mode with a colour base colour prints colour",
       [](DriverDevmode& r) {
         r.dmPrivate.ColorMode = 16;
         r.dmPrivate.CustomColor1.BaseColor = 2;
       },
       none, none, [](const DriverDevmode& r) { EXPECT_EQ(r.dmPublic.dmColor, 2); }},
      {"no frame reads as frame off and stores as no frame whatever the line type",
       [](DriverDevmode& r) { r.dmPrivate.LayoutFrame = 1; },
       [](const UiInfo& u) { EXPECT_EQ(u.LayoutFrameOn, 0); }, [](UiInfo& u) { u.LayoutFrame = 3; },
       [](const DriverDevmode& r) { EXPECT_EQ(r.dmPrivate.LayoutFrame, 1); }},
      {"magenta stamp colour reads as 6 and stores back identically",
       [](DriverDevmode& r) {
         r.dmPrivate.StampData.ColorBlue = 255;
         r.dmPrivate.StampData.ColorGreen = 0;
         r.dmPrivate.StampData.ColorRed = 255;
       },
       [](const UiInfo& u) { EXPECT_EQ(u.StampColor, 6); }, none,
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.dmPrivate.StampData.ColorBlue, 255);
         EXPECT_EQ(r.dmPrivate.StampData.ColorGreen, 0);
         EXPECT_EQ(r.dmPrivate.StampData.ColorRed, 255);
       }},
      {"stamp colour bytes outside the table leave the colour choice as it was",
       [](DriverDevmode& r) {
         // Red stays 0 from the shared setup, so the bytes are 1, 2, 0, which match no palette
         // entry. The choice of 4 set before the read must remain.
         r.dmPrivate.StampData.ColorBlue = 1;
         r.dmPrivate.StampData.ColorGreen = 2;
       },
       [](const UiInfo& u) { EXPECT_EQ(u.StampColor, 4); }, none, none},
      {"tag paper off reads as off with the second choice shown and stores as off",
       [](DriverDevmode& r) { r.dmPrivate.TagPaper = 1; },
       [](const UiInfo& u) {
         EXPECT_EQ(u.TagPaperOn, 0);
         // The UI keeps its choice apart from the on/off state, so although the record says 1 for
         // off, the choice falls back to 2.
         EXPECT_EQ(u.TagPaper, 2);
       },
       none, [](const DriverDevmode& r) { EXPECT_EQ(r.dmPrivate.TagPaper, 1); }},
      {"an unknown colour level reads as off and stores as 1",
       [](DriverDevmode& r) { r.dmPrivate.ColorLevel = 7; },
       [](const UiInfo& u) { EXPECT_EQ(u.ColorLevelOn, 0); }, none,
       [](const DriverDevmode& r) { EXPECT_EQ(r.dmPrivate.ColorLevel, 1); }},
      {"two-sided printing bound at edge 3 or 4 is dmDuplex 2",
       [](DriverDevmode& r) {
         // The duplex value and the binding disagree on purpose. Reading turns 3 into plain
         // two-sided, and storing derives 2 from edge 4; the next case goes the opposite way, from
         // 2 to 3 with edge 1.
         r.dmPublic.dmDuplex = 3;
         r.dmPrivate.Binding = 4;
       },
       [](const UiInfo& u) { EXPECT_EQ(u.Duplex, 1); }, none,
       [](const DriverDevmode& r) { EXPECT_EQ(r.dmPublic.dmDuplex, 2); }},
      {"two-sided printing bound at edge 1 is dmDuplex 3",
       [](DriverDevmode& r) {
         r.dmPublic.dmDuplex = 2;
         r.dmPrivate.Binding = 1;
       },
       [](const UiInfo& u) { EXPECT_EQ(u.Duplex, 1); }, none,
       [](const DriverDevmode& r) { EXPECT_EQ(r.dmPublic.dmDuplex, 3); }},
      {"a paper size without a physical paper stops after the paper code", none, none,
       [](UiInfo& u) {
         u.Orientation = 2;
         // No paper has this code, so DMStore returns 0 partway through. Orientation and paper
         // code are already written by then, while the width and the 9 copies are not.
         u.PaperSize = 999;
         u.Copies = 9;
       },
       [](const DriverDevmode& r) {
         EXPECT_EQ(r.dmPublic.dmOrientation, 2);
         EXPECT_EQ(r.dmPublic.dmPaperSize, 999);
         EXPECT_EQ(r.dmPublic.dmPaperWidth, 2100) << "kept";
         EXPECT_EQ(r.dmPublic.dmCopies, 1) << "kept";
       }},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    DriverDevmode record = defaults;
    record.dmPrivate.StampData.ColorBlue = 255;  // blue, colour 4
    record.dmPrivate.StampData.ColorGreen = 0;
    record.dmPrivate.StampData.ColorRed = 0;
    c.record(record);
    // All cases share one UiInfo, and SetUiInfo leaves this field alone when the colour bytes are
    // unknown, so it is set again to keep an earlier case from deciding the result.
    ui->StampColor = 4;
    ASSERT_EQ(SetUiInfo(&record, ui.ui.get()), 1);
    c.read(*ui.ui);
    c.edit(*ui.ui);
    DriverDevmode stored = defaults;
    // Custom paper counts as known without a look in the printer's paper list. For other codes
    // DMStore's result must match whether GetPaperInfo finds the paper.
    const bool known = ui->PaperSize == 256 || GetPaperInfo(ui->Epd, ui->PaperSize) != nullptr;
    EXPECT_EQ(DMStore(ui.ui.get(), &stored), known ? 1 : 0);
    c.stored(stored);
  }
}

TEST(UiInfoConversion, ACustomWidthFromAnInchEntryIsStoredInTenthsAndReadBackTruncated) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  DriverDevmode record = DefaultsOf(ui);
  SetUiInfo(&record, ui.ui.get());
  ui->PaperSize = 256;
  // Hundredths of a millimetre, as 8.29 inches would give: 210.566 mm becomes 21056. The record
  // holds tenths, so storing leaves 2105, and reading multiplies back to 21050; the last digit is
  // lost for good.
  ui->CustomWidthMm = 21056;
  ASSERT_EQ(DMStore(ui.ui.get(), &record), 1);
  EXPECT_EQ(record.dmPublic.dmPaperWidth, 2105);
  EXPECT_EQ(record.dmPrivate.CustomPaperWidthMm, 2105);
  SetUiInfo(&record, ui.ui.get());
  EXPECT_EQ(ui->CustomWidthMm, 21050);
}

TEST(UiInfoConversion, ColourLevelsAndStampStylesMapBothWays) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  const DriverDevmode defaults = DefaultsOf(ui);
  struct Level {
    BYTE level;
    LONG on;
    // For the levels that are on, level = 2 x kind - 2 + step: kind 3 with step 1 is 6 - 2 + 1 =
    // 5. Off is shown as kind 2, step 0.
    BYTE kind, step;
    // Differs from the level read only for 0, which is not a known level: it reads as off and is
    // stored as 1, the regular value for off.
    BYTE storedAs;
  } levels[] = {{1, 0, 2, 0, 1}, {2, 1, 2, 0, 2}, {3, 1, 2, 1, 3},
                {4, 1, 3, 0, 4}, {5, 1, 3, 1, 5}, {0, 0, 2, 0, 1}};
  for (const Level& l : levels) {
    SCOPED_TRACE(::testing::Message() << "ColorLevel " << int{l.level});
    DriverDevmode record = defaults;
    record.dmPrivate.ColorLevel = l.level;
    SetUiInfo(&record, ui.ui.get());
    EXPECT_EQ(ui->ColorLevelOn, l.on);
    EXPECT_EQ(ui->ColorLevelKind, l.kind);
    EXPECT_EQ(ui->ColorLevelStep, l.step);
    DMStore(ui.ui.get(), &record);
    EXPECT_EQ(record.dmPrivate.ColorLevel, l.storedAs);
  }
  struct Style {
    LONG bold, italic;
    // The style is 1 + bold + 2 x italic, so both flags give 4. A flag counts only when it is
    // exactly 1: Bold 2 reads as plain and is stored as 0.
    BYTE style;
    LONG storedBold, storedItalic;
  } styles[] = {
      {0, 0, 1, 0, 0}, {1, 0, 2, 1, 0}, {0, 1, 3, 0, 1}, {1, 1, 4, 1, 1}, {2, 0, 1, 0, 0}};
  for (const Style& s : styles) {
    SCOPED_TRACE(::testing::Message() << "Bold " << s.bold << ", Italic " << s.italic);
    DriverDevmode record = defaults;
    record.dmPrivate.StampData.Bold = s.bold;
    record.dmPrivate.StampData.Italic = s.italic;
    SetUiInfo(&record, ui.ui.get());
    EXPECT_EQ(ui->StampStyle, s.style);
    // Stores over the record just read, so the 2 in Bold turning into 0 shows that DMStore writes
    // the flag even for the plain style.
    DMStore(ui.ui.get(), &record);
    EXPECT_EQ(record.dmPrivate.StampData.Bold, s.storedBold);
    EXPECT_EQ(record.dmPrivate.StampData.Italic, s.storedItalic);
  }
}

TEST(UiInfoConversion, TheDuplexMemoryWarningIsShownUnlessWinIniSaysOff) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  const DriverDevmode defaults = DefaultsOf(ui);
  struct Case {
    // Section and key are matched without regard to case, and spaces around the equals sign and
    // CRLF line ends are accepted. The value is compared exactly: "off" and "No" leave the warning
    // on.
    const char* winIni;  // null: no WIN.INI at all
    LONG display;
  } cases[] = {{nullptr, 1},
               {"[Other]\nDisplay=Off\n", 1},
               {"[Duplex Memory]\nDisplay=Off\n", 0},
               {"[duplex memory]\r\ndisplay = Off\r\n", 0},
               {"[Duplex Memory]\nDisplay=On\n", 1},
               {"[Duplex Memory]\nDisplay=off\n", 1},
               {"[Duplex Memory]\nDisplay=No\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winIni != nullptr ? c.winIni : "no WIN.INI");
    // Removes the file of the case before, so the null case really runs without one. The result is
    // not checked, as there may be no file yet.
    std::remove(qdtest::WinIniPath().c_str());
    if (c.winIni != nullptr) qdtest::WriteWinIni(c.winIni);
    SetUiInfo(&defaults, ui.ui.get());
    EXPECT_EQ(ui->DuplexMemoryDisplay, c.display);
    DriverDevmode stored = defaults;
    DMStore(ui.ui.get(), &stored);
    // Storing must carry the WIN.INI value into the record, also where it differs from the
    // default.
    EXPECT_EQ(stored.dmPrivate.DuplexMemoryDisplay, c.display);
  }
}

TEST(UiInfoConversion, TheRegistrationTablesAreReadWholeOrLeftZero) {
  PrinterOnCopy withFiles;
  UiInfoOf ui(withFiles.printer);
  const DriverDevmode defaults = DefaultsOf(ui);
  SetUiInfo(&defaults, ui.ui.get());
  const std::string stamps = qdtest::ReadFileBytes(withFiles.copy.File("QD5293stamp.dat"));
  const std::string colors = qdtest::ReadFileBytes(withFiles.copy.File("QD5293color.dat"));
  // The sizes are checked first, as the comparison below reads as many bytes as the file holds
  // from the table in memory.
  ASSERT_EQ(stamps.size(), sizeof ui->StampTable);
  ASSERT_EQ(colors.size(), sizeof ui->ColorTable);
  EXPECT_EQ(std::memcmp(ui->StampTable, stamps.data(), stamps.size()), 0);
  EXPECT_EQ(std::memcmp(ui->ColorTable, colors.data(), colors.size()), 0);

  PrinterOnCopy without("", false);
  UiInfoOf bare(without.printer);
  // Fills both tables with a value other than zero, so the zeros found later must have been
  // written by SetUiInfo when the files are missing, not left from the table's creation.
  std::memset(bare->StampTable, 0xAB, sizeof bare->StampTable);
  std::memset(bare->ColorTable, 0xAB, sizeof bare->ColorTable);
  SetUiInfo(&defaults, bare.ui.get());
  const auto* s = reinterpret_cast<const BYTE*>(bare->StampTable);
  const auto* c = reinterpret_cast<const BYTE*>(bare->ColorTable);
  EXPECT_TRUE(std::all_of(s, s + sizeof bare->StampTable, [](BYTE b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(c, c + sizeof bare->ColorTable, [](BYTE b) { return b == 0; }));
}

TEST(ColorSettingCopies, FollowTheFieldMapAndKeepTheEntrysNumberAndName) {
  CustomColorData data{};
  FillColor(data, 100);
  data.Number = 7;
  SetText(data.Name, u"Mine");
  ColorSetting setting{};
  // Both copy functions take the destination first. With base 100 the values run from 101 to 110,
  // so each check below names one source field.
  SetColorCorect(&setting, &data);
  EXPECT_EQ(setting.Preview, 2);
  EXPECT_EQ(setting.BaseColor, 3);
  EXPECT_EQ(setting.Lightness, 101);
  EXPECT_EQ(setting.Satruration, 102);
  EXPECT_EQ(setting.Contrast, 103);
  EXPECT_EQ(setting.Red, 104);
  EXPECT_EQ(setting.Green, 105);
  EXPECT_EQ(setting.Blue, 106);
  EXPECT_EQ(setting.GammaEnable, 1);
  EXPECT_EQ(setting.GammaStep, 107);
  EXPECT_EQ(setting.Cyan, 108);
  EXPECT_EQ(setting.Magenta, 109);
  EXPECT_EQ(setting.Yellow, 110);

  CustomColorData stored{};
  // A different number and name from the source's, so the test can tell whether the entry's own
  // are kept.
  stored.Number = 9;
  SetText(stored.Name, u"Other");
  StoreCustromColor(&stored, &setting);
  // Expects the source's settings under the stored entry's number and name. Comparing the whole
  // struct also covers fields without a check of their own, which works because both structs start
  // zeroed and SetText clears the rest of the name.
  CustomColorData expected = data;
  expected.Number = 9;
  SetText(expected.Name, u"Other");
  EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
}

}  // namespace
