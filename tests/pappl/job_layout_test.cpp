// How the IPP job attributes of PDF and picture jobs map onto the page placement.
#include "job_layout.h"

#include <gtest/gtest.h>

namespace {

using docinput::PlacementMode;
using docinput::Rotation;

// Checks the four calculations that turn job attributes into a layout: which pages print, how far
// they turn, how they are scaled and which part of the sheet they may cover. Each function is
// called directly with plain values, so no printer or document is needed.
TEST(JobLayout, PageRangesSelectPagesInDocumentOrderOnce) {
  const struct {
    std::vector<std::pair<int, int>> ranges;
    int pageCount;
    std::vector<int> pages;
  } cases[] = {
      {{}, 3, {1, 2, 3}},
      {{{2, 2}}, 3, {2}},
      {{{5, 7}, {1, 2}}, 10, {1, 2, 5, 6, 7}},  // document order, as printers print them
      {{{1, 3}, {2, 4}}, 10, {1, 2, 3, 4}},     // an overlap prints once
      {{{2, 100}}, 4, {2, 3, 4}},               // past the end: to the last page
      {{{7, 9}}, 4, {}},                        // nothing of the document
  };
  // No ranges at all means the whole document, whereas ranges that lie wholly past its end give an
  // empty list. The two must stay distinct.
  for (const auto& c : cases) {
    EXPECT_EQ(qdpappl::SelectedPages(c.ranges, c.pageCount), c.pages);
  }
}

TEST(JobLayout, OrientationRequestedTurnsThePage) {
  EXPECT_EQ(qdpappl::RotationFor(IPP_ORIENT_PORTRAIT), Rotation::k0);
  EXPECT_EQ(qdpappl::RotationFor(IPP_ORIENT_LANDSCAPE), Rotation::k90);
  EXPECT_EQ(qdpappl::RotationFor(IPP_ORIENT_REVERSE_LANDSCAPE), Rotation::k270);
  EXPECT_EQ(qdpappl::RotationFor(IPP_ORIENT_REVERSE_PORTRAIT), Rotation::k180);
  // No requested orientation gives an empty optional rather than k0, so a caller can tell it from
  // an explicit portrait.
  EXPECT_FALSE(qdpappl::RotationFor(IPP_ORIENT_NONE).has_value());
}

TEST(JobLayout, PrintScalingChoosesThePlacement) {
  // The small page fits this area on both sides and the large one on neither. The 400 by 800 page
  // is narrow enough but exceeds the height of 700, which is enough for AUTO_FIT to shrink it.
  const docinput::PageSize area{500, 700};
  const docinput::PageSize small{200, 300}, large{600, 800};
  const struct {
    pappl_scaling_t scaling;
    docinput::PageSize page;
    bool borderless;
    PlacementMode mode;
  } cases[] = {
      {PAPPL_SCALING_AUTO, small, false, PlacementMode::kFit},
      {PAPPL_SCALING_AUTO, small, true, PlacementMode::kFill},
      {PAPPL_SCALING_AUTO_FIT, small, false, PlacementMode::kActualSize},
      {PAPPL_SCALING_AUTO_FIT, large, false, PlacementMode::kFit},
      {PAPPL_SCALING_AUTO_FIT, {400, 800}, false, PlacementMode::kFit},  // one side too long
      {PAPPL_SCALING_FILL, small, false, PlacementMode::kFill},
      {PAPPL_SCALING_FIT, large, true, PlacementMode::kFit},
      {PAPPL_SCALING_NONE, large, false, PlacementMode::kActualSize},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qdpappl::PlacementFor(c.scaling, c.page, area, c.borderless), c.mode)
        << c.scaling << " " << c.page.width << "x" << c.page.height;
  }
}

TEST(JobLayout, MarginsLeaveTheRequestedArea) {
  pappl_media_col_t media{};
  media.size_width = 21000;
  media.size_length = 29700;
  media.left_margin = 2540;   // 1 inch
  media.right_margin = 1270;  // 1/2 inch
  media.top_margin = 635;     // 1/4 inch
  media.bottom_margin = 0;
  // Margins are in hundredths of a millimetre and the result is in pixels: 2540 * 300 / 2540 = 300
  // on the left. The sheet height of 29700 comes to 3507.9 and is expected as 3508, so it is
  // rounded, not cut.
  const qdpappl::SheetRect area = qdpappl::RequestedArea(media, 300);
  EXPECT_EQ(area.left, 300);
  EXPECT_EQ(area.top, 75);
  EXPECT_EQ(area.width, 2480 - 300 - 150);
  EXPECT_EQ(area.height, 3508 - 75);
}

}  // namespace
