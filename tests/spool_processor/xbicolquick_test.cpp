// The two-colour classification of xbicolquick: one case per row of its table, each a 4 x 4
// block with the coded bytes worked out by hand (colour 1, colour 2, map bytes 6 and 7) and
// the plane bits left of 0xFF (8 = no black, 4 cyan, 2 magenta, 1 yellow).
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "coders/block_coders.h"
#include "test_bands.h"

namespace qdtest {
namespace {
namespace xbicolquick_test {

const std::map<char, Rgb> kLegend = {
    {'a', {200, 100, 50}},  {'b', {40, 120, 60}}, {'c', {47, 125, 61}},   {'d', {60, 30, 20}},
    {'e', {230, 240, 250}}, {'f', {180, 90, 40}}, {'L', {200, 150, 100}}, {'D', {60, 30, 20}},
    {'N', {126, 0, 0}},     {'M', {127, 0, 0}},
};

struct QuickCase {
  const char* name;
  const char* picture;
  const char* coded;
  uint8_t planes;
};

void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

class QuickClassification : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickClassification, CodesTheBlock) {
  const QuickCase& c = GetParam();
  uint8_t planes = 0xFF;
  EXPECT_EQ(Hex(CodeOneBlock(xbicolquick, c.picture, kLegend, &planes)), c.coded);
  EXPECT_EQ(planes, c.planes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuickClassification,
    testing::Values(
        // One colour: colour 2 is black but shows nowhere, so no black ink.
        QuickCase{"ColourOnlyEqual", "aaaa aaaa aaaa aaaa", "C8 64 32 00 00 00 00 00", 0x08},
        // Red is widest (range 160): t = 40 + 80; means truncated (c pulls b's mean up by
        // less than one).
        QuickCase{"ColourOnlySplit", "abaa aaab bbbb aabc", "C8 64 32 28 78 3C 41 F3", 0x08},
        QuickCase{"BlackColourEqual", "KKaa aaaa aaaa aaaa", "C8 64 32 00 00 00 C0 00", 0x00},
        // Widest by maximum is red (200), t = 100: only the blacks fall below.
        QuickCase{"BlackColourSplitBlacksOnly", "Kaaf ffaa aaaa aaaK", "C3 61 2F 00 00 00 80 01",
                  0x00},
        // The dark colour joins the blacks: colour 2 is their mean, no black ink.
        QuickCase{"BlackColourSplitMixed", "KKdd aaaa aaaa aaaa", "C8 64 32 1E 0F 0A F0 00", 0x08},
        QuickCase{"WhiteColourEqual", "WWaa aaaa aaaa aaWW", "FF FF FF C8 64 32 3F FC", 0x08},
        // Blue is widest by 255 - min (205): t = 50 + 102; colour 1 is the whites and e.
        QuickCase{"WhiteColourSplit", "WWee eeaa aaaa aaaa", "EE F5 FB C8 64 32 03 FF", 0x08},
        QuickCase{"BlackWhite", "KWKW WKWK KKWW WWKK", "FF FF FF 00 00 00 A5 C3", 0x07},
        // One black among light colours and whites is drawn white.
        QuickCase{"LoneBlackAmongLightColours", "KWWW LLWW LLWW WWWW", "FF FF FF C8 96 64 0C C0",
                  0x08},
        // One light colour among blacks and whites is drawn white.
        QuickCase{"LoneLightColourAmongBlacks", "KKKW WWWW WWWW WWWL", "FF FF FF 00 00 00 E0 00",
                  0x07},
        QuickCase{"BlacksAndLightColours", "KKWW LLWW WWWW WWWW", "F7 F0 E8 00 00 00 C0 00", 0x00},
        QuickCase{"LoneBlackAmongDarkColours", "KDDW WWWW WWWW WWWW", "FF FF FF 3C 1E 14 60 00",
                  0x08},
        QuickCase{"LoneDarkColourAmongBlacks", "KKDW WWWW WWWW WWWW", "FF FF FF 00 00 00 C0 00",
                  0x07},
        // Dark colours join the whites' colour; the blacks keep black.
        QuickCase{"BlacksAndDarkColours", "KKDD WWWW WWWW WWWW", "E3 DE DD 00 00 00 C0 00", 0x00},
        QuickCase{"DarkAndLightColours", "KDLW WWWW WWWW WWWW", "FB F7 F3 1E 0F 0A C0 00", 0x08},
        // Red 126 is dark, 127 light.
        QuickCase{"DarkLightBoundary", "KNMW WWWW WWWW WWWW", "F5 EC EC 3F 00 00 C0 00", 0x08}),
    [](const testing::TestParamInfo<QuickCase>& info) { return std::string(info.param.name); });

TEST(QuickBlocks, AllBlackIsZerosAndUsesBlack) {
  uint8_t planes = 0xFF;
  EXPECT_EQ(Hex(CodeOneBlock(xbicolquick, "KKKK KKKK KKKK KKKK", kLegend, &planes)),
            "00 00 00 00 00 00 00 00");
  EXPECT_EQ(planes, 0x07);
}

TEST(WidestChannel, PrefersRedThenGreaterGreenThenBlue) {
  struct Row {
    int value[3];
    int widest;
  };
  for (const Row& row : {Row{{5, 5, 5}, 0}, Row{{5, 6, 6}, 1}, Row{{5, 6, 7}, 2}, Row{{6, 5, 6}, 2},
                         Row{{6, 6, 5}, 0}, Row{{3, 7, 5}, 1}, Row{{9, 2, 8}, 0}}) {
    EXPECT_EQ(WidestChannel(row.value), row.widest)
        << row.value[0] << "," << row.value[1] << "," << row.value[2];
  }
}

TEST(BlockArithmetic, PixelCountIsThePopulationCount) {
  std::mt19937_64 random(1);
  for (int i = 0; i < 10000; ++i) {
    const PixelMask mask = random() & random();
    ASSERT_EQ(PixelCount(mask), std::popcount(mask)) << mask;
  }
  EXPECT_EQ(PixelCount(~PixelMask{0}), 64);
  EXPECT_EQ(PixelCount(0), 0);
}

TEST(BlockArithmetic, QuotientsByReciprocalAreExact) {
  for (DWORD count = 1; count <= 64; ++count) {
    for (DWORD sum = 0; sum <= 255 * count; ++sum) {
      ASSERT_EQ(Quotient(sum, count), sum / count) << sum << " / " << count;
    }
  }
}

}  // namespace xbicolquick_test
}  // namespace
}  // namespace qdtest
