/*
 * Draws small bitmaps through EngStretchBlt and compares the target with values worked out from
 * the source, pixel by pixel or as whole lines read back by Row. Stretch fills in the arguments
 * that do not vary and returns the engine's result. Targets start at zero unless a test fills
 * them, and the clip and edge checks rely on that to see where nothing was drawn.
 */
#include <gtest/gtest.h>

#include "engine_fixtures.h"

namespace {

using qdtest::Bitmap;

// The rectangles are taken by value, so that calls can pass braced lists and their addresses can
// be handed on. The three null arguments leave out colour translation, colour adjustment and a
// halftone origin.
BOOL Stretch(Bitmap& target, Bitmap& source, RECTL dest, RECTL src, ULONG mode,
             Bitmap* mask = nullptr, POINTL maskAt = {0, 0}, CLIPOBJ* clip = nullptr) {
  return EngStretchBlt(target.so(), source.so(), mask != nullptr ? mask->so() : nullptr, clip,
                       nullptr, nullptr, nullptr, &dest, &src, &maskAt, mode);
}

std::vector<ULONG> Row(const Bitmap& b, LONG y) {
  std::vector<ULONG> out;
  for (LONG x = 0; x < b.width(); ++x) out.push_back(b.Get(x, y));
  return out;
}

TEST(EngineStretchBlt, EnlargesAOneBitHatchPixelForPixel) {
  Bitmap hatch(8, 8, BMF_1BPP);
  hatch.Randomize(5);
  for (LONG size : {16, 32}) {
    Bitmap big(size, size, BMF_1BPP);
    ASSERT_TRUE(Stretch(big, hatch, {0, 0, size, size}, {0, 0, 8, 8}, COLORONCOLOR));
    // Whole factors, 2 and 4, make the expected pixel a plain division: at size 32, target (13, 6)
    // comes from hatch (3, 1).
    LONG factor = size / 8;
    for (LONG y = 0; y < size; ++y) {
      for (LONG x = 0; x < size; ++x) {
        ASSERT_EQ(big.Get(x, y), hatch.Get(x / factor, y / factor))
            << size << ": " << x << "," << y;
      }
    }
  }
}

TEST(EngineStretchBlt, ShrinkingKeepsOrFoldsEachRun) {
  Bitmap source(5, 1, BMF_8BPP);
  // Gives 0x91, 0xA2, 0xC4, 0x88, 0x91. The second run then folds to 0x80 with AND and to 0xDD
  // with OR, while COLORONCOLOR keeps its first pixel, 0xC4, so the three results differ.
  for (LONG x = 0; x < 5; ++x) source.Set(x, 0, 0x11u << (x % 4) | 0x80);
  struct Case {
    ULONG mode;
    std::vector<ULONG> expected;
  };
  const ULONG s[5] = {source.Get(0, 0), source.Get(1, 0), source.Get(2, 0), source.Get(3, 0),
                      source.Get(4, 0)};
  const Case cases[] = {
      {COLORONCOLOR, {s[0], s[2]}},  // runs of 2 and 3 source pixels
      {BLACKONWHITE, {s[0] & s[1], s[2] & s[3] & s[4]}},
      {WHITEONBLACK, {s[0] | s[1], s[2] | s[3] | s[4]}},
  };
  for (const Case& c : cases) {
    Bitmap target(2, 1, BMF_8BPP);
    ASSERT_TRUE(Stretch(target, source, {0, 0, 2, 1}, {0, 0, 5, 1}, c.mode));
    EXPECT_EQ(Row(target, 0), c.expected) << "mode " << c.mode;
  }
}

TEST(EngineStretchBlt, GrowingRepeatsAndMirrorsWhenARectangleIsReversed) {
  Bitmap source(2, 1, BMF_24BPP);
  source.Set(0, 0, 0x112233);
  source.Set(1, 0, 0x445566);
  Bitmap target(5, 1, BMF_24BPP);
  ASSERT_TRUE(Stretch(target, source, {0, 0, 5, 1}, {0, 0, 2, 1}, COLORONCOLOR));
  // Target column x reads source column x * 2 / 5 rounded down: 0, 0, 0, 1, 1. The reversed
  // rectangle below gives the same columns in the opposite order.
  EXPECT_EQ(Row(target, 0), (std::vector<ULONG>{0x112233, 0x112233, 0x112233, 0x445566, 0x445566}));
  ASSERT_TRUE(Stretch(target, source, {5, 0, 0, 1}, {0, 0, 2, 1}, COLORONCOLOR));
  EXPECT_EQ(Row(target, 0), (std::vector<ULONG>{0x445566, 0x445566, 0x112233, 0x112233, 0x112233}));
}

TEST(EngineStretchBlt, TheMaskInSourceCoordinatesChoosesCopyOrKeep) {
  Bitmap source(4, 1, BMF_8BPP);
  for (LONG x = 0; x < 4; ++x) source.Set(x, 0, 10 + static_cast<ULONG>(x));
  Bitmap mask(6, 1, BMF_1BPP);
  mask.Set(2, 0, 1);
  mask.Set(4, 0, 1);  // mask origin 2: source pixels 0 and 2 are copied
  Bitmap target(8, 1, BMF_8BPP);
  // 99 is not a source value, so it marks the pixels that the mask left alone.
  for (LONG x = 0; x < 8; ++x) target.Set(x, 0, 99);
  ASSERT_TRUE(Stretch(target, source, {0, 0, 8, 1}, {0, 0, 4, 1}, COLORONCOLOR, &mask, {2, 0}));
  EXPECT_EQ(Row(target, 0), (std::vector<ULONG>{10, 10, 99, 99, 12, 12, 99, 99}));
}

TEST(EngineStretchBlt, ClipsAndSourceEdgesCutTheTarget) {
  Bitmap source(4, 4, BMF_8BPP);
  source.Randomize(3);
  Bitmap target(8, 8, BMF_8BPP);
  qdtest::Clip clip({{2, 0, 4, 8}});
  ASSERT_TRUE(Stretch(target, source, {0, 0, 8, 8}, {0, 0, 4, 4}, COLORONCOLOR, nullptr, {0, 0},
                      clip.get()));
  for (LONG y = 0; y < 8; ++y) {
    for (LONG x = 0; x < 8; ++x) {
      ULONG expected = x >= 2 && x < 4 ? source.Get(x / 2, y / 2) : 0;
      ASSERT_EQ(target.Get(x, y), expected) << x << "," << y;
    }
  }
  Bitmap wide(8, 2, BMF_8BPP);
  EXPECT_TRUE(Stretch(wide, source, {0, 0, 8, 2}, {0, 0, 0, 2}, COLORONCOLOR)) << "empty source";
}

// A source rectangle that runs off the source surface, drawn straight and mirrored in every
// mode: the columns it covers are drawn, those beyond the surface leave the target alone.
TEST(EngineStretchBlt, ASourceRunningOffItsSurfaceDrawsOnlyWhatItCovers) {
  Bitmap source(22, 8, BMF_24BPP);
  // The largest sums are 21 * 0x0B + 0x10 = 0xF7 and 7 * 0x0D + 0x20 = 0x7B, so no channel carries
  // into the next. The low byte stays 0x30, which tells a drawn pixel from an untouched zero.
  for (LONG y = 0; y < 8; ++y) {
    for (LONG x = 0; x < 22; ++x)
      source.Set(x, y, 0x102030u + static_cast<ULONG>(x * 0x0B0000 + y * 0x000D00));
  }
  // Source and target rectangles have the same size, so no pixels are merged and the four modes
  // must agree.
  for (ULONG mode : {COLORONCOLOR, BLACKONWHITE, WHITEONBLACK, ULONG{HALFTONE}}) {
    for (bool mirrored : {false, true}) {
      Bitmap target(20, 8, BMF_24BPP);
      RECTL dest = mirrored ? RECTL{20, 0, 0, 8} : RECTL{0, 0, 20, 8};
      ASSERT_TRUE(Stretch(target, source, dest, {10, 0, 30, 8}, mode)) << mode << ", " << mirrored;
      for (LONG y = 0; y < 8; ++y) {
        for (LONG x = 0; x < 20; ++x) {
          // Mirrored, column 0 asks for source column 29 and column 8 for 21, the last on the
          // surface, so columns 0 to 7 stay zero. Drawn straight, columns 12 to 19 do.
          const LONG from = 10 + (mirrored ? 19 - x : x);
          const ULONG expected = from < 22 ? source.Get(from, y) : 0;
          ASSERT_EQ(target.Get(x, y), expected)
              << "mode " << mode << (mirrored ? ", mirrored" : "") << ": " << x << "," << y;
        }
      }
    }
  }
}

TEST(EngineStretchBlt, RefusesModesItDoesNotDraw) {
  Bitmap source(4, 4, BMF_24BPP);
  Bitmap target(8, 8, BMF_24BPP);
  EXPECT_FALSE(Stretch(target, source, {0, 0, 8, 8}, {0, 0, 4, 4}, 9));
  // COLORONCOLOR draws in the other tests, so this refusal comes from the mask, which has eight
  // bits per pixel instead of one.
  Bitmap colourMask(4, 4, BMF_8BPP);
  EXPECT_FALSE(Stretch(target, source, {0, 0, 8, 8}, {0, 0, 4, 4}, COLORONCOLOR, &colourMask));
}

}  // namespace
