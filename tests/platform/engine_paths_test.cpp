// The engine's path and line rasterization, pixel for pixel: fill rules and the edge rule,
// caps and joins of geometric lines, styles of cosmetic and geometric lines, and paths that
// give the same pixels wherever they are moved by whole pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixtures.h"

namespace {
namespace engine_paths_test {

using qdtest::Bitmap;
using Picture = std::vector<std::string>;

// Draws each scan line as a string, '#' for a nonzero index, so whole bitmaps compare as text and
// a failed check prints the picture.
Picture PictureOf(const Bitmap& b) {
  Picture rows;
  for (LONG y = 0; y < b.height(); ++y) {
    std::string row;
    for (LONG x = 0; x < b.width(); ++x) row += b.Get(x, y) != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// FIX has four fractional bits, so a pixel is 16 units: 1.0625 becomes 17.
POINTFIX Fix(double x, double y) {
  return {static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
}

// A path of figures, each a list of points (lines), closed or open.
class TestPath {
 public:
  // The records hold bare pointers to the points, so the points are moved into figures_ first and
  // the pointers taken from there; figures_ must not change while the path lives. Each figure is
  // one record that both begins and ends a subpath.
  TestPath(std::vector<std::vector<POINTFIX>> figures, bool closed) : figures_(std::move(figures)) {
    std::vector<PATHDATA> records;
    for (auto& f : figures_) {
      records.push_back({PD_BEGINSUBPATH | PD_ENDSUBPATH | (closed ? PD_CLOSEFIGURE : 0),
                         static_cast<ULONG>(f.size()), f.data()});
    }
    path_ = platform::CreatePathObject(records.data(), static_cast<ULONG>(records.size()));
  }
  ~TestPath() { platform::DeletePathObject(path_); }
  TestPath(const TestPath&) = delete;
  TestPath& operator=(const TestPath&) = delete;
  PATHOBJ* get() const { return path_; }

 private:
  std::vector<std::vector<POINTFIX>> figures_;
  PATHOBJ* path_;
};

BRUSHOBJ kInk{1, nullptr, 0};

TEST(EnginePathFill, PixelCentresOnLeftAndTopEdgesAreInside) {
  // Pixel centres are at whole coordinates. From 1 to 4 the fill takes columns 1, 2 and 3, as the
  // right edge is outside; 0.5 to 3.5 takes the same three. With the left edge at 1.0625 column 1
  // falls out and column 4 comes in, and a bottom edge at 3.0625 adds row 3.
  const struct {
    std::vector<POINTFIX> square;
    Picture expected;
  } cases[] = {
      {{Fix(1, 1), Fix(4, 1), Fix(4, 3), Fix(1, 3)}, {".....", ".###.", ".###.", "....."}},
      {{Fix(0.5, 0.5), Fix(3.5, 0.5), Fix(3.5, 2.5), Fix(0.5, 2.5)},
       {".....", ".###.", ".###.", "....."}},
      {{Fix(1.0625, 1), Fix(4.0625, 1), Fix(4.0625, 3.0625), Fix(1.0625, 3.0625)},
       {".....", "..###", "..###", "..###"}},
  };
  for (const auto& c : cases) {
    TestPath path({c.square}, true);
    Bitmap target(5, 4, BMF_1BPP);
    ASSERT_TRUE(EngFillPath(target.so(), path.get(), nullptr, &kInk, nullptr, R2_COPYPEN,
                            FP_ALTERNATEMODE));
    EXPECT_EQ(PictureOf(target), c.expected);
  }
}

TEST(EnginePathFill, NeighbouringPolygonsCoverEveryPixelOnce) {
  // Triangles of a fan over slanted edges, each XORed in: a pixel drawn twice would clear.
  const POINTFIX centre = Fix(17.3, 11.7);
  // The points are rounded once and shared, so two neighbouring triangles have exactly the same
  // edge in fixed point.
  std::vector<POINTFIX> rim;
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * 3.14159265358979 / 9;
    rim.push_back(Fix(17.3 + 15.1 * std::cos(a), 11.7 + 10.4 * std::sin(a)));
  }
  Bitmap pieces(36, 24, BMF_8BPP);
  for (int i = 0; i < 9; ++i) {
    TestPath triangle({{centre, rim[i], rim[(i + 1) % 9]}}, true);
    // Eight bits serve nine triangles, so pieces 0 and 8, which are neighbours, share bit 0. An
    // overlap of those two clears the pixel and shows up against the whole polygon; an overlap of
    // two others leaves two bits set.
    BRUSHOBJ bit{static_cast<ULONG>(1u << (i % 8)), nullptr, 0};
    ASSERT_TRUE(EngFillPath(pieces.so(), triangle.get(), nullptr, &bit, nullptr, R2_XORPEN,
                            FP_ALTERNATEMODE));
  }
  TestPath whole({rim}, true);
  Bitmap polygon(36, 24, BMF_1BPP);
  ASSERT_TRUE(
      EngFillPath(polygon.so(), whole.get(), nullptr, &kInk, nullptr, R2_COPYPEN, FP_WINDINGMODE));
  for (LONG y = 0; y < 24; ++y) {
    for (LONG x = 0; x < 36; ++x) {
      const ULONG v = pieces.Get(x, y);
      // v & (v - 1) drops the lowest set bit, so a single bit gives zero: 4 & 3 is 0, but 6 & 5 is
      // 4.
      ASSERT_TRUE(v == 0 || (v & (v - 1)) == 0) << "pixel " << x << "," << y << " drawn twice";
      ASSERT_EQ(v != 0, polygon.Get(x, y) != 0) << "pixel " << x << "," << y;
    }
  }
}

TEST(EnginePathFill, ASelfCrossingStarIsHollowByEvenOddAndFullByWinding) {
  std::vector<POINTFIX> star;
  for (int i = 0; i < 5; ++i) {
    // Each step turns 144 degrees, two fifths of a circle, starting from the top, so the edges
    // cross one another.
    const double a = -3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
    star.push_back(Fix(12 + 11 * std::cos(a), 12 + 11 * std::sin(a)));
  }
  TestPath path({star}, true);
  Bitmap evenOdd(24, 24, BMF_1BPP);
  Bitmap winding(24, 24, BMF_1BPP);
  ASSERT_TRUE(
      EngFillPath(evenOdd.so(), path.get(), nullptr, &kInk, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  ASSERT_TRUE(
      EngFillPath(winding.so(), path.get(), nullptr, &kInk, nullptr, R2_COPYPEN, FP_WINDINGMODE));
  // The outline goes round the centre twice: an even count is outside by the alternate rule, a
  // nonzero one inside by the winding rule. The tips are circled once and are inside by both.
  EXPECT_EQ(evenOdd.Get(12, 12), 0u) << "the pentagon in the middle is crossed twice";
  EXPECT_EQ(winding.Get(12, 12), 1u);
  EXPECT_EQ(evenOdd.Get(12, 3), 1u) << "a point of the star";
  for (LONG y = 0; y < 24; ++y) {
    for (LONG x = 0; x < 24; ++x) {
      // An odd winding number is never zero, so a pixel filled by even-odd has to be filled by
      // winding.
      ASSERT_LE(evenOdd.Get(x, y), winding.Get(x, y)) << "even-odd fills a subset";
    }
  }
}

TEST(EnginePathFill, CurvesGiveTheSamePixelsWhenMovedByWholePixels) {
  // Adding dy pixels adds 16 dy units and leaves the fraction alone: 2.7 is 43 units, and 7.7 is
  // 123, which is 43 + 80. Rounding in Fix therefore causes no difference between the drawings.
  auto draw = [](LONG dy, Bitmap& target) {
    POINTFIX start = Fix(3.3, 2.7 + dy);
    POINTFIX curve[6] = {Fix(40.1, -8 + dy), Fix(-12.4, 50.9 + dy), Fix(37.7, 30.2 + dy),
                         Fix(30, 10 + dy),   Fix(9.5, 40 + dy),     Fix(3.3, 2.7 + dy)};
    // One figure over two records: the first gives the starting point, the second two cubic curves
    // of three points each, ending back at the start.
    PATHDATA records[2] = {{PD_BEGINSUBPATH, 1, &start},
                           {PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE, 6, curve}};
    PATHOBJ* path = platform::CreatePathObject(records, 2);
    BOOL ok = EngFillPath(target.so(), path, nullptr, &kInk, nullptr, R2_COPYPEN, FP_WINDINGMODE);
    platform::DeletePathObject(path);
    return ok;
  };
  Bitmap here(48, 48, BMF_1BPP);
  ASSERT_TRUE(draw(0, here));
  for (LONG dy : {1, 5, 37}) {
    Bitmap there(48, 48 + dy, BMF_1BPP);
    ASSERT_TRUE(draw(dy, there));
    for (LONG y = 0; y < 48; ++y) {
      for (LONG x = 0; x < 48; ++x) {
        ASSERT_EQ(there.Get(x, y + dy), here.Get(x, y))
            << "moved by " << dy << ": " << x << "," << y;
      }
    }
  }
  // Moved up past the top edge: the rows that remain are the same.
  Bitmap up(48, 48, BMF_1BPP);
  ASSERT_TRUE(draw(-9, up));
  // Rows 0 to 8 of the first drawing are now above the bitmap, and the last nine rows of up have
  // no counterpart in here.
  for (LONG y = 9; y < 48; ++y) {
    for (LONG x = 0; x < 48; ++x) ASSERT_EQ(up.Get(x, y - 9), here.Get(x, y)) << x << "," << y;
  }
}

// A horizontal line from (2, 5) to (10, 5), 4 pixels wide.
TEST(EngineGeometricLines, CapsEndTheLine) {
  // A width of 4 about y = 5 spans 3 to 7 and takes rows 3 to 6. Butt keeps columns 2 to 9; square
  // adds half the width, 2 pixels, at each end. The strings show rows 2 to 6.
  const struct {
    ULONG cap;
    Picture expected;
  } cases[] = {
      {ENDCAP_BUTT,
       {"............", "..########..", "..########..", "..########..", "..########.."}},
      {ENDCAP_SQUARE,
       {"............", "############", "############", "############", "############"}},
      // Circles of radius 2 about both ends: 1.73 pixels either way a row off the centre line.
      {ENDCAP_ROUND,
       {"............", "..########..", ".###########", "############", ".###########"}},
  };
  TestPath line({{Fix(2, 5), Fix(10, 5)}}, false);
  for (const auto& c : cases) {
    Bitmap target(12, 8, BMF_1BPP);
    LINEATTRS la{};
    la.fl = LA_GEOMETRIC;
    la.iEndCap = c.cap;
    la.elWidth.e = 4;
    ASSERT_TRUE(
        EngStrokePath(target.so(), line.get(), nullptr, nullptr, &kInk, nullptr, &la, R2_COPYPEN));
    Picture rows = PictureOf(target);
    EXPECT_EQ(Picture(rows.begin() + 2, rows.begin() + 7), c.expected) << "cap " << c.cap;
    EXPECT_EQ(rows[7], "............");
  }
}

// An L from (3, 3) to (12, 3) to (12, 12), 4 pixels wide with butt caps: the joins differ only
// in the outer corner (12..13, 1..2).
TEST(EngineGeometricLines, JoinsFillTheOuterCorner) {
  // The horizontal arm takes rows 1 to 4, the vertical one columns 10 to 13. Rows 1 and 2 are
  // replaced in each case.
  const Picture base = {"................", "...#########....", "...#########....",
                        "...###########..", "...###########..", "..........####..",
                        "..........####..", "..........####..", "..........####..",
                        "..........####..", "..........####..", "..........####..",
                        "................"};
  // The mitered corner is at (14, 1). The bevel cuts from (12, 1) to (14, 3), so row 2 stops at x
  // = 13 and gains just column 12. The round join reaches 12 + 1.73 = 13.73 there and gains column
  // 13 as well.
  const struct {
    ULONG join;
    std::string row1, row2;
  } cases[] = {
      {JOIN_MITER, "...###########..", "...###########.."},
      {JOIN_BEVEL, "...#########....", "...##########..."},
      {JOIN_ROUND, "...#########....", "...###########.."},
  };
  TestPath corner({{Fix(3, 3), Fix(12, 3), Fix(12, 12)}}, false);
  for (const auto& c : cases) {
    Bitmap target(16, 13, BMF_1BPP);
    LINEATTRS la{};
    la.fl = LA_GEOMETRIC;
    la.iEndCap = ENDCAP_BUTT;
    la.iJoin = c.join;
    la.eMiterLimit = 10;
    la.elWidth.e = 4;
    ASSERT_TRUE(EngStrokePath(target.so(), corner.get(), nullptr, nullptr, &kInk, nullptr, &la,
                              R2_COPYPEN));
    Picture expected = base;
    expected[1] = c.row1;
    expected[2] = c.row2;
    EXPECT_EQ(PictureOf(target), expected) << "join " << c.join;
  }
  // A miter longer than the limit is bevelled.
  Bitmap limited(16, 13, BMF_1BPP);
  LINEATTRS la{};
  la.fl = LA_GEOMETRIC;
  la.iJoin = JOIN_MITER;
  la.eMiterLimit = 1.2f;  // a right angle's miter is 1.41 widths
  la.iEndCap = ENDCAP_BUTT;
  la.elWidth.e = 4;
  ASSERT_TRUE(
      EngStrokePath(limited.so(), corner.get(), nullptr, nullptr, &kInk, nullptr, &la, R2_COPYPEN));
  EXPECT_EQ(PictureOf(limited)[1], "...#########....");
  EXPECT_EQ(PictureOf(limited)[2], "...##########...");
}

TEST(EngineLineStyles, CosmeticStylesCountInTheDeviceStyleSteps) {
  FLOAT_LONG dash[2];
  dash[0].l = 3;
  dash[1].l = 2;
  // The array means 3 on, 2 off. LA_STARTGAP makes the first entry a gap, so 3 are off and 2 on.
  // LA_ALTERNATE takes every other pixel whatever the array and den say, while a plain style at
  // den 2 stretches 3 and 2 to 6 and 4 pixels.
  const struct {
    FLONG flags;
    LONG den;
    std::string expected;
  } cases[] = {
      {0, 1, "###..###..###..#"},
      {LA_STARTGAP, 1, "...##...##...##."},
      {LA_ALTERNATE, 1, "#.#.#.#.#.#.#.#."},
      {0, 2, "######....######"},  // a unit is two pixels on this device
      {LA_ALTERNATE, 2, "#.#.#.#.#.#.#.#."},
  };
  qdtest::EngineDevice device;
  TestPath line({{Fix(0, 0), Fix(16, 0)}}, false);
  for (const auto& c : cases) {
    Bitmap target(16, 1, BMF_1BPP);
    // The style steps belong to the device, so the surface is associated with it before the
    // stroke. The cases share one device, so the steps are set anew for each.
    ASSERT_TRUE(EngAssociateSurface(target.hsurf(), device.hdev(), 0));
    ASSERT_TRUE(platform::SetDeviceStyleSteps(device.hdev(), 1, 1, c.den));
    LINEATTRS la{};
    la.fl = c.flags | LA_STYLED;
    la.cstyle = 2;
    la.pstyle = dash;
    ASSERT_TRUE(
        EngStrokePath(target.so(), line.get(), nullptr, nullptr, &kInk, nullptr, &la, R2_COPYPEN));
    EXPECT_EQ(PictureOf(target)[0], c.expected) << "flags " << c.flags << ", den " << c.den;
  }
}

TEST(EngineLineStyles, GeometricDashesAreCappedAndRunOnFromFigureToFigure) {
  FLOAT_LONG dash[2];
  dash[0].e = 4;
  dash[1].e = 2;
  LINEATTRS la{};
  la.fl = LA_GEOMETRIC | LA_STYLED;
  la.iEndCap = ENDCAP_BUTT;
  la.elWidth.e = 2;
  la.cstyle = 2;
  la.pstyle = dash;
  TestPath line({{Fix(0, 2), Fix(20, 2)}}, false);
  Bitmap target(20, 4, BMF_1BPP);
  ASSERT_TRUE(
      EngStrokePath(target.so(), line.get(), nullptr, nullptr, &kInk, nullptr, &la, R2_COPYPEN));
  EXPECT_EQ(PictureOf(target), (Picture{"....................", "####..####..####..##",
                                        "####..####..####..##", "...................."}));

  // Two figures of 5 pixels: the second goes on in the pattern where the first stopped.
  POINTFIX first[2] = {Fix(0, 1), Fix(5, 1)};
  POINTFIX second[2] = {Fix(10, 1), Fix(15, 1)};
  for (bool reset : {false, true}) {
    // The first figure uses 4 pixels of dash and 1 of the 2 of gap. Carried on, the second starts
    // its dash at column 11; with PD_RESETSTYLE it starts at column 10.
    PATHDATA records[2] = {
        {PD_BEGINSUBPATH | PD_ENDSUBPATH, 2, first},
        {PD_BEGINSUBPATH | PD_ENDSUBPATH | (reset ? PD_RESETSTYLE : 0), 2, second}};
    PATHOBJ* path = platform::CreatePathObject(records, 2);
    Bitmap two(16, 2, BMF_1BPP);
    ASSERT_TRUE(EngStrokePath(two.so(), path, nullptr, nullptr, &kInk, nullptr, &la, R2_COPYPEN));
    // Without the reset the second figure first spends the one pixel of gap left over.
    EXPECT_EQ(PictureOf(two)[0], reset ? "####......####.." : "####.......####.");
    platform::DeletePathObject(path);
  }
}

TEST(EngineLineStyles, AFillMixWithABackgroundKeepsThePageWhereTheBrushMaskIsClear) {
  Bitmap target(8, 2, BMF_8BPP);
  for (LONG x = 0; x < 8; ++x) target.Set(x, 0, 7), target.Set(x, 1, 7);
  Bitmap pattern(2, 1, BMF_8BPP);
  pattern.Set(0, 0, 1);
  pattern.Set(1, 0, 2);
  Bitmap mask(2, 1, BMF_1BPP);
  // The 2 x 1 pattern and mask repeat over the box, so this sets the mask for the odd columns,
  // where the pattern has index 2.
  mask.Set(1, 0, 1);
  BRUSHOBJ* brush =
      platform::CreatePatternBrush(target.hsurf(), pattern.so(), mask.so(), nullptr, HS_DDI_MAX);
  TestPath box({{Fix(0, 0), Fix(8, 0), Fix(8, 2), Fix(0, 2)}}, true);
  // The low byte of the mix applies where the mask is set and copies the brush; the high byte
  // applies where it is clear, and R2_NOP leaves the 7 there.
  ASSERT_TRUE(EngFillPath(target.so(), box.get(), nullptr, brush, nullptr,
                          R2_COPYPEN | (R2_NOP << 8), FP_ALTERNATEMODE));
  for (LONG x = 0; x < 8; ++x) EXPECT_EQ(target.Get(x, 1), x % 2 ? 2u : 7u) << x;
  platform::DeleteBrush(brush);
}

}  // namespace engine_paths_test
}  // namespace
