/*
 * Checks how a page measured in points is placed on a printable area measured in pixels at a given
 * resolution. Each test walks a table of rows, calls the placement function once per row and
 * compares the result with rectangles worked out by hand. PlacePage decides on a quarter turn from
 * an orientation policy, while PlaceTurnedPage is told the rotation. The last test feeds PlacePage
 * unusable sizes, areas and resolutions and compares the error text.
 */
#include "document_input/page_placement.h"

#include <gtest/gtest.h>

namespace {

using namespace docinput;

// One row of the table. The area's origin is its top left corner, so a page that overflows the
// area gets a negative left or top.
struct PlacementCase {
  const char* what;
  PageSize size;  // points
  PrintableArea area;
  PlacementMode mode;
  OrientationPolicy orientation;
  Rotation rotation;
  // The whole placed page, then the part of it inside the area. They differ when the page
  // overflows: a page at top -300 and 2000 high on a 1400 high area is visible from 0 for 1400
  // rows.
  PixelRect page, visible;
};

// Uses EXPECT rather than ASSERT, so one run reports each edge that is off, labelled with the case
// and the rectangle.
void ExpectRect(const PixelRect& actual, const PixelRect& expected, const char* what,
                const char* which) {
  EXPECT_EQ(actual.left, expected.left) << what << " " << which;
  EXPECT_EQ(actual.top, expected.top) << what << " " << which;
  EXPECT_EQ(actual.width, expected.width) << what << " " << which;
  EXPECT_EQ(actual.height, expected.height) << what << " " << which;
}

// Fit takes the smaller of the two scale ratios and fill the larger, then the rest is split
// evenly. For 300 x 600 pixels on 1000 x 1400 the ratios are 3.33 and 2.33: fit gives 700 x 1400
// with left (1000 - 700) / 2 = 150, fill gives 1000 x 2000 with top (1400 - 2000) / 2 = -300.
TEST(PagePlacement, PlacesFitFillAndActualSizeAtKnownPixels) {
  constexpr PrintableArea kPortrait{1000, 1400, 300};
  // clang-format off
  const PlacementCase cases[] = {
      // 1 x 2 inches is 300 x 600 pixels at 300 dpi.
      {"fit, height limits", {72, 144}, kPortrait, PlacementMode::kFit, OrientationPolicy::kAsIs,
       Rotation::k0, {150, 0, 700, 1400}, {150, 0, 700, 1400}},
      {"fill, width limits, top and bottom cut", {72, 144}, kPortrait, PlacementMode::kFill,
       OrientationPolicy::kAsIs, Rotation::k0, {0, -300, 1000, 2000}, {0, 0, 1000, 1400}},
      {"actual size, centred", {72, 144}, kPortrait, PlacementMode::kActualSize,
       OrientationPolicy::kAsIs, Rotation::k0, {350, 400, 300, 600}, {350, 400, 300, 600}},
      {"actual size at 600 dpi", {72, 144}, {1000, 1400, 600}, PlacementMode::kActualSize,
       OrientationPolicy::kAsIs, Rotation::k0, {200, 100, 600, 1200}, {200, 100, 600, 1200}},
      {"actual size larger than the area is cut on all sides", {360, 432}, kPortrait,
       PlacementMode::kActualSize, OrientationPolicy::kAsIs, Rotation::k0,
       {-250, -200, 1500, 1800}, {0, 0, 1000, 1400}},
      {"landscape page kept as it is", {144, 72}, kPortrait, PlacementMode::kFit,
       OrientationPolicy::kAsIs, Rotation::k0, {0, 450, 1000, 500}, {0, 450, 1000, 500}},
      {"landscape page turned onto a portrait area", {144, 72}, kPortrait, PlacementMode::kFit,
       OrientationPolicy::kAutoRotate, Rotation::k90, {150, 0, 700, 1400}, {150, 0, 700, 1400}},
      {"portrait page turned onto a landscape area", {72, 144}, {1400, 1000, 300},
       PlacementMode::kFit, OrientationPolicy::kAutoRotate, Rotation::k90, {0, 150, 1400, 700},
       {0, 150, 1400, 700}},
      {"portrait page on a portrait area is not turned", {72, 144}, kPortrait, PlacementMode::kFit,
       OrientationPolicy::kAutoRotate, Rotation::k0, {150, 0, 700, 1400}, {150, 0, 700, 1400}},
      {"square page is never turned", {100, 100}, {1400, 1000, 300}, PlacementMode::kFit,
       OrientationPolicy::kAutoRotate, Rotation::k0, {200, 0, 1000, 1000}, {200, 0, 1000, 1000}},
      {"odd remainder goes right and bottom", {72, 72}, {1001, 1001, 300},
       PlacementMode::kActualSize, OrientationPolicy::kAsIs, Rotation::k0, {350, 350, 300, 300},
       {350, 350, 300, 300}},
      {"A4 at 600 dpi fitted to its own printable area keeps the full width",
       {595.276, 841.89}, {4724, 6804, 600}, PlacementMode::kFit, OrientationPolicy::kAsIs,
       Rotation::k0, {0, 61, 4724, 6681}, {0, 61, 4724, 6681}},
  };
  // clang-format on
  for (const PlacementCase& c : cases) {
    PagePlacement placement;
    InputError error;
    // A refused placement ends the whole test here, since its rectangles would mean nothing to the
    // checks below.
    ASSERT_TRUE(PlacePage(c.size, c.area, c.mode, c.orientation, &placement, &error))
        << c.what << ": " << error.message;
    EXPECT_EQ(placement.rotation, c.rotation) << c.what;
    ExpectRect(placement.page, c.page, c.what, "page");
    ExpectRect(placement.visible, c.visible, c.what, "visible");
  }
}

// A job that names its orientation: the page turns as asked, whatever its own orientation.
TEST(PagePlacement, TurnsAsAskedWhateverThePageOrientation) {
  constexpr PrintableArea kPortrait{1000, 1400, 300};
  // No visible rectangle is listed: fit keeps the whole page inside the area, so it would repeat
  // the page rectangle.
  const struct {
    const char* what;
    PageSize size;
    Rotation rotation;
    PixelRect page;
  } cases[] = {
      {"portrait page kept upright", {72, 144}, Rotation::k0, {150, 0, 700, 1400}},
      {"portrait page upside down", {72, 144}, Rotation::k180, {150, 0, 700, 1400}},
      // Turned a quarter, 2 x 1 inches on the sheet: the width limits.
      {"portrait page turned counter-clockwise", {72, 144}, Rotation::k90, {0, 450, 1000, 500}},
      {"portrait page turned clockwise", {72, 144}, Rotation::k270, {0, 450, 1000, 500}},
      // A landscape page kept upright is not turned to fit better.
      {"landscape page upright", {144, 72}, Rotation::k0, {0, 450, 1000, 500}},
      {"landscape page turned", {144, 72}, Rotation::k90, {150, 0, 700, 1400}},
  };
  for (const auto& c : cases) {
    PagePlacement placement;
    InputError error;
    ASSERT_TRUE(
        PlaceTurnedPage(c.size, kPortrait, PlacementMode::kFit, c.rotation, &placement, &error))
        << c.what << ": " << error.message;
    // The rotation asked for must come back unchanged. A half turn keeps the upright rectangle,
    // while both quarter turns swap width and height before fitting.
    EXPECT_EQ(placement.rotation, c.rotation) << c.what;
    ExpectRect(placement.page, c.page, c.what, "page");
  }
}

TEST(PagePlacement, RefusesEmptyPagesAndAreasAndOddResolutions) {
  // Each row breaks one rule and keeps its other values acceptable, so the message shows which
  // check refused it.
  struct Bad {
    PageSize size;
    PrintableArea area;
    const char* message;
  } cases[] = {
      {{0, 100}, {100, 100, 300}, "the page has no size"},
      {{100, -1}, {100, 100, 300}, "the page has no size"},
      {{100, 100}, {0, 100, 300}, "printable area 0 x 100 pixels is out of range"},
      {{100, 100}, {100, 40000, 300}, "printable area 100 x 40000 pixels is out of range"},
      {{100, 100}, {100, 100, 0}, "resolution 0 dpi is out of range"},
      {{1e9, 1e9}, {100, 100, 600}, "the page is too large to place at 600 dpi"},
  };
  for (const Bad& c : cases) {
    PagePlacement placement;
    InputError error;
    // Actual size does not shrink the page to the area, so 1e9 points at 600 dpi would need about
    // 8.3e9 pixels, more than a 32-bit integer holds.
    EXPECT_FALSE(PlacePage(c.size, c.area, PlacementMode::kActualSize, OrientationPolicy::kAsIs,
                           &placement, &error));
    EXPECT_EQ(error.message, c.message);
  }
}

}  // namespace
