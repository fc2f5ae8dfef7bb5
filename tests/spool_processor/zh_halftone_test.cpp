// The grey screen: thresholds, the matrix by orientation and page line, and bit packing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "coders/block_coders.h"
#include "test_bands.h"

namespace qdtest {
namespace {
namespace zh_halftone_test {

// Maps each grey to itself, so that a test's grey values meet the thresholds unchanged.
std::array<uint8_t, 256> IdentityGamma() {
  std::array<uint8_t, 256> gamma;
  std::iota(gamma.begin(), gamma.end(), 0);
  return gamma;
}

// The leftmost pixel is the most significant bit: x = 9 is bit 6 of byte 1.
bool Bit(const std::vector<uint8_t>& line, uint32_t x) { return (line[x / 8] >> (7 - x % 8)) & 1; }

TEST(Pattern1, HoldEveryThresholdOnceAndLandscapeIsPortraitTurned) {
  std::vector<int> portrait(&Pattern1P[0][0], &Pattern1P[0][0] + 64);
  std::vector<int> landscape(&Pattern1L[0][0], &Pattern1L[0][0] + 64);
  std::sort(portrait.begin(), portrait.end());
  std::sort(landscape.begin(), landscape.end());
  std::vector<int> expected(64);
  // The thresholds run 3, 7, 11 up to 255, so grey 0 is black in every cell and 255 white in every
  // cell.
  for (int i = 0; i < 64; ++i) expected[i] = 3 + 4 * i;
  EXPECT_EQ(portrait, expected);
  EXPECT_EQ(landscape, expected);
  for (int r = 0; r < 8; ++r) {
    // A quarter turn anticlockwise: the portrait's last column, read downwards, becomes the
    // landscape's first row.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Pattern1L[r][c], Pattern1P[c][7 - r]) << r << "," << c;
  }
  // Two fixed cells pin the arrangement, since a differently ordered matrix could also pass the
  // sorting and turning checks.
  EXPECT_EQ(Pattern1P[0][0], 27);
  EXPECT_EQ(Pattern1P[7][7], 23);
}

// A grey equal to its threshold prints white; one below prints black.
TEST(ZHHalftone, PixelIsWhiteWhenTheThresholdIsAtMostTheGreyValue) {
  const auto gamma = IdentityGamma();
  for (SHORT orientation : {1, 2}) {
    const BYTE(*matrix)[8] = orientation == 1 ? Pattern1P : Pattern1L;
    for (LONG line = 0; line < 8; ++line) {
      std::vector<uint8_t> at(8), below(8);
      for (int x = 0; x < 8; ++x) {
        at[x] = matrix[line][x];
        // The lowest threshold is 3, so subtracting one cannot wrap round.
        below[x] = static_cast<uint8_t>(matrix[line][x] - 1);
      }
      std::vector<uint8_t> white(1, 0xAA), black(1, 0xAA);
      ZHHalftone(white.data(), at.data(), gamma.data(), 0, line, 8, orientation);
      ZHHalftone(black.data(), below.data(), gamma.data(), 0, line, 8, orientation);
      EXPECT_EQ(white[0], 0xFF) << "orientation " << orientation << " line " << line;
      EXPECT_EQ(black[0], 0x00) << "orientation " << orientation << " line " << line;
    }
  }
}

TEST(ZHHalftone, MatrixRowIsThePageLineModulo8) {
  const auto gamma = IdentityGamma();
  const std::vector<uint8_t> grey(8, 100);
  auto screen = [&](LONG line, SHORT orientation) {
    std::vector<uint8_t> out(1);
    ZHHalftone(out.data(), grey.data(), gamma.data(), 0, line, 8, orientation);
    return out[0];
  };
  auto expected = [](const BYTE row[8]) {
    uint8_t bits = 0;
    // Builds the expected byte independently of the coder, with cell 0 in the top bit and a
    // threshold of exactly 100 counted as white.
    for (int x = 0; x < 8; ++x) bits |= static_cast<uint8_t>((row[x] <= 100) << (7 - x));
    return bits;
  };
  EXPECT_EQ(screen(1, 1), expected(Pattern1P[1]));
  EXPECT_EQ(screen(9, 1), expected(Pattern1P[1]));
  // 1003 = 125 * 8 + 3, so row 3 applies.
  EXPECT_EQ(screen(1003, 1), expected(Pattern1P[3]));
  EXPECT_EQ(screen(3, 2), expected(Pattern1L[3]));
  // If the two rows gave the same bits, the landscape check above could not tell which matrix was
  // used.
  EXPECT_NE(expected(Pattern1P[3]), expected(Pattern1L[3]));
}

TEST(ZHHalftone, UsesTheGammaTable) {
  std::array<uint8_t, 256> gamma{};
  gamma[10] = 255;  // only grey 10 turns white
  const std::vector<uint8_t> grey = {10, 200, 10, 255, 0, 10, 10, 10};
  std::vector<uint8_t> out(1);
  ZHHalftone(out.data(), grey.data(), gamma.data(), 0, 0, 8, 1);
  // Pixels 0, 2, 5, 6 and 7 hold grey 10, giving 1010 0111. The others map to 0, below the lowest
  // threshold, and stay black.
  EXPECT_EQ(out[0], 0xA7);
}

TEST(ZHHalftone, PacksFromTheFirstPixelsByteAndZeroesThePartialLastByte) {
  const auto gamma = IdentityGamma();
  const std::vector<uint8_t> white(40, 255);
  std::vector<uint8_t> out(5, 0xAA);
  // Pixels 16 to 27, the end being exclusive: output starts at byte 16 / 8 = 2, and the last 4
  // pixels fill the high half of byte 3 while its low half becomes zero.
  ZHHalftone(out.data(), white.data(), gamma.data(), 16, 0, 28, 1);
  EXPECT_EQ(Hex(out), "AA AA FF F0 AA");
  std::vector<uint8_t> one(5, 0xAA);
  ZHHalftone(one.data(), white.data(), gamma.data(), 8, 0, 9, 1);
  EXPECT_EQ(Hex(one), "AA 80 AA AA AA");
  std::vector<uint8_t> none(5, 0xAA);
  // An empty range, with start equal to end, writes nothing, not even a zeroed byte.
  ZHHalftone(none.data(), white.data(), gamma.data(), 8, 0, 8, 1);
  EXPECT_EQ(Hex(none), "AA AA AA AA AA");
}

TEST(ZHHalftone, ScreenedMeanGreyFollowsTheInput) {
  // Over the 64 cells of the matrix a flat grey g turns (g + 1) / 4 of them white.
  const auto gamma = IdentityGamma();
  // The values sit at the edges of steps: 3 is the first to turn a cell white, 127 and 128 both
  // give 32, 254 leaves one cell black and 255 none.
  for (int grey : {0, 3, 64, 127, 128, 200, 254, 255}) {
    const std::vector<uint8_t> line(8, static_cast<uint8_t>(grey));
    int whites = 0;
    for (LONG y = 0; y < 8; ++y) {
      std::vector<uint8_t> out(1);
      ZHHalftone(out.data(), line.data(), gamma.data(), 0, y, 8, 1);
      for (uint32_t x = 0; x < 8; ++x) whites += Bit(out, x);
    }
    EXPECT_EQ(whites, (grey + 1) / 4) << grey;
  }
}

}  // namespace zh_halftone_test
}  // namespace
}  // namespace qdtest
