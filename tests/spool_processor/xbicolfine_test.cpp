// The four-colour classification of xbicolfine (4 x 4) and xbicolfine2 (8 x 8): one case per
// row of the table, coded bytes worked out by hand (colours 0-3, then the maps: two bits a
// pixel, most significant first) and the plane bits left of 0xFF.
#include <gtest/gtest.h>

#include "coders/block_coders.h"
#include "test_bands.h"

namespace qdtest {
namespace {
namespace xbicolfine_test {

const std::map<char, Rgb> kLegend = {
    {'a', {200, 100, 50}},  {'b', {210, 100, 20}},  {'e', {230, 240, 250}}, {'A', {240, 100, 100}},
    {'B', {200, 100, 100}}, {'C', {80, 150, 100}},  {'D', {60, 50, 100}},   {'E', {20, 100, 100}},
    {'p', {255, 0, 255}},   {'q', {60, 255, 255}},  {'z', {0, 0, 200}},     {'d', {60, 30, 20}},
    {'y', {100, 0, 50}},    {'L', {200, 150, 100}},
};

struct FineCase {
  const char* name;
  ColourCoder coder;
  const char* picture;
  const char* coded;
  uint8_t planes;
};

void PrintTo(const FineCase& c, std::ostream* os) { *os << c.name; }

class FourColourClassification : public testing::TestWithParam<FineCase> {};

TEST_P(FourColourClassification, CodesTheBlock) {
  const FineCase& c = GetParam();
  uint8_t planes = 0xFF;
  EXPECT_EQ(Hex(CodeOneBlock(c.coder, c.picture, kLegend, &planes)), c.coded);
  EXPECT_EQ(planes, c.planes);
}

constexpr const char* k8x8BlackCornerColourCorner =
    "KWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWa";
constexpr const char* k8x8TwoHalves =
    "AAAAAAAA AAAAAAAA AAAAAAAA AAAAAAAA EEEEEEEE EEEEEEEE EEEEEEEE EEEEEEEE";
constexpr const char* k8x8BlackAt21 =
    "aaaaaaaa aaaaaaaa aaaaaKaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa";

INSTANTIATE_TEST_SUITE_P(
    Rows, FourColourClassification,
    testing::Values(
        FineCase{"ColourOnlyEqual", xbicolfine, "aaaa aaaa aaaa aaaa",
                 "C8 64 32 00 00 00 00 00 00 00 00 00 00 00 00 00", 0x08},
        // First split on red (t = 150); the low side splits on green (mid 100), the high
        // side on red (mid 220).
        FineCase{"ColourOnlySplit", xbicolfine, "AABB CCDD AABB CCDD",
                 "F0 64 64 C8 64 64 50 96 64 3C 32 64 05 AF 05 AF", 0x08},
        FineCase{"ColourOnlyUniformSides", xbicolfine, "AAAA AAAA EEEE EEEE",
                 "F0 64 64 00 00 00 00 00 00 14 64 64 00 00 FF FF", 0x08},
        FineCase{"BlackColourEqual", xbicolfine, "KKaa aaaa aaaa aaaa",
                 "C8 64 32 00 00 00 00 00 00 00 00 00 F0 00 00 00", 0x00},
        // Low side: blacks, q and z, widest green; z has green 0 and shows black. Index 1 is
        // never used; the black index clears no colour plane (yellow stays unused).
        FineCase{"BlackColourSplit", xbicolfine, "KKqq zppp pppp pppp",
                 "FF 00 FF 00 00 00 3C FF FF 00 00 00 FA C0 00 00", 0x01},
        FineCase{"WhiteColourEqual", xbicolfine, "WWaa aaaa aaaa aaaa",
                 "C8 64 32 FF FF FF FF FF FF FF FF FF F0 00 00 00", 0x08},
        // First split on blue (255 - min = 235, t = 137); the low side splits on blue
        // (mid 35); whites take 0, e takes 1.
        FineCase{"WhiteColourSplit", xbicolfine, "WWee aaaa bbbb aaaa",
                 "FF FF FF E6 F0 FA C8 64 32 D2 64 14 05 AA FF AA", 0x08},
        FineCase{"BlackWhiteColourEqual", xbicolfine, "KWaW WWWW WWWW WWWW",
                 "FF FF FF C8 64 32 00 00 00 00 00 00 C4 00 00 00", 0x00},
        // Dark side: black, d and y, widest red: only the black has red 0.
        FineCase{"BlackWhiteColourSplit", xbicolfine, "KdyW LWWW WWWW WWWW",
                 "FF FF FF C8 96 64 50 0F 23 00 00 00 E8 40 00 00", 0x00},
        FineCase{"BlackWhite", xbicolfine, "KWWK WWWW WWWW WWWW",
                 "FF FF FF 00 00 00 00 00 00 00 00 00 C3 00 00 00", 0x07},
        FineCase{"AllBlack", xbicolfine, "KKKK KKKK KKKK KKKK",
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0x07},
        FineCase{"Fine2BlackWhiteColourEqual", xbicolfine2, k8x8BlackCornerColourCorner,
                 "FF FF FF C8 64 32 00 00 00 00 00 00 C0 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                 "00 01",
                 0x00},
        FineCase{"Fine2ColourOnlyUniformSides", xbicolfine2, k8x8TwoHalves,
                 "F0 64 64 00 00 00 00 00 00 14 64 64 00 00 00 00 00 00 00 00 FF FF FF FF FF FF "
                 "FF FF",
                 0x08},
        FineCase{"Fine2BlackColourEqual", xbicolfine2, k8x8BlackAt21,
                 "C8 64 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 30 00 00 00 00 00 00 00 00 "
                 "00 00",
                 0x00}),
    [](const testing::TestParamInfo<FineCase>& info) { return std::string(info.param.name); });

}  // namespace xbicolfine_test
}  // namespace
}  // namespace qdtest
