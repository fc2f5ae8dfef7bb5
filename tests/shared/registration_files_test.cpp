// The user-mode registration-file readers, and the registration files the build ships.
#include "shared/registration_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "files.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "printer_fixture.h"

namespace {

using qdtest::TestPrinter;

std::string Shipped(const std::string& name) {
  return qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/" + name);
}

// A driver directory of its own holding the given registration files.
struct Directory {
  // An empty string leaves that file out of the directory, which differs from writing a file of
  // zero bytes.
  Directory(const std::string& stamp, const std::string& color) {
    if (!stamp.empty()) qdtest::WriteFileBytes(dir.File("QD5293stamp.dat"), stamp);
    if (!color.empty()) qdtest::WriteFileBytes(dir.File("QD5293color.dat"), color);
  }
  qdtest::TempDir dir;
};

TEST(RegistrationFiles, ReadByEntryOrWhole) {
  TestPrinter printer;
  const std::string stamps = Shipped("QD5293stamp.dat");
  const std::string colors = Shipped("QD5293color.dat");
  ASSERT_EQ(stamps.size(), STAMP_FILE_SIZE);
  ASSERT_EQ(colors.size(), COLOR_FILE_SIZE);
  // One byte longer than the largest part, so that the check just past the end has a byte to look
  // at even after a full 5760-byte read.
  std::vector<BYTE> buffer(STAMP_FILE_SIZE + 1, 0xAA);
  // offset and bytes give the slice of the shipped file that must arrive at the start of the
  // buffer. Colour entries are 156 bytes, so entry 3 starts at 468 and entry 16 at 2496; the whole
  // table of 17 entries is 2652 bytes.
  struct Case {
    bool stamp;
    DWORD kind;
    size_t offset, bytes;
  } cases[] = {
      {true, STAMP_READ_DEFAULT, 0, 288},    {true, STAMP_READ_ALL, 0, 5760},
      {false, COLOR_READ_DEFAULT, 468, 156}, {false, COLOR_READ_PRESET, 468, 156},
      {false, COLOR_READ_ALL, 0, 2652},      {false, COLOR_READ_UNREGISTERED, 2496, 156},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.stamp ? "stamp" : "colour") << " kind " << c.kind);
    std::fill(buffer.begin(), buffer.end(), 0xAA);
    HANDLE h = printer.handle();
    BOOL ok = c.stamp ? ReadWatermarkData(h, u"QD5293stamp.dat", buffer.data(), c.kind)
                      : ReadCustomColorData(h, u"QD5293color.dat", buffer.data(), c.kind);
    EXPECT_EQ(ok, 1);
    const std::string& file = c.stamp ? stamps : colors;
    EXPECT_EQ(std::memcmp(buffer.data(), file.data() + c.offset, c.bytes), 0);
    EXPECT_EQ(buffer[c.bytes], 0xAA) << "nothing past the part is written";
  }
  // An unknown kind or a null buffer is a bad argument and returns 0, unlike a file that cannot
  // supply the data.
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", buffer.data(), 3), 0);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"QD5293color.dat", buffer.data(), 5), 0);
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", nullptr, 1), 0);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"QD5293color.dat", nullptr, 2), 0);
}

// The readers return 1 here although no complete part could be read: the caller learns of it from
// zeros, not from the result. A part is delivered whole or as zeros, without a partial tail.
TEST(RegistrationFiles, MissingOrShortFilesLeaveZeros) {
  // A colour file that ends inside entry 3, a stamp file shorter than its table.
  Directory d(std::string(1000, '\x11'), std::string(500, '\x22'));
  TestPrinter printer(d.dir.path());
  std::vector<BYTE> buffer(STAMP_FILE_SIZE, 0xAA);
  // Checks the first n bytes of the buffer, the size of the part asked for.
  auto zero = [&](size_t n) {
    return std::all_of(buffer.begin(), buffer.begin() + static_cast<long>(n),
                       [](BYTE b) { return b == 0; });
  };
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", buffer.data(), 1), 1);
  EXPECT_FALSE(zero(288)) << "entry 0 is whole in 1000 bytes";
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", buffer.data(), 2), 1);
  // The file does hold 1000 bytes of the 5760, but none of them may remain. The buffer still had
  // entry 0 and the 0xAA fill in it, so the reader must have cleared it.
  EXPECT_TRUE(zero(STAMP_FILE_SIZE));
  std::fill(buffer.begin(), buffer.end(), 0xAA);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"QD5293color.dat", buffer.data(), 1), 1);
  // Entry 3 spans bytes 468 to 623, and the file stops at 500.
  EXPECT_TRUE(zero(156));
  std::fill(buffer.begin(), buffer.end(), 0xAA);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"missing.dat", buffer.data(), 4), 1);
  EXPECT_TRUE(zero(156));
  std::fill(buffer.begin(), buffer.end(), 0xAA);
  EXPECT_EQ(ReadCustomColorData(printer.handle(), u"", buffer.data(), 2), 1);
  EXPECT_TRUE(zero(COLOR_FILE_SIZE));
}

