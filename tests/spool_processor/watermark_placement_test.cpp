// The stamp's reference point for each position and several angles, worked out by hand for a
// page image of 4961 x 7014 pixels and a text of 1001 x 301 pixels: half the page is
// (2480, 3507), half the text (500, 150).
#include <gtest/gtest.h>

#include "stamp/watermark_placement.h"

namespace {
namespace watermark_placement_test {

constexpr LONG kWidth = 4961;
constexpr LONG kLength = 7014;
constexpr SIZE kText{1001, 301};

struct Case {
  LONG angle;
  BYTE position;
  LONG x, y;
};

TEST(WatermarkPlacement, EveryPositionUnturned) {
  // Angle 0: centred at (2480, 3507 + 150); the edges move by half the page less half the text.
  const Case cases[] = {
      {0, STAMP_CENTRE, 2480, 3657},
      {0, STAMP_TOP_LEFT, 500, 300},
      {0, STAMP_TOP_CENTRE, 2480, 300},
      {0, STAMP_TOP_RIGHT, 4460, 300},
      {0, STAMP_BOTTOM_LEFT, 500, 7014},
      {0, STAMP_BOTTOM_CENTRE, 2480, 7014},
      {0, STAMP_BOTTOM_RIGHT, 4460, 7014},
      // Any other value is the centre.
      {0, 0, 2480, 3657},
      {0, 8, 2480, 3657},
      {0, 255, 2480, 3657},
  };
  for (const Case& c : cases) {
    POINT p = StampReferencePoint(kWidth, kLength, kText, c.angle, c.position);
    EXPECT_EQ(p.x, c.x) << "position " << int(c.position);
    EXPECT_EQ(p.y, c.y) << "position " << int(c.position);
  }
}

TEST(WatermarkPlacement, TurnedTextIsCentredAboutItsMiddle) {
  const Case cases[] = {
      // 90: sine 10000, cosine 0: the text's height lies along x.
      {90, STAMP_CENTRE, 2630, 3507},
      {-90, STAMP_CENTRE, 2330, 3507},
      // 45: 150 x 7071 / 10000 = 106.
      {45, STAMP_CENTRE, 2586, 3613},
      // 30: 150 x 5000 / 10000 = 75; 150 x 8660 / 10000 = 129.9, cut to 129.
      {30, STAMP_CENTRE, 2555, 3636},
      // -45: 150 x -7071 / 10000 = -106.065, cut toward zero to -106.
      {-45, STAMP_CENTRE, 2374, 3613},
      // 180: upside down, the reference point above the middle.
      {180, STAMP_CENTRE, 2480, 3357},
      {405, STAMP_CENTRE, 2586, 3613},
      // The position moves the turned text by the unturned extent.
      {45, STAMP_TOP_RIGHT, 2586 + 2480 - 500, 3613 + 150 - 3507},
      {-90, STAMP_BOTTOM_LEFT, 2330 + 500 - 2480, 3507 + 3507 - 150},
      {30, STAMP_TOP_CENTRE, 2555, 3636 + 150 - 3507},
  };
  for (const Case& c : cases) {
    POINT p = StampReferencePoint(kWidth, kLength, kText, c.angle, c.position);
    EXPECT_EQ(p.x, c.x) << "angle " << c.angle << ", position " << int(c.position);
    EXPECT_EQ(p.y, c.y) << "angle " << c.angle << ", position " << int(c.position);
  }
}

TEST(WatermarkPlacement, TopCentreUnturnedTouchesTheTop) {
  // The text's bottom lies one text height below the top edge: 2 x (cy / 2).
  EXPECT_EQ(StampReferencePoint(1000, 800, SIZE{400, 120}, 0, STAMP_TOP_CENTRE).y, 120);
  EXPECT_EQ(StampReferencePoint(1000, 800, SIZE{400, 121}, 0, STAMP_TOP_CENTRE).y, 120);
  EXPECT_EQ(StampReferencePoint(1000, 800, SIZE{400, 121}, 0, STAMP_TOP_CENTRE).x, 500);
}

}  // namespace watermark_placement_test
}  // namespace
