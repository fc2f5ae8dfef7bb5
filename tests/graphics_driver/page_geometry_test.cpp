// The page geometry rules: pixels from tenths of a millimetre, the print mode, which sheet a
// document prints on and at what scale, and the landscape and 600-dpi corrections.
#include <gtest/gtest.h>

#include "device_data.h"
#include "epd_test_support.h"
#include "files.h"
#include "page_geometry.h"

namespace {

// The scale is in hundredths of a percent and is cut to whole percent before use: 5050 counts as
// 50 %, so 2540 tenths at 300 dpi, 3000 pixels in full, give 1500 and not 1515. The pixel result
// is cut towards zero, so -118.11 becomes -118.
TEST(PageGeometry, MmToPixelTruncatesThePercentageFirst) {
  struct Case {
    LONG x;
    SHORT d;
    SHORT s;
    LONG pixels;
  } cases[] = {
      {50, 300, 10000, 59},     {40, 300, 10000, 47},
      {2000, 300, 10000, 2362}, {50, 300, 7099, 41},  // 70 % of 59.05
      {2540, 300, 5050, 1500},                        // 50 %, not 50.5 %
      {-100, 300, 10000, -118}, {0, 600, 10000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MmToPixel(c.x, c.d, c.s), c.pixels) << c.x << " at " << c.s;
  }
}

// Resolution -4 is the only one here that gives 600 dpi. A specialText of 0 picks the colour modes
// with a black-text plane, 5 rather than 4 and 1 rather than 0. Colour 0 is treated like 1, as
// monochrome.
TEST(PageGeometry, PrintModeByColourResolutionAndBlackText) {
  struct Case {
    SHORT color;
    SHORT resolution;
    LONG specialText;
    SHORT mode;
    SHORT dpi;
  } cases[] = {
      {2, -4, 0, 5, 600},  {2, -4, 1, 4, 600}, {2, -2, 0, 1, 300},  {2, -2, 1, 0, 300},
      {2, -1, 0, 3, 300},  {2, 7, 1, 2, 300},  {1, -4, 0, 12, 600}, {1, -2, 0, 8, 300},
      {1, -1, 1, 26, 300}, {0, -2, 0, 8, 300},
  };
  for (const Case& c : cases) {
    // Reset for each case, so a value left by the previous one cannot pass.
    SHORT dpi = 0;
    EXPECT_EQ(ChoosePrintMode(c.color, c.resolution, c.specialText, &dpi), c.mode)
        << c.color << " " << c.resolution << " " << c.specialText;
    EXPECT_EQ(dpi, c.dpi);
  }
}

// Every field starts with a different value, so a wrong swap or a missed doubling shows.
// PageWidthPixels takes the length's 4 and doubles it to 8; PaperWidth, in tenths of a millimetre,
// is swapped but not doubled.
TEST(PageGeometry, LandscapeSwapsThePairsThen600DpiDoublesThePixels) {
  PaperInfo p{};
  p.Orientation = 2;
  p.Resolution = 600;
  p.PaperWidth = 2100;
  p.PaperLength = 2970;
  p.MarginLeft = 40;
  p.MarginTop = 50;
  p.PrintableWidth = 2000;
  p.PrintableLength = 2880;
  p.PrintPaperWidth = 1;
  p.PrintPaperLength = 2;
  p.PageWidthPixels = 3;
  p.PageLengthPixels = 4;
  p.MarginLeftPixels = 5;
  p.MarginTopPixels = 6;
  p.ImageWidthPixels = 7;
  p.ImageLengthPixels = 8;
  p.SurfaceWidth = 9;
  p.BandHeight = 10;
  CorrectPrintingInfo(&p);
  EXPECT_EQ(p.PaperWidth, 2970);
  EXPECT_EQ(p.PaperLength, 2100);
  EXPECT_EQ(p.PrintableWidth, 2880);
  EXPECT_EQ(p.MarginLeft, 40) << "margins are not swapped";
  EXPECT_EQ(p.MarginTop, 50);
  EXPECT_EQ(p.PrintPaperWidth, 4);
  EXPECT_EQ(p.PageWidthPixels, 8);
  EXPECT_EQ(p.MarginLeftPixels, 10) << "pixel margins are doubled, not swapped";
  EXPECT_EQ(p.MarginTopPixels, 12);
  EXPECT_EQ(p.ImageWidthPixels, 16);
  EXPECT_EQ(p.ImageLengthPixels, 14);
  EXPECT_EQ(p.SurfaceWidth, 20);
  EXPECT_EQ(p.BandHeight, 18);

  // Portrait at 300 dpi needs neither correction, so the values must come back unchanged.
  PaperInfo portrait300{};
  portrait300.Orientation = 1;
  portrait300.Resolution = 300;
  portrait300.PaperWidth = 1;
  portrait300.ImageWidthPixels = 7;
  CorrectPrintingInfo(&portrait300);
  EXPECT_EQ(portrait300.PaperWidth, 1);
  EXPECT_EQ(portrait300.ImageWidthPixels, 7);
}

// The paper size is in tenths of a millimetre, the printable size in pixels at 300 dpi: 2362
// pixels are about 2000 tenths, 100 less than the paper's width. The two-up width is preset to 5
// to show that old layout values are cleared.
TEST(PageGeometry, CustomPaperEntryFromTheSettings) {
  DriverDevmode settings{};
  settings.dmPublic.dmPaperWidth = 2100;
  settings.dmPublic.dmPaperLength = 2529;
  PhysicalPaper entry{};
  entry.Layout2Width = 5;
  GetCustomPaperInfo(&entry, &settings);
  EXPECT_EQ(entry.PaperId, 256);
  EXPECT_EQ(entry.Width, 2100);
  EXPECT_EQ(entry.Length, 2529);
  EXPECT_EQ(entry.PrintableWidth, 2362);
  EXPECT_EQ(entry.PrintableLength, 2880);
  EXPECT_EQ(entry.Layout2Width, 0);
}

// The first paper is the sheet, the second the document, and the last argument the pages per
// sheet; 10000 means full size. The smaller of the width and length ratios wins: four-up gives
// 0.7121 wide and 0.7100 long, hence 7100. Ratios above one are capped at 10000.
TEST(PageGeometry, ScalingOnlyReducesByTheTighterSide) {
  PhysicalPaper document{nullptr, 9, 2100, 2970, 2362, 3401, 1688, 2362, 1169, 1688};
  PhysicalPaper a3{nullptr, 8, 2970, 4200, 3389, 4854, 2415, 3389, 1682, 2415};
  EXPECT_EQ(GetScaling(&a3, &document, 1), 10000) << "A4 fits A3 one-up";
  EXPECT_EQ(GetScaling(&a3, &document, 2), 9964) << "two-up: 3389 / 3401 long";
  EXPECT_EQ(GetScaling(&a3, &document, 4), 7100) << "four-up: 1682 / 2362 wide, 2415 / 3401 long";
  EXPECT_EQ(GetScaling(&document, &a3, 1), 6969) << "A3 on A4: 2362 / 3389";
  PhysicalPaper empty{};
  EXPECT_EQ(GetScaling(&a3, &empty, 1), 10000) << "no printable area: nothing to reduce";
}

// Runs the paper rules against the build's real EPD, parsed afresh for each test. A failed
// assertion in SetUp keeps the test body from running with a null model.
class PaperLink : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = qdtest::ParseEpdText(qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293.epd"));
    ASSERT_NE(model_, nullptr);
  }
  qdtest::EpdPtr model_;
};

