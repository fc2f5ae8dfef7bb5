// Where a transfer draws: copies within the band in every overlap direction equal copies made
// through a separate buffer, clip regions of one and many rectangles (more than one batch),
// source rectangles hanging off the source and destinations past the band's edges.
#include <gtest/gtest.h>

#include <vector>

#include "band_fixture.h"
#include "bit_blt.h"
#include "clip_walk.h"
#include "raster_paths.h"

namespace {

using qdtest::Bitmap;

struct Image {
  LONG width;
  LONG height;
  std::vector<ULONG> pixels;
  // Pixels lie row by row without padding, so pixel (x, y) has index y * width + x. The caller
  // keeps x and y in range.
  ULONG At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Right and bottom are exclusive, as in GDI: {2, 2, 10, 6} holds column 9 but not column 10.
bool Inside(const RECTL& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool InsideAny(const std::vector<RECTL>& rects, LONG x, LONG y) {
  for (const RECTL& r : rects) {
    if (Inside(r, x, y)) return true;
  }
  return false;
}

class BitBltGeometry : public qdtest::BandFixture {
 protected:
  Image Snapshot() const {
    Image image{band->sizlBitmap.cx, band->sizlBitmap.cy, {}};
    // The row-by-row order of the pushes is what Image::At relies on.
    for (LONG y = 0; y < image.height; ++y) {
      for (LONG x = 0; x < image.width; ++x) image.pixels.push_back(Get(x, y));
    }
    return image;
  }

  // The band after copying to from (from + i for destination pixel to.left + i) through a
  // separate buffer: only where both pixels lie on the band and inside the clip (when one
  // is given), with rop applied to the copied and the destination pixel.
  Image CopiedThroughABuffer(const Image& before, RECTL to, POINTL from,
                             const std::vector<RECTL>* clip, BYTE rop) const {
    // Pixels are read from before and written to after, so no write can reach a later read. That
    // makes the result independent of the walking order, which is the property the engine's
    // overlapping copies are held to.
    Image after = before;
    ULONG bits = bpp() == 24 ? 0xFFFFFF : 0xFF;
    for (LONG y = to.top; y < to.bottom; ++y) {
      for (LONG x = to.left; x < to.right; ++x) {
        LONG sx = from.x + (x - to.left);
        LONG sy = from.y + (y - to.top);
        if (x < 0 || y < 0 || x >= before.width || y >= before.height) continue;
        // A pixel whose source lies off the band keeps its old value. With area {-3, -2, 20, 9}
        // moved by (1, 1), destination (0, 0) would read (-1, -1) and so stays as it was.
        if (sx < 0 || sy < 0 || sx >= before.width || sy >= before.height) continue;
        if (clip != nullptr && !InsideAny(*clip, x, y)) continue;
        // The pattern operand is 0, so this suits ROPs that read just source and destination. The
        // mask cuts the result to the band's pixel size, since a ROP that inverts may set the bits
        // above it.
        after.pixels[static_cast<size_t>(y) * after.width + x] =
            qdtest::TruthTableRop(rop, before.At(x, y), before.At(sx, sy), 0) & bits;
      }
    }
    return after;
  }

  void ExpectBand(const Image& expected, const char* what) {
    for (LONG y = 0; y < expected.height; ++y) {
      for (LONG x = 0; x < expected.width; ++x) {
        // A failed ASSERT leaves this helper alone and not the test, so callers check
        // HasFatalFailure before they go on.
        ASSERT_EQ(Get(x, y), expected.At(x, y)) << what << " at " << x << ", " << y;
      }
    }
  }
};

struct Move {
  LONG dx, dy;
};

// Every direction of overlap, along one axis and diagonally, with rectangles inside the band
// and reaching past its edges; once as a plain copy and once through a ROP that reads the
// destination too.
TEST_F(BitBltGeometry, CopiesWithinTheBandEqualCopiesThroughASeparateBuffer) {
  const Move moves[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {3, 0},  {-3, 0},
                        {0, 2}, {0, -2}, {5, 3},  {-7, -2}, {2, -5}, {-4, 6}};
  // On the default band of 96 by 24 the first area lies inside, the second reaches past the
  // top-left corner and the third past the right and bottom edges.
  const RECTL areas[] = {{10, 4, 40, 16}, {-3, -2, 20, 9}, {70, 15, 100, 30}};
  for (ULONG kind : {VX_BAND_COLOR24, VX_BAND_GRAY8}) {
    StartPage(kind, kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW);
    for (const RECTL& area : areas) {
      for (const Move& m : moves) {
        RECTL to{area.left + m.dx, area.top + m.dy, area.right + m.dx, area.bottom + m.dy};
        POINTL from{area.left, area.top};
        SCOPED_TRACE(testing::Message()
                     << "area " << area.left << ", " << area.top << " moved " << m.dx << ", "
                     << m.dy << (kind == VX_BAND_GRAY8 ? " grey" : " colour"));
        // The seed changes with move and area, and a negative sum simply wraps in the cast. Random
        // content matters here: in a uniform picture a pixel overwritten before it is read would
        // not show.
        Randomize(static_cast<unsigned>(m.dx * 31 + m.dy + area.left));
        Image before = Snapshot();
        ASSERT_TRUE(CopyBits(device, nullptr, nullptr, to, from));
        ExpectBand(CopiedThroughABuffer(before, to, from, nullptr, 0xCC), "copy");
        if (HasFatalFailure()) return;
        // The second transfer starts from what the first one left, so its expected image needs a
        // fresh snapshot.
        Image copied = Snapshot();
        // Both bytes of the ROP4 are 0x66, source XOR destination, so no mask is needed. Reading
        // the destination too means that a pixel processed twice also shows.
        ASSERT_TRUE(
            BitBlt(device, nullptr, nullptr, nullptr, to, from, {0, 0}, nullptr, {0, 0}, 0x6666));
        ExpectBand(CopiedThroughABuffer(copied, to, from, nullptr, 0x66), "exclusive or");
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A copy within the band through a region of several rows of rectangles: the rectangles are
// walked in the order of the copy, so none is overwritten before it is read.
TEST_F(BitBltGeometry, OverlappingCopiesWalkTheClipRectanglesInTheirOrder) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  // The rows of rectangles are close enough for one to read what another writes. With the move (2,
  // 2), pixel (8, 6) of the third rectangle reads (6, 4), which the first rectangle also paints,
  // so the third has to be drawn before the first.
  const std::vector<RECTL> region = {
      {2, 2, 12, 6}, {20, 2, 30, 6}, {5, 6, 40, 9}, {8, 11, 22, 15}, {25, 11, 45, 20}};
  qdtest::Clip clip(region);
  for (const Move& m : {Move{2, 2}, Move{-2, 3}, Move{3, -2}, Move{-3, -3}}) {
    Randomize(static_cast<unsigned>(m.dx * 7 + m.dy));
    Image before = Snapshot();
    // The source rectangle stays {4, 2, 44, 20} and the destination is that rectangle shifted by
    // the move.
    RECTL to{4 + m.dx, 2 + m.dy, 44 + m.dx, 20 + m.dy};
    ASSERT_TRUE(CopyBits(device, clip.get(), nullptr, to, {4, 2}));
    ExpectBand(CopiedThroughABuffer(before, to, {4, 2}, &region, 0xCC), "clipped copy");
    if (HasFatalFailure()) return;
  }
}

TEST_F(BitBltGeometry, ComplexClipsPaintOnlyInsideTheirRectangles) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 200, 24);
  Bitmap picture(200, 24, BMF_24BPP);
  picture.Randomize(2);
  std::vector<RECTL> three = {{1, 1, 9, 5}, {30, 3, 41, 12}, {12, 14, 18, 22}};
  std::vector<RECTL> many;
  // Sixty rectangles, two columns wide with one column between them, are more than the fifty one
  // batch holds. The last ends at column 180, inside the band, and the gaps would reveal a clip
  // reduced to its bounds.
  for (LONG i = 0; i < 60; ++i) many.push_back({3 * i + 1, 4, 3 * i + 3, 9});
  for (bool fast : {true, false}) {
    SetFastRasterPaths(fast);
    for (const auto* rects : {&three, &many}) {
      Fill(0x55);
      qdtest::Clip clip(*rects);
      ASSERT_EQ(clip.get()->iDComplexity, DC_COMPLEX);
      ASSERT_TRUE(CopyBits(picture.so(), clip.get(), nullptr, {0, 0, 200, 24}, {0, 0}));
      for (LONG y = 0; y < 24; ++y) {
        for (LONG x = 0; x < 200; ++x) {
          // 0x555555 is the fill byte 0x55 in all three bytes of a pixel, so it marks pixels that
          // were not drawn.
          ULONG expected = InsideAny(*rects, x, y) ? picture.Get(x, y) : 0x555555u;
          ASSERT_EQ(Get(x, y), expected) << rects->size() << " rectangles at " << x << ", " << y;
        }
      }
    }
  }
  // A clip of one rectangle takes its area from rclBounds. Cut with the destination {0, 0, 200,
  // 20} it leaves {50, 2, 60, 20}: the clip sets the left, top and right edges and the destination
  // sets the bottom. The checks below probe pixels just inside and just outside these edges.
  CLIPOBJ* single = EngCreateClip();
  single->iDComplexity = DC_RECT;
  single->rclBounds = {50, 2, 60, 30};
  Fill(0x55);
  BRUSHOBJ ink{0x0000FF, nullptr, 0};
  ASSERT_TRUE(BitBlt(nullptr, nullptr, single, nullptr, {0, 0, 200, 20}, {0, 0}, {0, 0}, &ink,
                     {0, 0}, 0xF0F0));
  EXPECT_EQ(Get(50, 2), 0x0000FFu);
  EXPECT_EQ(Get(59, 19), 0x0000FFu);
  EXPECT_EQ(Get(59, 20), 0x555555u) << "outside the destination rectangle";
  EXPECT_EQ(Get(49, 5), 0x555555u);
  EXPECT_EQ(Get(60, 5), 0x555555u);
  EngDeleteClip(single);
}

TEST_F(BitBltGeometry, SourcesHangingOffTheirSurfaceShrinkTheDestination) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 40, 16);
  Bitmap picture(8, 8, BMF_24BPP);
  picture.Randomize(4);
  struct Case {
    const char* name;
    RECTL to;
    POINTL from;
    RECTL drawn;  // the destination pixels that get source pixels
  };
  // The drawn rectangles follow from shifting the source's 8 by 8 pixels into place. Starting 3
  // columns before the left edge, source column 0 lands on 2 + 3 = 5. Starting 2 rows above, the
  // source's rows land on 2 to 9, so rows 0, 1, 10 and 11 keep the fill.
  const Case cases[] = {
      {"10 columns past the source's right edge", {2, 2, 20, 6}, {0, 0}, {2, 2, 10, 6}},
      {"3 columns before its left edge", {2, 2, 10, 6}, {-3, 0}, {5, 2, 10, 6}},
      {"rows below and above it", {0, 0, 6, 12}, {1, -2}, {0, 2, 6, 10}},
      {"a destination past the band's right and bottom edges",
       {36, 12, 44, 20},
       {0, 0},
       {36, 12, 40, 16}},
      {"a destination before the band's top-left corner", {-2, -3, 4, 3}, {0, 0}, {0, 0, 4, 3}},
  };
  for (bool fast : {true, false}) {
    SetFastRasterPaths(fast);
    for (const Case& c : cases) {
      Fill(0xEE);
      ASSERT_TRUE(CopyBits(picture.so(), nullptr, nullptr, c.to, c.from));
      for (LONG y = 0; y < 16; ++y) {
        for (LONG x = 0; x < 40; ++x) {
          // Cutting the destination must not shift the picture: for the destination starting at
          // (-2, -3), band pixel (0, 0) shows picture pixel (2, 3).
          ULONG expected = Inside(c.drawn, x, y)
                               ? picture.Get(c.from.x + x - c.to.left, c.from.y + y - c.to.top)
                               : 0xEEEEEEu;
          ASSERT_EQ(Get(x, y), expected) << c.name << " at " << x << ", " << y;
        }
      }
    }
  }
  Fill(0xEE);
  EXPECT_TRUE(CopyBits(picture.so(), nullptr, nullptr, {-9, 0, -1, 4}, {0, 0}))
      << "a destination wholly left of the band draws nothing";
  // The source rectangle ends before column and row 0, so nothing is left to copy, which still
  // counts as success.
  EXPECT_TRUE(CopyBits(picture.so(), nullptr, nullptr, {0, 0, 4, 4}, {-9, -9}));
  EXPECT_EQ(Get(0, 0), 0xEEEEEEu);
}

struct DirectionCase {
  RECTL destination;
  RECTL source;
  BYTE direction;
};

TEST(SelectDirection, FollowsTheOverlapOfTheTwoRectangles) {
  BYTE bits[64] = {};
  PixelFormat format{1, 24, 3, 1, 1, nullptr};
  // The two surfaces of a case get the same scan0, which makes them one surface for
  // SelectDirection; the rectangles alone then decide.
  auto surface = [&](RECTL r, BYTE* scan0) {
    SurfaceStruct s{};
    s.format = &format;
    s.scan0 = scan0;
    s.width = 100;
    s.height = 50;
    s.rect = r;
    return s;
  };
  // In the diagonal cases the value is 1 for a move down plus 2 for a move right, because such a
  // move has to be copied from the far end. Straight down and straight right both give 3, straight
  // up gives 0.
  const DirectionCase cases[] = {
      {{11, 11, 21, 21}, {10, 10, 20, 20}, 3},    // down and right
      {{10, 12, 20, 22}, {10, 10, 20, 20}, 3},    // straight down
      {{13, 10, 23, 20}, {10, 10, 20, 20}, 3},    // straight right
      {{9, 11, 19, 21}, {10, 10, 20, 20}, 1},     // down and left
      {{11, 9, 21, 19}, {10, 10, 20, 20}, 2},     // up and right
      {{9, 9, 19, 19}, {10, 10, 20, 20}, 0},      // up and left
      {{10, 8, 20, 18}, {10, 10, 20, 20}, 0},     // straight up
      {{-2, -3, 21, 8}, {-3, -2, 20, 9}, 2},      // up and right, both reaching above the top
      {{90, 11, 120, 21}, {91, 10, 121, 20}, 1},  // down and left, both past the right edge
      {{-1, 0, -1, 5}, {0, 0, 10, 5}, kDirectionNone},
      {{0, 0, 10, 5}, {0, -8, 10, -1}, kDirectionNone},
  };
  for (const DirectionCase& c : cases) {
    SurfaceStruct d = surface(c.destination, bits);
    SurfaceStruct s = surface(c.source, bits);
    EXPECT_EQ(SelectDirection(&d, &s), c.direction)
        << c.destination.left << "," << c.destination.top << " from " << c.source.left << ","
        << c.source.top;
  }
  SurfaceStruct d = surface({11, 11, 21, 21}, bits);
  // The rectangles are those of the first case, which gave 3. With another scan0 there is no
  // overlap to guard against and the direction falls back to 0.
  SurfaceStruct other = surface({10, 10, 20, 20}, bits + 1);
  EXPECT_EQ(SelectDirection(&d, &other), 0) << "different surfaces";
}

TEST(ClipWalk, RectanglesComeOneOrFiftyAtATime) {
  ClipRegionBatch batch;
  EXPECT_EQ(BeginCliping(nullptr, 0, 0), 0u);
  EXPECT_EQ(EnumClipingRegion(nullptr, 0, &batch), 0u);
  CLIPOBJ* pco = EngCreateClip();
  // A clip fresh from EngCreateClip counts as trivial: the result is 0, as for no clip at all, and
  // the destination needs no further cutting.
  EXPECT_EQ(BeginCliping(pco, 0, 0), 0u) << "a trivial clip";
  pco->iDComplexity = DC_RECT;
  pco->rclBounds = {1, 2, 3, 4};
  EXPECT_EQ(BeginCliping(pco, 0, 0), 1u);
  ASSERT_EQ(EnumClipingRegion(pco, 0, &batch), 1u);
  ASSERT_EQ(batch.c, 1u);
  EXPECT_EQ(batch.arcl[0].right, 3);
  EngDeleteClip(pco);

  std::vector<RECTL> rects;
  // 120 rectangles make two full batches of fifty and a rest of twenty, so both a full and a
  // partial batch are covered.
  for (LONG i = 0; i < 120; ++i) rects.push_back({3 * i, 0, 3 * i + 2, 5});
  qdtest::Clip complex(rects);
  EXPECT_EQ(BeginCliping(complex.get(), 2, 0), 0u) << "mode 2 uses the destination alone";
  EXPECT_EQ(BeginCliping(complex.get(), 1, 0), 1u);
  EXPECT_EQ(EnumClipingRegion(complex.get(), 1, &batch), 0u) << "only mode 0 enumerates";
  for (ULONG direction : {0u, 2u}) {
    // The direction is given here and not to EnumClipingRegion, so each pass has to begin the walk
    // anew.
    ASSERT_EQ(BeginCliping(complex.get(), 0, direction), 1u);
    std::vector<ULONG> counts;
    std::vector<LONG> lefts;
    ULONG result = 0;
    do {
      result = EnumClipingRegion(complex.get(), 0, &batch);
      counts.push_back(batch.c);
      for (ULONG i = 0; i < batch.c; ++i) lefts.push_back(batch.arcl[i].left);
    } while (result == 2);
    EXPECT_EQ(counts, (std::vector<ULONG>{50, 50, 20}));
    ASSERT_EQ(lefts.size(), 120u);
    // 357 is 3 * 119, the left edge of the last rectangle.
    EXPECT_EQ(lefts.front(), direction == 0 ? 0 : 357) << "direction 2 walks right to left";
  }
}

}  // namespace