// Reading has a lasting side effect on the file: the read-only attribute is gone afterwards, and
// the data must still come through.
TEST(RegistrationFiles, ReadingClearsTheReadOnlyAttribute) {
  Directory d(Shipped("QD5293stamp.dat"), "");
  TestPrinter printer(d.dir.path());
  std::u16string path = platform::ToUtf16(d.dir.File("QD5293stamp.dat"));
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Confirms that the attribute really was set; otherwise the last check would pass without the
  // reader doing anything.
  ASSERT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  StampInfo entry{};
  EXPECT_EQ(ReadWatermarkData(printer.handle(), u"QD5293stamp.dat", &entry, 1), 1);
  EXPECT_EQ(platform::ToUtf8(entry.Text), "CONFIDENTIAL");
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// The shipped files: the names the EPD file gives, sizes, numbering, and entries that agree
// with the EPD file's lists and ranges.
class ShippedRegistration : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use model_ without
  // checking it again.
  void SetUp() override {
    model_ = printer_.Model();
    ASSERT_TRUE(model_);
  }
  // Collects labels for membership checks; an empty list gives an empty set, and repeated labels
  // merge into one.
  static std::set<std::string> Labels(const ListItem* list) {
    std::set<std::string> labels;
    for (; list != nullptr; list = list->next) labels.insert(platform::ToUtf8(list->Label));
    return labels;
  }
  static std::set<LONG> Values(const ListItem* list) {
    std::set<LONG> values;
    for (; list != nullptr; list = list->next) values.insert(list->Value);
    return values;
  }
  TestPrinter printer_;
  qdtest::EpdPtr model_;
};

// The other tests spell these file names out. This one ties the literals to the names in the EPD
// file, so a rename there fails here first.
TEST_F(ShippedRegistration, FilesAreTheOnesTheEpdFileNames) {
  EXPECT_EQ(platform::ToUtf8(EpdModuleFileName(model_.get(), EpdModule::RegistStampModule)),
            "QD5293stamp.dat");
  EXPECT_EQ(platform::ToUtf8(EpdModuleFileName(model_.get(), EpdModule::RegistColorModule)),
            "QD5293color.dat");
  EXPECT_EQ(Shipped("QD5293stamp.dat").size(), STAMP_FILE_SIZE);
  EXPECT_EQ(Shipped("QD5293color.dat").size(), COLOR_FILE_SIZE);
}

TEST_F(ShippedRegistration, StampsAreSuppliedForEntriesZeroToNine) {
  std::vector<StampInfo> table(STAMP_ENTRY_COUNT);
  ASSERT_EQ(ReadWatermarkData(printer_.handle(), u"QD5293stamp.dat", table.data(), 2), 1);
  const std::set<std::string> faces = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  // Stamp positions are codes from the EPD file's list, not a range, so they are checked by
  // membership.
  const auto positions = Values(model_->StampPositionList);
  for (DWORD i = 0; i < STAMP_ENTRY_COUNT; ++i) {
    SCOPED_TRACE(i);
    const StampInfo& s = table[i];
    EXPECT_EQ(s.Number, i);
    // Free entries must still carry their own number but have no text. The checks below would not
    // apply to them, since they need a supplied font, size and position.
    if (i >= SUPPLIED_STAMP_ENTRIES) {
      EXPECT_EQ(s.Text[0], 0) << "free for the user";
      continue;
    }
    EXPECT_NE(s.Text[0], 0);
    EXPECT_EQ(faces.count(platform::ToUtf8(s.FaceName)), 1u) << platform::ToUtf8(s.FaceName);
    EXPECT_GE(s.FontSize, model_->FontSize.Min);
    EXPECT_LE(s.FontSize, model_->FontSize.Max);
    EXPECT_GE(s.Density, model_->Density.Min);
    EXPECT_LE(s.Density, model_->Density.Max);
    EXPECT_GE(s.Angle, model_->Angle.Min);
    EXPECT_LE(s.Angle, model_->Angle.Max);
    EXPECT_EQ(s.Angle % 5, 0) << "the stamp dialog sets angles in steps of 5";
    EXPECT_EQ(positions.count(s.Position), 1u);
    for (BYTE c : {s.ColorBlue, s.ColorGreen, s.ColorRed}) EXPECT_TRUE(c == 0 || c == 255);
    EXPECT_TRUE(s.Bold == 0 || s.Bold == 1);
    EXPECT_TRUE(s.Italic == 0 || s.Italic == 1);
    EXPECT_EQ(s.Reserved4, 0);
  }
}

