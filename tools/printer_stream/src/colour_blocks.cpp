#include "printer_stream/colour_blocks.h"

#include <cstring>

namespace printer_stream {
namespace {

inline void PutColour(uint8_t* pixel, const uint8_t* colour) {
  pixel[0] = colour[0];
  pixel[1] = colour[1];
  pixel[2] = colour[2];
}

// Pixels whose 2-bit colour indices are packed four to a byte, most significant pair first.
void DecodeIndexedPixels(const uint8_t* colours, const uint8_t* map, int pixels, uint8_t* rgb) {
  for (int n = 0; n < pixels; ++n) {
    // Pixel 5 reads map byte 1 and shifts by 6 - 2 * 1 = 4, which leaves bits 5 and 4.
    int index = (map[n >> 2] >> (6 - 2 * (n & 3))) & 3;
    PutColour(rgb + 3 * n, colours + 3 * index);
  }
}

// One line of a block, kPixels pixels whose colour indices of kBits bits each lie in the
// low bits of `map`, leftmost pixel most significant, into `rgb`. A block of one colour
// (white, mostly) is filled as such.
template <int kPixels, int kBits, int kColours>
inline void PutBlockLine(const uint8_t* colours, unsigned map, uint8_t* rgb) {
  if (std::memcmp(colours, colours + 3, 3 * (kColours - 1)) == 0) {
    if (colours[0] == 0xFF && colours[1] == 0xFF && colours[2] == 0xFF) {
      std::memset(rgb, 0xFF, 3 * kPixels);
    } else {
      for (int c = 0; c < kPixels; ++c) PutColour(rgb + 3 * c, colours);
    }
    return;
  }
  // Four bytes a pixel, the fourth overwritten by the next pixel (and read from the block's
  // next colour or map byte); three for the last one.
  constexpr unsigned kMask = (1u << kBits) - 1;
  for (int c = 0; c < kPixels - 1; ++c) {
    std::memcpy(rgb + 3 * c, colours + 3 * ((map >> (kBits * (kPixels - 1 - c))) & kMask), 4);
  }
  PutColour(rgb + 3 * (kPixels - 1), colours + 3 * (map & kMask));
}

}  // namespace

void DecodeTwoColour4x4(const uint8_t* block, uint8_t rgb[16 * 3]) {
  for (int n = 0; n < 16; ++n) {
    bool second = (block[6 + (n >> 3)] >> (7 - (n & 7))) & 1;
    PutColour(rgb + 3 * n, block + (second ? 3 : 0));
  }
}

void DecodeFourColour4x4(const uint8_t* block, uint8_t rgb[16 * 3]) {
  DecodeIndexedPixels(block, block + 12, 16, rgb);
}

void DecodeFourColour8x8(const uint8_t* block, uint8_t rgb[64 * 3]) {
  DecodeIndexedPixels(block, block + 12, 64, rgb);
}

void PaintColourBlockRow(BlockFormat format, const uint8_t* row, size_t width,
                         uint8_t* const* lines, bool linesWhite) {
  const BlockGeometry g = GeometryOf(format);
  const size_t size = static_cast<size_t>(g.size);
  const size_t bytes = static_cast<size_t>(g.bytes);
  static constexpr uint8_t kWhiteBlock[28] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t pixels[64 * 3];
  for (size_t x = 0; x < width; x += size, row += g.bytes) {
    if (linesWhite && std::memcmp(row, kWhiteBlock, bytes) == 0) continue;
    switch (format) {
      case BlockFormat::TwoColour4x4: DecodeTwoColour4x4(row, pixels); break;
      case BlockFormat::FourColour4x4: DecodeFourColour4x4(row, pixels); break;
      case BlockFormat::FourColour8x8: DecodeFourColour8x8(row, pixels); break;
      case BlockFormat::Black8x8: return;
    }
    for (size_t r = 0; r < size; ++r)
      std::memcpy(lines[r] + 3 * x, pixels + 3 * size * r, 3 * size);
  }
}

void DecodeColourLine(BlockFormat format, const uint8_t* row, size_t width, int line,
                      uint8_t* rgb) {
  const size_t r = static_cast<size_t>(line);
  switch (format) {
    case BlockFormat::TwoColour4x4:
      for (size_t x = 0; x < width; x += 4, row += 8, rgb += 12) {
        // Line r is the four bits from bit 7 - 4 (r mod 2) down of map byte 6 + r / 2.
        PutBlockLine<4, 1, 2>(row, row[6 + r / 2] >> (4 - 4 * (r & 1)), rgb);
      }
      return;
    case BlockFormat::FourColour4x4:
      for (size_t x = 0; x < width; x += 4, row += 16, rgb += 12)
        PutBlockLine<4, 2, 4>(row, row[12 + r], rgb);
      return;
    case BlockFormat::FourColour8x8:
      for (size_t x = 0; x < width; x += 8, row += 28, rgb += 24) {
        PutBlockLine<8, 2, 4>(row, unsigned{row[12 + 2 * r]} << 8 | row[13 + 2 * r], rgb);
      }
      return;
    case BlockFormat::Black8x8: return;
  }
}

}  // namespace printer_stream
