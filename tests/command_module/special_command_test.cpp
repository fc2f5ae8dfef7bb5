// The special commands: the layout frame at the end of a page and the colour-table download.
#include <gtest/gtest.h>

#include <cstring>

#include "colour_test_support.h"
#include "command_module_support.h"
#include "files.h"
#include "shared/colour_math.h"

namespace {

using qdtest::Esc;

// The first field depends on the print mode, 0 for modes 0 and 26 and 1 for the others tried, and
// the third is the frame minus 2, so frame 3 gives 1.
TEST(LayoutFrameCommand, IsSentOnlyForAFrameLine) {
  qdtest::LoadedCommandModule cm;
  struct Case {
    BYTE frame;
    SHORT printMode;
    const char* expected;
  } cases[] = {
      {2, 4, "~c1,2,0,1,0,0,0,0,"},  {3, 0, "~c0,2,1,1,0,0,0,0,"},  {2, 5, "~c1,2,0,1,0,0,0,0,"},
      {3, 10, "~c1,2,1,1,0,0,0,0,"}, {3, 12, "~c1,2,1,1,0,0,0,0,"}, {2, 26, "~c0,2,0,1,0,0,0,0,"},
  };
  for (const Case& c : cases) {
    DriverDevmode s = qdtest::BaseSettings();
    s.dmPrivate.LayoutFrame = c.frame;
    PaperInfo paper = qdtest::BasePaper();
    paper.PrintMode = c.printMode;
    std::string command = qdtest::Commands([&](BYTE* buffer, DWORD* length) {
      return cm.Special(nullptr, &s, &paper, nullptr, SPECIAL_LAYOUT_FRAME, buffer, 0, length);
    });
    EXPECT_EQ(command, Esc(c.expected)) << int(c.frame) << " " << c.printMode;
  }
  // Other frames give no command. These calls go straight to the export, because Commands expects
  // the out length to equal the result, while here the length keeps its 77.
  for (BYTE frame : {0, 1, 4}) {
    DriverDevmode s = qdtest::BaseSettings();
    s.dmPrivate.LayoutFrame = frame;
    PaperInfo paper = qdtest::BasePaper();
    BYTE buffer[32] = {};
    DWORD length = 77;
    EXPECT_EQ(cm.Special(nullptr, &s, &paper, nullptr, SPECIAL_LAYOUT_FRAME, buffer, 0, &length),
              0u);
    EXPECT_EQ(length, 77u) << "the out length is left alone";
    EXPECT_EQ(buffer[0], 0);
  }
}

// LayoutFrame 2 would give a frame command under the right kind, so the empty answer must come
// from the unknown kind.
TEST(SpecialCommand, UnknownKindGivesNothing) {
  qdtest::LoadedCommandModule cm;
  DriverDevmode s = qdtest::BaseSettings();
  s.dmPrivate.LayoutFrame = 2;
  PaperInfo paper = qdtest::BasePaper();
  BYTE buffer[32] = {};
  DWORD length = 77;
  for (LONG kind : {2, -1, 27}) {
    EXPECT_EQ(cm.Special(nullptr, &s, &paper, nullptr, kind, buffer, 0, &length), 0u);
  }
  EXPECT_EQ(buffer[0], 0);
}

// A printer whose look-up file is the shipped one, with its base colours kept apart.
class ColourDownload : public ::testing::Test {
 protected:
  ColourDownload()
      : lutFile(qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293lut.dat")),
        printer(&lutFile) {}

  std::string Download(const DriverDevmode& s) {
    PaperInfo paper = qdtest::BasePaper();
    return qdtest::Commands([&](BYTE* buffer, DWORD* length) {
      return cm.Special(printer.handle(), &s, &paper, printer.epd(), SPECIAL_COLOR_DOWNLOAD, buffer,
                        0, length);
    });
  }

  // The table the colour math gives for these settings from the record of that base colour.
  std::string Expected(const DriverDevmode& s, BYTE baseColour, double upper, double lower) {
    ColourLut lut;
    EXPECT_TRUE(LoadColourLut(printer.handle(), baseColour, printer.epd(), &lut));
    std::string table(COLOR_TABLE_SIZE, '\0');
    BuildColourTable(reinterpret_cast<BYTE*>(table.data()), &s, upper, lower, lut);
    return table;
  }

  // Declared before printer, which is given its address: members are built in this order and
  // destroyed in reverse, so the bytes outlive their user.
  std::string lutFile;
  qdtest::LutPrinter printer;
  qdtest::LoadedCommandModule cm;
};

TEST_F(ColourDownload, SendsTheTableOfTheBaseColourBehindEscW) {
  DriverDevmode s = qdtest::BaseSettings();
  s.dmPrivate.CustomColor1.BaseColor = 3;
  s.dmPrivate.CustomColor1.Lightness = -4;
  s.dmPrivate.CustomColor1.Contrast = 3;
  s.dmPrivate.CustomColor1.Red = 5;
  std::string command = Download(s);
  // The 2 bytes of ~W plus 17 x 17 x 17 entries of 3 bytes, which is 14739.
  ASSERT_EQ(command.size(), 14741u);
  EXPECT_EQ(command.substr(0, 2), Esc("~W"));
  // Contrast 3 gives c = 0.6 and 1 / c about 1.67, so the range runs from about 133.3 down to
  // -33.3 around the middle 50.
  double c = 0.9 - 0.1 * 3;
  EXPECT_EQ(command.substr(2), Expected(s, 3, 50 * (1 + 1 / c), 50 * (1 - 1 / c)));
  // The table of base colour 1 must differ, or the match above would not show which record was
  // read.
  EXPECT_NE(command.substr(2), Expected(s, 1, 50 * (1 + 1 / c), 50 * (1 - 1 / c)));
}

TEST_F(ColourDownload, TakesTheBaseColourOfCustomColor3InUnregisteredMode) {
  DriverDevmode s = qdtest::BaseSettings();
  s.dmPrivate.CustomColorMode = 255;
  s.dmPrivate.CustomColor1.BaseColor = 1;
  s.dmPrivate.CustomColor3.BaseColor = 4;
  s.dmPrivate.CustomColor3.Lightness = 10;  // only the base colour comes from CustomColor3
  // Contrast 0 leaves c at 0.9, a range of about 105.6 to -5.6.
  double c = 0.9;
  EXPECT_EQ(Download(s).substr(2), Expected(s, 4, 50 * (1 + 1 / c), 50 * (1 - 1 / c)));
}

TEST_F(ColourDownload, StrongestContrastKeepsThePlainLightnessRange) {
  DriverDevmode s = qdtest::BaseSettings();
  // At contrast 10 the formula would give c = -0.1 and turn the range upside down, so the plain
  // 100 to 0 is expected instead.
  s.dmPrivate.CustomColor1.Contrast = 10;
  std::string table = Download(s).substr(2);
  EXPECT_EQ(table, Expected(s, 1, 100, 0));
  // Offset 3 * 4912 is the last of the 4913 entries; if the range collapsed, it would equal the
  // first.
  EXPECT_NE(table.substr(0, 3), table.substr(3 * (17 * 17 * 17 - 1)))
      << "black and white stay apart";
}

// Without a record the export still writes ~W and reports the full length. The 0xAB fill shows
// that the table bytes behind it are left as the caller had them.
TEST_F(ColourDownload, LeavesTheTableAloneWithoutALookUpRecord) {
  PaperInfo paper = qdtest::BasePaper();
  for (BYTE base : {0, 5, 9}) {
    DriverDevmode s = qdtest::BaseSettings();
    s.dmPrivate.CustomColor1.BaseColor = base;
    std::vector<BYTE> buffer(COLOR_DOWNLOAD_COMMAND_SIZE, 0xAB);
    DWORD length = 0;
    EXPECT_EQ(cm.Special(printer.handle(), &s, &paper, printer.epd(), SPECIAL_COLOR_DOWNLOAD,
                         buffer.data(), 0, &length),
              14741u);
    EXPECT_EQ(buffer[0], 0x1B);
    EXPECT_EQ(buffer[1], 'W');
    EXPECT_EQ(buffer[2], 0xAB) << "base colour " << int(base);
    EXPECT_EQ(buffer.back(), 0xAB);
  }
  // One whole record and 100 bytes more, so base colour 3 finds no full record of its own.
  std::string shortFile = lutFile.substr(0, LUT_RECORD_SIZE + 100);
  qdtest::LutPrinter shortPrinter(&shortFile);
  DriverDevmode s = qdtest::BaseSettings();
  s.dmPrivate.CustomColor1.BaseColor = 3;
  std::vector<BYTE> buffer(COLOR_DOWNLOAD_COMMAND_SIZE, 0xAB);
  DWORD length = 0;
  cm.Special(shortPrinter.handle(), &s, &paper, shortPrinter.epd(), SPECIAL_COLOR_DOWNLOAD,
             buffer.data(), 0, &length);
  EXPECT_EQ(length, 14741u);
  EXPECT_EQ(buffer[2], 0xAB) << "a short file gives no table";
}

}  // namespace