// The EPD file and the colour file are tied together by text: a base colour label must equal the
// name of a supplied entry, whose BaseColor must be the label's value.
TEST_F(ShippedRegistration, ColourEntriesMatchTheBaseColourLabels) {
  std::vector<CustomColorData> table(COLOR_ENTRY_COUNT);
  ASSERT_EQ(ReadCustomColorData(printer_.handle(), u"QD5293color.dat", table.data(), 2), 1);
  // Each base colour label names the entry whose BaseColor it selects.
  for (const ListItem* item = model_->BaseColorList; item != nullptr; item = item->next) {
    const std::string label = platform::ToUtf8(item->Label);
    SCOPED_TRACE(label);
    auto named = [&](const CustomColorData& c) { return platform::ToUtf8(c.Name) == label; };
    // The search stops at the supplied entries, so a label that matched just the unregistered
    // entry would count as not found.
    auto it = std::find_if(table.begin(), table.begin() + SUPPLIED_COLOR_ENTRIES, named);
    ASSERT_NE(it, table.begin() + SUPPLIED_COLOR_ENTRIES);
    EXPECT_EQ(it->BaseColor, item->Value);
  }
  const auto previews = Values(model_->PreviewList);
  const auto bases = Values(model_->BaseColorList);
  for (DWORD i = 0; i < COLOR_ENTRY_COUNT; ++i) {
    SCOPED_TRACE(i);
    const CustomColorData& c = table[i];
    // Supplied entries are not one contiguous run: the unregistered entry at index 16 has a name
    // too. Its Number is 255 instead of its index, while the free entries keep their index and an
    // empty name.
    const bool supplied = i < SUPPLIED_COLOR_ENTRIES || i == UNREGISTERED_COLOR_ENTRY;
    EXPECT_EQ(c.Number, i == UNREGISTERED_COLOR_ENTRY ? 255u : i);
    EXPECT_EQ(c.Name[0] != 0, supplied);
    if (!supplied) continue;
    EXPECT_EQ(bases.count(c.BaseColor), 1u);
    EXPECT_EQ(previews.count(c.Preview), 1u);
    for (SHORT step : {c.Lightness, c.Satruration, c.Contrast, c.Red, c.Green, c.Blue}) {
      EXPECT_GE(step, -10);
      EXPECT_LE(step, 10);
    }
  }
  const CustomColorData& byDefault = table[DEFAULT_COLOR_ENTRY];
  // Base colour 5 is the monochrome one, which would contradict the default colour setting.
  EXPECT_NE(byDefault.BaseColor, 5) << "the default is a colour setting";
  // The OR is zero only if all six adjustments and GammaEnable are zero; a negative step would
  // show up as well.
  EXPECT_EQ(byDefault.Lightness | byDefault.Satruration | byDefault.Contrast | byDefault.Red |
                byDefault.Green | byDefault.Blue | byDefault.GammaEnable,
            0)
      << "the default adjusts nothing";
  const std::string unregistered = platform::ToUtf8(table[UNREGISTERED_COLOR_ENTRY].Name);
  // The unregistered entry's name must match neither a base colour label nor a supplied entry's
  // name, or a lookup by name could land on the wrong record.
  EXPECT_EQ(Labels(model_->BaseColorList).count(unregistered), 0u);
  for (DWORD i = 0; i < SUPPLIED_COLOR_ENTRIES; ++i) {
    EXPECT_NE(platform::ToUtf8(table[i].Name), unregistered) << "names are unique";
  }
}

}  // namespace
