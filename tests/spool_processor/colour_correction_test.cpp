// Colour correction of the representative colours: trilinear interpolation in the 17^3
// table, the colours that pass uncorrected, the module-wide caches and their reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "coders/block_coders.h"
#include "coders/colour_correction_cache.h"
#include "test_bands.h"

namespace qdtest {
namespace {

Rgb Corrected(const std::vector<uint8_t>& table, LONG state, Rgb colour) {
  ColorCorrectionCache cache;
  ResetColorCorrectionCache(cache, table.data());
  CorrectColor(cache, state, colour.data());
  return colour;
}

std::string Text(Rgb c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

TEST(ColourCorrection, InterpolatesWithGridSpacing16UpToTheTop) {
  const std::vector<uint8_t> identity = IdentityColourTable();
  struct Row {
    Rgb in;
    Rgb out;
  };
  for (const Row& row : {
           Row{{100, 128, 17}, {100, 128, 17}},  // below 240 the identity stays exact
           Row{{239, 1, 16}, {239, 1, 16}},
           // In the top cell the upper corner stands for 255 but the spacing is still 16:
           // 250 -> (6 x 240 + 10 x 255) / 16 = 249.
           Row{{250, 250, 250}, {249, 249, 249}},
           Row{{255, 128, 1}, {254, 128, 1}},
           Row{{240, 241, 254}, {240, 240, 253}},
       }) {
    EXPECT_EQ(Text(Corrected(identity, ColorTableState::Table, row.in)), Text(row.out))
        << Text(row.in);
  }
}

TEST(ColourCorrection, WeighsTheEightCornersOfTheCell) {
  // Only grid point (1, 2, 3) = (16, 32, 48) is non-zero. Each colour weighs it by the
  // product of its per-axis weights out of 16: 16 - f as the lower corner, f as the upper.
  auto table = MakeColourTable([](int i, int j, int k) {
    return i == 1 && j == 2 && k == 3 ? Rgb{255, 128, 64} : Rgb{0, 0, 0};
  });
  struct Row {
    Rgb in;
    const char* out;
  };
  for (const Row& row : {
           Row{{16, 32, 48}, "255,128,64"},  // on the grid point: 16^3 / 4096
           Row{{20, 36, 52}, "107,54,27"},   // lower corner, 12^3 / 4096
           Row{{28, 44, 60}, "3,2,1"},       // lower corner, 4^3 / 4096
           Row{{4, 20, 36}, "3,2,1"},        // upper corner of cell (0, 1, 2), 4^3 / 4096
           Row{{12, 44, 44}, "35,18,9"},     // upper, lower, upper: 12 x 4 x 12 / 4096
           Row{{31, 47, 63}, "0,0,0"},       // 1 / 4096
       }) {
    EXPECT_EQ(Text(Corrected(table, ColorTableState::Table, row.in)), row.out) << Text(row.in);
  }
}

// The interpolation as defined: the sum over the cell's corners of corner value times its
// three weights, shifted down by 12.
Rgb Reference(const std::vector<uint8_t>& table, Rgb in) {
  Rgb out{};
  for (int c = 0; c < 3; ++c) {
    uint32_t sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const int d[3] = {corner >> 2, (corner >> 1) & 1, corner & 1};
      uint32_t weight = 1;
      int index[3];
      for (int axis = 0; axis < 3; ++axis) {
        const int f = in[axis] & 15;
        weight *= d[axis] ? f : 16 - f;
        index[axis] = (in[axis] >> 4) + d[axis];
      }
      sum += table[3 * (289 * index[0] + 17 * index[1] + index[2]) + c] * weight;
    }
    out[c] = static_cast<uint8_t>(sum >> 12);
  }
  return out;
}

TEST(ColourCorrection, CachedResultsEqualTheDefinition) {
  std::mt19937 random(7);
  std::vector<uint8_t> table(kColorTableBytes);
  for (uint8_t& b : table) b = static_cast<uint8_t>(random());
  ColorCorrectionCache cache;
  ResetColorCorrectionCache(cache, table.data());
  // Repeats, neighbours in the same cell and jumps across cells, one cache for all.
  std::vector<Rgb> colours;
  for (int i = 0; i < 2000; ++i) {
    Rgb c = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
             static_cast<uint8_t>(random())};
    colours.push_back(c);
    if (i % 3 == 0) colours.push_back(c);
    c[0] = static_cast<uint8_t>((c[0] & 0xF0) | (random() & 15));
    colours.push_back(c);
  }
  for (const Rgb& colour : colours) {
    Rgb viaCache = colour;
    CorrectColor(cache, ColorTableState::Table, viaCache.data());
    ASSERT_EQ(Text(viaCache), Text(Reference(table, colour))) << Text(colour);
  }
}

TEST(ColourCorrection, BlackWhiteAndWithTheStandardTablePrimariesPassUncorrected) {
  const auto table = MakeColourTable([](int, int, int) { return Rgb{0x40, 0x50, 0x60}; });
  struct Row {
    Rgb colour;
    bool keptByTable;     // state 1
    bool keptByStandard;  // state 5
  };
  // clang-format off
  for (const Row& row : {
           Row{{0, 0, 0}, true, true},        Row{{255, 255, 255}, true, true},
           Row{{255, 0, 0}, false, true},     Row{{0, 255, 0}, false, true},
           Row{{0, 0, 255}, false, true},     Row{{255, 255, 0}, false, true},
           Row{{255, 0, 255}, false, true},   Row{{0, 255, 255}, false, true},
           Row{{254, 0, 0}, false, false},    Row{{1, 0, 0}, false, false},
           Row{{255, 255, 254}, false, false}, Row{{128, 128, 128}, false, false},
       }) {
    // clang-format on
    const Rgb corrected = {0x40, 0x50, 0x60};
    EXPECT_EQ(Text(Corrected(table, ColorTableState::Table, row.colour)),
              Text(row.keptByTable ? row.colour : corrected))
        << Text(row.colour);
    EXPECT_EQ(Text(Corrected(table, ColorTableState::StandardTable, row.colour)),
              Text(row.keptByStandard ? row.colour : corrected))
        << Text(row.colour);
  }
}

struct CoderCase {
  const char* name;
  ColourCoder coder;
  const char* picture;
};

void PrintTo(const CoderCase& c, std::ostream* os) { *os << c.name; }

class CodersCorrect : public testing::TestWithParam<CoderCase> {};

TEST_P(CodersCorrect, RepresentativeColoursGoThroughTheTableAndPlanesUseTheInput) {
  const CoderCase& c = GetParam();
  const auto table = MakeColourTable([](int, int, int) { return Rgb{10, 20, 30}; });
  const std::map<char, Rgb> legend = {{'y', {255, 255, 100}}, {'r', {255, 0, 0}}};
  uint8_t planes = 0xFF;
  const auto coded =
      CodeOneBlock(c.coder, c.picture, legend, &planes, ColorTableState::Table, table.data());
  EXPECT_EQ(Hex({coded.begin(), coded.begin() + 6}), "0A 14 1E 00 00 00");  // black stays
  EXPECT_EQ(planes, 0x0E);  // the uncorrected colour needs yellow only

  // The standard table keeps pure red; the other states correct it; no table, no change.
  std::string allRed = c.picture;
  std::replace(allRed.begin(), allRed.end(), 'y', 'r');
  auto first = [&](LONG state, const uint8_t* t) {
    const auto bytes = CodeOneBlock(c.coder, allRed, legend, nullptr, state, t);
    return Hex({bytes.begin(), bytes.begin() + 3});
  };
  EXPECT_EQ(first(ColorTableState::StandardTable, table.data()), "FF 00 00");
  EXPECT_EQ(first(ColorTableState::Table, table.data()), "0A 14 1E");
  EXPECT_EQ(first(ColorTableState::None, table.data()), "FF 00 00");
  EXPECT_EQ(first(ColorTableState::Table, nullptr), "FF 00 00");
}

INSTANTIATE_TEST_SUITE_P(
    Coders, CodersCorrect,
    testing::Values(CoderCase{"xbicolquick", xbicolquick, "yyyy yyyy yyyy yyyy"},
                    CoderCase{"xbicolfine", xbicolfine, "yyyy yyyy yyyy yyyy"},
                    CoderCase{"xbicolfine2", xbicolfine2,
                              "yyyyyyyy yyyyyyyy yyyyyyyy yyyyyyyy yyyyyyyy yyyyyyyy yyyyyyyy "
                              "yyyyyyyy"}),
    [](const testing::TestParamInfo<CoderCase>& info) { return std::string(info.param.name); });

TEST(ColourCorrectionCaches, EachCallWithATableStartsFromItsOwnTable) {
  const auto first = MakeColourTable([](int, int, int) { return Rgb{1, 2, 3}; });
  const auto second = MakeColourTable([](int, int, int) { return Rgb{4, 5, 6}; });
  const std::map<char, Rgb> legend = {{'a', {200, 100, 50}}};
  const char* block = "aaaa aaaa aaaa aaaa";
  auto colour1 = [&](const std::vector<uint8_t>* table) {
    const auto bytes = CodeOneBlock(xbicolquick, block, legend, nullptr,
                                    table ? ColorTableState::Table : ColorTableState::None,
                                    table ? table->data() : nullptr);
    return Hex({bytes.begin(), bytes.begin() + 3});
  };
  EXPECT_EQ(colour1(&first), "01 02 03");
  const ColorCorrectionCache& cache = BlockCoderCaches().quick;
  EXPECT_EQ(cache.lprdt, first.data());
  EXPECT_EQ(Text({cache.s_color[0][0], cache.s_color[0][1], cache.s_color[0][2]}), "200,100,50");
  EXPECT_EQ(Text({cache.s_color[1][0], cache.s_color[1][1], cache.s_color[1][2]}), "1,2,3");
  // The same colour again, now through another table: the cache was reset, not reused.
  EXPECT_EQ(colour1(&second), "04 05 06");
  // Without a table the colour passes and the cache is left as it was.
  EXPECT_EQ(colour1(nullptr), "C8 64 32");
  EXPECT_EQ(cache.lprdt, second.data());
  EXPECT_EQ(Text({cache.s_color[1][0], cache.s_color[1][1], cache.s_color[1][2]}), "4,5,6");
}

}  // namespace
}  // namespace qdtest
