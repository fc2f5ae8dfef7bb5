// Sample pictures of the colour preview built by the tests: 24-bit and 8-bit Windows bitmap
// files (bottom row first, rows padded to 4 bytes) with pixels from a function, and the
// 32-bit target the drawing tests read back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wingdi.h"

namespace qdtest {

using Pixel = std::array<uint8_t, 3>;  // red, green, blue

std::string Bitmap24(int width, int height, const std::function<Pixel(int x, int y)>& pixel);
// tableEntries entries of the palette are written (the rest of it black); biClrUsed as given.
std::string Bitmap8(int width, int height, const std::vector<Pixel>& palette,
                    const std::function<uint8_t(int x, int y)>& index, int tableEntries = 256,
                    uint32_t clrUsed = 0);

// Offsets of header fields in a bitmap file, for tests that spoil one.
inline constexpr size_t BF_SIZE = 2;
inline constexpr size_t BF_OFF_BITS = 10;
inline constexpr size_t BI_SIZE = 14;
inline constexpr size_t BI_WIDTH = 18;
inline constexpr size_t BI_HEIGHT = 22;
inline constexpr size_t BI_PLANES = 26;
inline constexpr size_t BI_BIT_COUNT = 28;
inline constexpr size_t BI_COMPRESSION = 30;
inline constexpr size_t BI_CLR_USED = 46;
void Put32(std::string& file, size_t offset, uint32_t value);
void Put16(std::string& file, size_t offset, uint16_t value);

// A memory context drawing into a top-down 32-bit section of width × height, white.
class Target {
 public:
  Target(int width, int height);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  HDC dc() const { return dc_; }
  Pixel At(int x, int y) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* bits_ = nullptr;
};

}  // namespace qdtest
