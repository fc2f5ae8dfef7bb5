/*
 * Serialises a picture into the bytes of an uncompressed Windows bitmap, appending each part to
 * one growing vector. Both encoders write the headers first, then the pixel rows from the last y
 * up to 0. The two paths share Stride, so the sizes promised in the header match the rows that
 * follow.
 */
#include "bmp_file.h"

#include <stdexcept>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteEntries = 256;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dpi

// Low byte first, the byte order of bitmap files whatever the host's own order is.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rounds up to a multiple of 4: a 24-bit row of 5 pixels has 15 bytes, and (15 + 3) / 4 * 4 gives
// 16.
uint32_t Stride(int width, int bytesPerPixel) {
  return (static_cast<uint32_t>(width) * bytesPerPixel + 3) / 4 * 4;
}

// The colours argument is the number of table entries the caller writes next; the pixel offset
// depends on it: 54 with no table, 54 + 4 * 256 = 1078 with a full one.
void PutHeaders(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t colours) {
  const uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
  const uint32_t imageSize = Stride(width, bits / 8) * static_cast<uint32_t>(height);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageSize);
  Put32(out, 0);  // two reserved words
  Put32(out, offBits);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: bottom row first
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
  Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
  Put32(out, colours);
  Put32(out, 0);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Canvas& picture) {
  std::vector<uint8_t> out;
  PutHeaders(out, picture.width(), picture.height(), 24, 0);
  const uint32_t stride = Stride(picture.width(), 3);
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb8 p = picture.At(x, y);
      out.insert(out.end(), {p.b, p.g, p.r});
    }
    // Adds the 0 to 3 zero bytes that bring the row up to the stride.
    out.resize(out.size() + stride - 3 * static_cast<uint32_t>(picture.width()), 0);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp8(const IndexedPicture& picture) {
  if (picture.palette.empty() || picture.palette.size() > kPaletteEntries ||
      picture.indices.size() != static_cast<size_t>(picture.width) * picture.height) {
    throw std::invalid_argument("an 8-bit picture needs 1 to 256 colours and an index per pixel");
  }
  std::vector<uint8_t> out;
  PutHeaders(out, picture.width, picture.height, 8, kPaletteEntries);
  for (uint32_t i = 0; i < kPaletteEntries; ++i) {
    // A shorter palette is filled up with black, because the header has already announced 256
    // entries.
    const Rgb8 c = i < picture.palette.size() ? picture.palette[i] : Rgb8{0, 0, 0};
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  const uint32_t stride = Stride(picture.width, 1);
  for (int y = picture.height - 1; y >= 0; --y) {
    const auto row = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
    out.insert(out.end(), row, row + picture.width);
    out.resize(out.size() + stride - static_cast<uint32_t>(picture.width), 0);
  }
  return out;
}
