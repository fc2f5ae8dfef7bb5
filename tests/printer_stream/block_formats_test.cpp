/*
 * Feeds hand-built block bytes to the colour and black block decoders and to the page planes, and
 * compares the pixels that come out with worked values. Single-block tests fix which map bit or
 * bit pair belongs to which pixel: high bits first, left to right, top row first. Row tests then
 * fix the order of blocks across the page and the layering of black over colour. Tests that use
 * the planes paint first and compose afterwards, one line at a time, into a buffer of three bytes
 * per pixel.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "printer_stream/black_blocks.h"
#include "printer_stream/colour_blocks.h"
#include "printer_stream/page_planes.h"
#include "stream_builder.h"

namespace {
namespace block_formats_test {

using decodertest::Bytes;
using namespace printer_stream;

using Rgb = std::array<int, 3>;

// Widening the bytes to int makes a failed comparison print numbers instead of characters.
Rgb PixelOf(const uint8_t* rgb, int n) { return {rgb[3 * n], rgb[3 * n + 1], rgb[3 * n + 2]}; }

// The pointer borrows the string's storage, so callers pass a named string that outlives the
// decode, not a temporary.
const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

struct TwoColourCase {
  int byte6, byte7;
  std::set<int> second;  // pixels (4 x row + column) that show colour 2
};

// One map bit per pixel, 1 meaning colour 2. Byte 6 covers rows 0 and 1, byte 7 rows 2 and 3. In
// the case 0x01, 0x80 the lowest bit of byte 6 is pixel 7 and the highest bit of byte 7 is pixel
// 8, so the run crosses the byte boundary.
TEST(ColourBlocks, TwoColourMapPicksColourTwoPerPixel) {
  const TwoColourCase cases[] = {
      {0x00, 0x00, {}},
      {0x80, 0x00, {0}},
      {0x00, 0x01, {15}},
      {0x01, 0x80, {7, 8}},
      {0xF0, 0x0F, {0, 1, 2, 3, 12, 13, 14, 15}},
      {0x88, 0x88, {0, 4, 8, 12}},
      {0xFF, 0xFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const TwoColourCase& c : cases) {
    std::string block = Bytes({10, 20, 30, 200, 100, 50, c.byte6, c.byte7});
    uint8_t rgb[16 * 3];
    DecodeTwoColour4x4(U(block), rgb);
    for (int n = 0; n < 16; ++n) {
      Rgb expected = c.second.count(n) ? Rgb{200, 100, 50} : Rgb{10, 20, 30};
      EXPECT_EQ(PixelOf(rgb, n), expected) << "map " << c.byte6 << "," << c.byte7 << " pixel " << n;
    }
  }
}

// The same four colours twice, as the 12 bytes that open a block and as values to look up by
// index. A change to one must be made in the other.
const std::string kFourColours = Bytes({255, 255, 255, 0, 128, 255, 90, 0, 30, 0, 0, 0});
const Rgb kColour[4] = {{255, 255, 255}, {0, 128, 255}, {90, 0, 30}, {0, 0, 0}};

struct FourColourCase {
  std::array<int, 4> map;  // bytes 12-15
  std::array<int, 16> index;
};

// Each map byte is one row, its top two bits the leftmost pixel. 0x1B is 00 01 10 11 and gives 0,
// 1, 2, 3; 0xE4 is 11 10 01 00 and gives 3, 2, 1, 0.
TEST(ColourBlocks, FourColour4x4MapHoldsTwoBitsPerPixelTopFirst) {
  const FourColourCase cases[] = {
      {{0x1B, 0x00, 0x00, 0x00}, {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{0x00, 0x00, 0x00, 0xE4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1, 0}},
      {{0xC0, 0x30, 0x0C, 0x03}, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3}},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
  };
  for (const FourColourCase& c : cases) {
    std::string block = kFourColours + Bytes({c.map[0], c.map[1], c.map[2], c.map[3]});
    uint8_t rgb[16 * 3];
    DecodeFourColour4x4(U(block), rgb);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(PixelOf(rgb, n), kColour[c.index[n]]) << "pixel " << n;
  }
}

TEST(ColourBlocks, FourColour8x8HasFourMapsOfTwoRowsEach) {
  // Pixel n takes index n mod 4 where every map byte is 0x1B.
  std::string cycling = kFourColours + std::string(16, '\x1B');
  uint8_t rgb[64 * 3];
  DecodeFourColour8x8(U(cycling), rgb);
  for (int n = 0; n < 64; ++n) EXPECT_EQ(PixelOf(rgb, n), kColour[n % 4]) << "pixel " << n;

  // Only pixel 17 (row 2, column 1: the second pixel of the second map) takes index 2, and
  // only pixel 63 index 1.
  std::string single = kFourColours + std::string(16, '\0');
  // Pixel n lies in byte 12 + n / 4, so pixel 17 is in byte 16 as the second pair from the top:
  // 0x20 is 00 10 00 00, index 2. Pixel 63 is the lowest pair of byte 27.
  single[16] = static_cast<char>(0x20);
  single[27] = static_cast<char>(0x01);
  DecodeFourColour8x8(U(single), rgb);
  for (int n = 0; n < 64; ++n) {
    int expected = n == 17 ? 2 : n == 63 ? 1 : 0;
    EXPECT_EQ(PixelOf(rgb, n), kColour[expected]) << "pixel " << n;
  }
}

TEST(ColourBlocks, WhiteAndBlackBlocksOfEveryFormat) {
  for (BlockFormat f :
       {BlockFormat::TwoColour4x4, BlockFormat::FourColour4x4, BlockFormat::FourColour8x8}) {
    const BlockGeometry g = GeometryOf(f);
    for (int fill : {0xFF, 0x00}) {
      // Filling colours and map with the same byte makes the result independent of the index:
      // every colour a map could pick is white for 0xFF and black for 0x00.
      std::string row(BlockRowBytes(f, 32), static_cast<char>(fill));
      PagePlanes planes(32, 8);
      planes.PaintBlockRows(f, 0, U(row), 1);
      std::vector<uint8_t> line(32 * 3);
      for (int y = 0; y < g.size; ++y) {
        planes.ComposeLine(y, line.data());
        EXPECT_EQ(line, std::vector<uint8_t>(32 * 3, static_cast<uint8_t>(fill)))
            << g.name << " line " << y;
      }
    }
  }
}

TEST(ColourBlocks, BlocksOfARowGoLeftToRight) {
  // Two-colour blocks across 32 pixels: block k has colour 1 = (k, 2k, 3k), map 0.
  std::string row;
  for (int k = 0; k < 8; ++k) row += Bytes({k, 2 * k, 3 * k, 0, 0, 0, 0, 0});
  PagePlanes planes(32, 4);
  planes.PaintBlockRows(BlockFormat::TwoColour4x4, 0, U(row), 1);
  std::vector<uint8_t> line(32 * 3);
  for (int y = 0; y < 4; ++y) {
    planes.ComposeLine(y, line.data());
    for (int x = 0; x < 32; ++x) {
      int k = x / 4;
      EXPECT_EQ(PixelOf(line.data(), x), (Rgb{k, 2 * k, 3 * k})) << x << "," << y;
    }
  }
}

TEST(BlackBlocks, EachBlockIsAByteColumnTopLineFirst) {
  std::string row = Bytes({0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01,    // a diagonal
                           0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});  // stripes
  // Zeroed first, so that bits expected to be clear don't depend on what the painter leaves
  // untouched.
  std::array<std::array<uint8_t, 2>, 8> lines{};
  uint8_t* pointers[8];
  for (int i = 0; i < 8; ++i) pointers[i] = lines[i].data();
  PaintBlackBlockRow(U(row), 16, pointers);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(lines[y][0], 0x80 >> y) << "line " << y;
    EXPECT_EQ(lines[y][1], y % 2 == 0 ? 0xFF : 0x00) << "line " << y;
  }
}

TEST(PagePlanes, BlackIsPrintedOverColour) {
  PagePlanes planes(32, 8);
  std::string colour(BlockRowBytes(BlockFormat::FourColour8x8, 32), '\0');
  // A block is 28 bytes, 12 of colours and 16 of map, so this step lands on the red byte of colour
  // 0 in each of the four blocks.
  for (size_t b = 0; b < colour.size(); b += 28) {
    colour[b] = static_cast<char>(200);  // colour 0 = (200, 0, 0), map all 0
  }
  planes.PaintBlockRows(BlockFormat::FourColour8x8, 0, U(colour), 1);
  std::string black(32, '\0');
  black[8 + 3] = static_cast<char>(0x81);  // line 3 of byte column 1: pixels 8 and 15
  planes.PaintBlockRows(BlockFormat::Black8x8, 0, U(black), 1);
  std::vector<uint8_t> line(32 * 3);
  planes.ComposeLine(3, line.data());
  for (int x = 0; x < 32; ++x) {
    Rgb expected = (x == 8 || x == 15) ? Rgb{0, 0, 0} : Rgb{200, 0, 0};
    EXPECT_EQ(PixelOf(line.data(), x), expected) << "x " << x;
  }
  planes.ComposeLine(4, line.data());
  EXPECT_EQ(PixelOf(line.data(), 8), (Rgb{200, 0, 0}));
}

}  // namespace block_formats_test
}  // namespace