// Paper 290 asks for the same sheet as the document, 256 is a custom size, 8 is A3, 9 is A4 and 13
// is B5. Layout 1 is one-up, 2 and 3 are two-up, and 4 to 7 are four-up. The returned scale is a 0
// or 1 flag here, not a percentage. With 290, A5 and A6 go to A4 and B6 goes to B5, while an
// unknown document keeps 290 and falls back to one-up.
TEST_F(PaperLink, SheetScaleAndLayoutByTheRules) {
  struct Case {
    const char* what;
    SHORT printPaper;
    // When this differs from the document's paper, the cases expect flag 0 and one-up, even for A3
    // on the smaller A4.
    SHORT privatePaper;
    SHORT documentPaper;
    BYTE layout;
    SHORT sheet;
    LONG scale;
    BYTE layoutAfter;
  } cases[] = {
      {"custom size always resets", 290, 256, 256, 4, 256, 0, 1},
      {"custom size on A4", 9, 256, 256, 2, 9, 0, 1},
      {"same as paper, Letter", 290, 1, 1, 4, 1, 0, 1},
      {"same as paper, A4 one-up", 290, 9, 9, 1, 9, 0, 1},
      {"same as paper, A4 two-up", 290, 9, 9, 2, 9, 1, 2},
      {"same as paper, A5 on A4", 290, 11, 11, 2, 9, 0, 2},
      {"same as paper, A5 four-up on A4", 290, 11, 11, 5, 9, 1, 5},
      {"same as paper, A6 on A4", 290, 70, 70, 4, 9, 0, 4},
      {"same as paper, B6 on B5", 290, 88, 88, 1, 13, 0, 1},
      {"same as paper, B6 four-up on B5", 290, 88, 88, 6, 13, 1, 6},
      {"same as paper, unknown document", 290, 99, 99, 2, 290, 0, 1},
      {"A4 on A3 one-up: larger sheet", 8, 9, 9, 1, 8, 0, 1},
      {"A3 on A4 one-up: smaller sheet", 9, 8, 8, 1, 9, 1, 1},
      {"private size differs, smaller sheet", 9, 13, 8, 2, 9, 0, 1},
      {"private size differs, one-up", 8, 13, 9, 1, 8, 0, 1},
      {"A4 on A3 two-up", 8, 9, 9, 2, 8, 0, 2},
      {"A4 on A3 four-up", 8, 9, 9, 4, 8, 1, 4},
      {"A3 on A3 four-up", 8, 8, 8, 4, 8, 1, 4},
      {"A5 on A3 two-up", 8, 11, 11, 3, 8, 0, 3},
      {"A6 on A3 two-up", 8, 70, 70, 2, 8, 0, 1},
      {"A5 on A4 four-up: two-up 0", 9, 11, 11, 4, 9, 1, 4},
      {"B4 on A4 two-up: two-up 1", 9, 12, 12, 2, 9, 1, 2},
      {"B4 on A4 four-up: two-up 1 resets", 9, 12, 12, 4, 9, 0, 1},
      {"A6 on B5 two-up", 13, 70, 70, 2, 13, 0, 2},
      {"A6 on B5 four-up", 13, 70, 70, 7, 13, 1, 7},
      {"Letter on A4, not in the table", 9, 1, 1, 2, 9, 0, 1},
      {"A4 on Letter, not in the table", 1, 9, 9, 2, 1, 0, 1},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that leaves the scale unwritten fails.
    LONG scale = -1;
    // The layout is both input and output, so each call works on a copy and the table keeps its
    // starting value.
    BYTE layout = c.layout;
    EXPECT_EQ(SubMenuLinkPaper(model_.get(), c.printPaper, c.privatePaper, c.documentPaper, &scale,
                               &layout),
              c.sheet)
        << c.what;
    EXPECT_EQ(scale, c.scale) << c.what;
    EXPECT_EQ(layout, c.layoutAfter) << c.what;
  }
}

}  // namespace
