// The density patterns, their choice by print mode and density, and the black-plane inks of
// the stamp colours.
#include <gtest/gtest.h>

#include <bit>

#include "stamp/watermark_patterns.h"

namespace {

// Counts the dots of a whole 8 x 8 pattern, so the result lies between 0 and 64.
int SetBits(const BYTE* pattern) {
  int n = 0;
  for (int i = 0; i < 8; ++i) n += std::popcount(pattern[i]);
  return n;
}

// The lightest pattern has 4 dots of 64 and density 15 has 64, which is solid.
TEST(WatermarkPatterns, DensityPatternDHasFourTimesDPlusOneDots) {
  for (int d = 0; d < 16; ++d) {
    EXPECT_EQ(SetBits(DensityTable300[d]), 4 * (d + 1)) << "300 dpi, density " << d;
    EXPECT_EQ(SetBits(DensityTable600[d]), 4 * (d + 1)) << "600 dpi, density " << d;
  }
}

TEST(WatermarkPatterns, DenserPatternsKeepTheDotsOfLighterOnes) {
  // Every dot of a pattern stays in the next one, so a denser setting never moves dots.
  for (int d = 0; d < 15; ++d) {
    for (int line = 0; line < 8; ++line) {
      // The AND with the complement keeps the dots that the next pattern lacks: 0x88 followed by
      // 0x80 would leave 0x08. Together with the dot counts this means that each step adds exactly
      // four dots.
      EXPECT_EQ(DensityTable300[d][line] & ~DensityTable300[d + 1][line], 0) << d << "/" << line;
      EXPECT_EQ(DensityTable600[d][line] & ~DensityTable600[d + 1][line], 0) << d << "/" << line;
    }
  }
}

TEST(WatermarkPatterns, SixHundredDpiTableInModesFourFiveAndTwelve) {
  struct Case {
    SHORT mode;
    bool fine;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, false},  {3, false}, {4, true},
                        {5, true},  {8, false}, {10, false}, {12, true}, {26, false}};
  for (const Case& c : cases) {
    for (SHORT d = 0; d < 16; ++d) {
      // Pointers are compared here, not bytes: the function has to return the table's own row, and
      // a copy with equal contents would fail.
      EXPECT_EQ(DensityPatternFor(c.mode, d), c.fine ? DensityTable600[d] : DensityTable300[d])
          << "mode " << c.mode << ", density " << d;
    }
  }
}

// Tries the values just outside 0 to 15 and the two ends of SHORT, since an index used unchecked
// would read outside the table.
TEST(WatermarkPatterns, DensityOutsideTheRangeIsHeldToItsEnds) {
  EXPECT_EQ(DensityPatternFor(0, -1), DensityTable300[0]);
  EXPECT_EQ(DensityPatternFor(0, -32768), DensityTable300[0]);
  EXPECT_EQ(DensityPatternFor(4, 16), DensityTable600[15]);
  EXPECT_EQ(DensityPatternFor(4, 32767), DensityTable600[15]);
}

TEST(WatermarkPatterns, BlackPlaneInkOfEachColourAndTheNearestForOthers) {
  struct Case {
    BYTE red, green, blue;
    BlackPlaneInk::Kind kind;
    const BYTE* pattern;
  };
  // Each component goes to 0 or 255, whichever is nearer, with the change between 127 and 128. So
  // (20, 180, 140) becomes (0, 255, 255), which is cyan, and the two middle greys fall to black
  // and white.
  const Case cases[] = {
      {0, 0, 0, BlackPlaneInk::Black, nullptr},
      {255, 255, 255, BlackPlaneInk::White, nullptr},
      {255, 0, 0, BlackPlaneInk::Pattern, pRed},
      {0, 255, 0, BlackPlaneInk::Pattern, pGreen},
      {0, 0, 255, BlackPlaneInk::Pattern, pBlue},
      {0, 255, 255, BlackPlaneInk::Pattern, pCyan},
      {255, 0, 255, BlackPlaneInk::Pattern, pMagenta},
      {255, 255, 0, BlackPlaneInk::Pattern, pYellow},
      // Off the palette: the nearest of the eight, component by component.
      {200, 30, 90, BlackPlaneInk::Pattern, pRed},
      {130, 10, 250, BlackPlaneInk::Pattern, pMagenta},
      {127, 127, 127, BlackPlaneInk::Black, nullptr},
      {128, 128, 128, BlackPlaneInk::White, nullptr},
      {20, 180, 140, BlackPlaneInk::Pattern, pCyan},
  };
  for (const Case& c : cases) {
    StampInfo stamp{};
    stamp.ColorRed = c.red;
    stamp.ColorGreen = c.green;
    stamp.ColorBlue = c.blue;
    BlackPlaneInk ink = BlackPlaneInkFor(stamp);
    EXPECT_EQ(ink.kind, c.kind) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    // Black and white have no dot pattern, so their pointer must be null; code that uses the ink
    // has to look at the kind first.
    EXPECT_EQ(ink.pattern, c.pattern) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
  }
}

}  // namespace
