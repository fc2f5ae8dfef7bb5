// The stamp preview's geometry: the reduced sheet, its pages, the stamp placed on each page as
// the spool side places the printed stamp on the page image, its size and its tint.
#include "stamp/stamp_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/devmode.h"
#include "printer_ui_fixture.h"
#include "stamp/stamp_attributes.h"
#include "stamp/watermark_placement.h"

namespace qdtest {
namespace {

// Checks the stamp preview's arithmetic on plain rectangles and numbers. PaperReduction turns the
// paper, orientation and layout of the UI state into a PreviewPage, which SetStampPreviewPos and
// StampPreviewFontHeight then take to place and size the stamp; StampPreviewColor works apart from
// that chain. The first test derives its sheet from a UiInfo, while the later geometry tests write
// the PreviewPage by hand, so an error in the paper reduction does not spread into them.
constexpr SHORT kA4 = 9;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(StampPreview, TheSheetKeepsThePapersProportionsInTheButton) {
  TestPrinter printer;
  UiInfoOf ui(printer);
  struct Case {
    const char* name;
    SHORT paper;
    SHORT orientation;
    BYTE layout;
    RECT sheet;
    int pages;
  };
  // A4 is 210 x 297 mm; a 140 x 200 item gives a square of 140 about (70, 100).
  const Case cases[] = {
      {"A4 portrait", kA4, DMORIENT_PORTRAIT, 1, {21, 31, 120, 170}, 1},
      {"A4 landscape", kA4, DMORIENT_LANDSCAPE, 1, {1, 51, 140, 150}, 1},
      {"two portrait pages lie on a landscape sheet",
       kA4,
       DMORIENT_PORTRAIT,
       2,
       {1, 51, 140, 150},
       2},
      {"two landscape pages lie on a portrait sheet",
       kA4,
       DMORIENT_LANDSCAPE,
       3,
       {21, 31, 120, 170},
       2},
      {"four pages keep the sheet", kA4, DMORIENT_PORTRAIT, 6, {21, 31, 120, 170}, 4},
      {"custom 100 x 200 mm", DMPAPER_USER, DMORIENT_PORTRAIT, 1, {35, 30, 105, 170}, 1},
  };
  // The custom size is held in hundredths of a millimetre, so 10000 is 100 mm. It is set once for
  // all cases, and the A4 expectations also show that it has no effect unless the paper is
  // DMPAPER_USER. The 1:2 paper fills the 140 pixel square in height and takes 70 in width: 70 -
  // 35 = 35 to 105.
  ui->CustomWidthMm = 10000;
  ui->CustomLengthMm = 20000;
  for (const Case& c : cases) {
    // The cases share one UiInfo, so each sets all three inputs again; otherwise the layout of the
    // case before would carry over.
    ui->PaperSize = c.paper;
    ui->Orientation = c.orientation;
    ui->Layout = c.layout;
    const PreviewPage page = PaperReduction(ui.ui.get(), GetBtnSize(RECT{0, 0, 140, 200}));
    EXPECT_TRUE(SameRect(page.rect, c.sheet))
        << c.name << ": " << page.rect.left << "," << page.rect.top << "," << page.rect.right << ","
        << page.rect.bottom;
    EXPECT_EQ(page.pages, c.pages) << c.name;
  }
}

// The preview puts the text where the printed stamp goes: the spool side's reference point
// on a page image of the page's size, 3 pixels in from the edges the position names.
TEST(StampPreview, TheStampGoesWhereThePrintedStampGoes) {
  const SIZE text{60, 20};
  const LONG gap = 3;
  // Covers 3 x 2 x 5 x 7 = 210 combinations, with a negative angle and a half turn among them.
  for (int pages : {1, 2, 4}) {
    for (bool landscape : {false, true}) {
      const PreviewPage sheet{{10, 20, 130, 180}, 2100, 2970, pages, landscape};
      for (LONG angle : {0, 35, 90, -45, 180}) {
        for (BYTE position = 1; position <= 7; ++position) {
          const StampPlacement p = SetStampPreviewPos(sheet, text, angle, position);
          // Stops the test on a wrong count, because the loop below uses it to index the pages and
          // points.
          ASSERT_EQ(p.count, pages);
          for (int i = 0; i < p.count; ++i) {
            const RECT& page = p.pages[i];
            // StampReferencePoint knows only the page's size and answers relative to a corner at
            // 0, 0. That is why the page's left and top are taken off the preview's points before
            // the two are compared.
            const POINT printed = StampReferencePoint(
                page.right - page.left, page.bottom - page.top, text, angle, position);
            // Positions 2 to 4 run along the top from left to right and 5 to 7 along the bottom.
            // Position 1 touches no edge, so it gets no gap on either axis; 3 and 6 get one only
            // vertically.
            const bool left = position == 2 || position == 5;
            const bool right = position == 4 || position == 7;
            const bool top = position >= 2 && position <= 4;
            const bool bottom = position >= 5;
            EXPECT_EQ(p.points[i].x - page.left, printed.x + (left    ? gap
                                                              : right ? -gap
                                                                      : 0))
                << pages << " pages, angle " << angle << ", position " << int(position);
            EXPECT_EQ(p.points[i].y - page.top, printed.y + (top      ? gap
                                                             : bottom ? -gap
                                                                      : 0))
                << pages << " pages, angle " << angle << ", position " << int(position);
          }
        }
      }
    }
  }
}

TEST(StampPreview, ThePagesOfASheetDivideIt) {
  const SIZE text{10, 10};
  struct Case {
    int pages;
    bool landscape;
    std::vector<RECT> expected;  // the first one first
  };
  // The 120 x 160 sheet is cut at x = 70 and y = 100. Pages side by side count from right to left,
  // so the first of two portrait pages is the right half; with four, the upper row comes before
  // the lower one.
  const Case cases[] = {
      {1, false, {{10, 20, 130, 180}}},
      {2, false, {{70, 20, 130, 180}, {10, 20, 70, 180}}},
      {2, true, {{10, 20, 130, 100}, {10, 100, 130, 180}}},
      {4, true, {{70, 20, 130, 100}, {10, 20, 70, 100}, {70, 100, 130, 180}, {10, 100, 70, 180}}},
  };
  for (const Case& c : cases) {
    const PreviewPage sheet{{10, 20, 130, 180}, 2100, 2970, c.pages, c.landscape};
    const StampPlacement p = SetStampPreviewPos(sheet, text, 0, STAMP_POSITION_CENTRE);
    // The expected list is indexed by p.count below, so a differing count has to end the test
    // here.
    ASSERT_EQ(static_cast<size_t>(p.count), c.expected.size());
    for (int i = 0; i < p.count; ++i) {
      EXPECT_TRUE(SameRect(p.pages[i], c.expected[static_cast<size_t>(i)]))
          << c.pages << " pages, page " << i;
    }
  }
}

// 72 points are an inch: on an A4 page (8.27 inches wide) shown 99 pixels wide the text is
// 99 / 8.27 pixels high; half a sheet scales an A4 page by 1 / sqrt(2), four pages by 1 / 2.
TEST(StampPreview, TheStampHasItsSizeOnTheReducedPage) {
  const double inches = 210 / 25.4;
  struct Case {
    const char* name;
    PreviewPage page;
    double expected;
  };
  // The expected heights are about 12, 8.5, 8.5 and 6 pixels. For two pages the scale comes from
  // the sheet's long side: 140 pixels over 11.69 inches is 11.97, divided by 1.414.
  const Case cases[] = {
      {"one page", {{0, 0, 99, 140}, 2100, 2970, 1, false}, 99 / inches},
      {"two pages side by side",
       {{0, 0, 140, 99}, 2970, 2100, 2, false},
       140 / (297 / 25.4) / std::sqrt(2.0)},
      {"two pages one above the other",
       {{0, 0, 99, 140}, 2100, 2970, 2, true},
       140 / (297 / 25.4) / std::sqrt(2.0)},
      {"four pages", {{0, 0, 99, 140}, 2100, 2970, 4, false}, 99 / inches / 2},
  };
  for (const Case& c : cases) {
    const LONG height = StampPreviewFontHeight(c.page, 96, 72);
    // The result is a whole number, so some tolerance is needed. At 2 pixels it still tells a
    // two-page height of 8.5 from an unscaled 12.
    EXPECT_NEAR(height, c.expected, 2.0) << c.name;
  }
  // 8 points on the four-page sheet would be 6 x 8 / 72, about 0.7 pixels, so the lower limit
  // decides.
  EXPECT_EQ(StampPreviewFontHeight(cases[3].page, 96, 8), 3) << "never below 3 pixels";
}

TEST(StampPreview, TheDensityTintsTheStampColour) {
  struct Case {
    BYTE color;
    SHORT density;
    COLORREF expected;
  };
  // A channel the colour contains stays at 255, and the others are 240 - 16 x density: green at 12
  // gives 240 - 192 = 48 for red and blue. Density 0 therefore still leaves a faint tint of 240,
  // and white is the same at any density since it has no channel to darken.
  const Case cases[] = {
      {STAMP_COLOR_BLACK, 0, RGB(240, 240, 240)},  {STAMP_COLOR_BLACK, 15, RGB(0, 0, 0)},
      {STAMP_COLOR_BLACK, 7, RGB(128, 128, 128)},  {STAMP_COLOR_RED, 0, RGB(255, 240, 240)},
      {STAMP_COLOR_GREEN, 12, RGB(48, 255, 48)},   {STAMP_COLOR_BLUE, 15, RGB(0, 0, 255)},
      {STAMP_COLOR_CYAN, 3, RGB(192, 255, 255)},   {STAMP_COLOR_MAGENTA, 15, RGB(255, 0, 255)},
      {STAMP_COLOR_YELLOW, 1, RGB(255, 255, 224)}, {STAMP_COLOR_WHITE, 9, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampPreviewColor(c.color, c.density), c.expected)
        << "colour " << int(c.color) << ", density " << c.density;
  }
}

}  // namespace
}  // namespace qdtest
