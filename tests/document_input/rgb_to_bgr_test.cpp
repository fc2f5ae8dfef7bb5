#include "rgb_to_bgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace docinput {
namespace {

// Rows of random pixels with a few bytes of slack after each row that must stay as they are.
std::vector<uint8_t> RandomRows(int32_t rows, ptrdiff_t stride, uint32_t seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stride) * static_cast<size_t>(rows));
  std::mt19937 random(seed);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(RgbToBgr, MatchesThePlainLoopInPlaceAndIntoOtherRows) {
  // Widths below, at and around the sixteen pixels of a step, and an A4 row at 600 dpi.
  for (const int32_t width : {0, 1, 5, 15, 16, 17, 31, 32, 33, 47, 48, 49, 4961}) {
    SCOPED_TRACE(width);
    const int32_t rows = 3;
    const ptrdiff_t stride = 3 * width + 7;
    const std::vector<uint8_t> rgb = RandomRows(rows, stride, static_cast<uint32_t>(width));
    std::vector<uint8_t> expected = rgb;
    RgbRowsToBgrGeneric(rgb.data(), stride, width, rows, expected.data(), stride);
    for (int32_t x = 0; x < width; ++x) {
      ASSERT_EQ(expected[3 * x], rgb[3 * x + 2]);
      ASSERT_EQ(expected[3 * x + 2], rgb[3 * x]);
    }

    std::vector<uint8_t> inPlace = rgb;
    RgbRowsToBgr(inPlace.data(), stride, width, rows, inPlace.data(), stride);
    EXPECT_EQ(inPlace, expected);

    std::vector<uint8_t> other = rgb;  // the slack keeps the input's bytes
    RgbRowsToBgr(rgb.data(), stride, width, rows, other.data(), stride);
    EXPECT_EQ(other, expected);
  }
}

}  // namespace
}  // namespace docinput
