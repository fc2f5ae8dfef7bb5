/*
 * Builds bitmap files in memory, byte by byte, and provides a drawing surface whose pixels can be
 * read back. Headers makes a zeroed block up to the pixel data and fills in the fields; Bitmap24
 * and Bitmap8 then append the rows, bottom row first. Pixel functions and Target::At both count y
 * from the top, so a picture drawn at its own size can be compared at the same coordinates.
 */
#include "sample_bitmap_files.h"

#include <cstring>

namespace qdtest {

namespace {

std::string Headers(int width, int height, int bits, int tableEntries, uint32_t clrUsed) {
  // Rounds a row up to a multiple of 4 bytes: width 7 at 24 bits is 21 bytes, stored as 24; at 8
  // bits it is 7, stored as 8.
  const uint32_t stride = (static_cast<uint32_t>(width) * bits / 8 + 3) / 4 * 4;
  // The file header has 14 bytes and the information header 40; each colour table entry adds 4.
  // With 256 entries the pixels start at 1078.
  const uint32_t offBits = 54 + 4 * static_cast<uint32_t>(tableEntries);
  std::string file(offBits, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, BF_SIZE, offBits + stride * static_cast<uint32_t>(height));
  Put32(file, BF_OFF_BITS, offBits);
  Put32(file, BI_SIZE, 40);
  Put32(file, BI_WIDTH, static_cast<uint32_t>(width));
  Put32(file, BI_HEIGHT, static_cast<uint32_t>(height));
  Put16(file, BI_PLANES, 1);
  Put16(file, BI_BIT_COUNT, static_cast<uint16_t>(bits));
  Put32(file, BI_CLR_USED, clrUsed);
  return file;
}

}  // namespace

void Put32(std::string& file, size_t offset, uint32_t value) {
  // Lowest byte first, whatever the host's byte order: 1078 (0x436) becomes 36 04 00 00.
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<char>(value >> (8 * i));
}

void Put16(std::string& file, size_t offset, uint16_t value) {
  file[offset] = static_cast<char>(value);
  file[offset + 1] = static_cast<char>(value >> 8);
}

std::string Bitmap24(int width, int height, const std::function<Pixel(int x, int y)>& pixel) {
  std::string file = Headers(width, height, 24, 0, 0);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const Pixel p = pixel(x, y);
      // Bitmap files store blue, green, red, the reverse of Pixel.
      row[3 * x] = static_cast<char>(p[2]);
      row[3 * x + 1] = static_cast<char>(p[1]);
      row[3 * x + 2] = static_cast<char>(p[0]);
    }
    file += row;
  }
  return file;
}

std::string Bitmap8(int width, int height, const std::vector<Pixel>& palette,
                    const std::function<uint8_t(int x, int y)>& index, int tableEntries,
                    uint32_t clrUsed) {
  std::string file = Headers(width, height, 8, tableEntries, clrUsed);
  // Stops at the shorter of table and palette. Entries without a palette colour stay zero, as does
  // the fourth byte of each entry.
  for (int i = 0; i < tableEntries && static_cast<size_t>(i) < palette.size(); ++i) {
    file[54 + 4 * i] = static_cast<char>(palette[i][2]);
    file[54 + 4 * i + 1] = static_cast<char>(palette[i][1]);
    file[54 + 4 * i + 2] = static_cast<char>(palette[i][0]);
  }
  const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) row[x] = static_cast<char>(index(x, y));
    file += row;
  }
  return file;
}

Target::Target(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the section top-down, so row y starts at y * width in bits_.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_ = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint32_t*>(bits);
  if (bits_ != nullptr) {
    for (int i = 0; i < width * height; ++i) bits_[i] = 0xFFFFFF;
  }
  // The old bitmap is kept because ours must be selected out of the context before it can be
  // deleted.
  previous_ = SelectObject(dc_, bitmap_);
}

Target::~Target() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

Pixel Target::At(int x, int y) const {
  // Each pixel is 0x00RRGGBB, and 32-bit rows need no padding.
  const uint32_t v = bits_[static_cast<size_t>(y) * width_ + x];
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

}  // namespace qdtest
