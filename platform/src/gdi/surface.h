// Pixel memory of a bitmap or a window: 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel, rows
// padded to 4 bytes, stored top row first or bottom row first. A raw pixel value is the
// colour-table index (up to 8 bits), the 5-5-5 word, or 0xRRGGBB.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/wingdi.h"

namespace platform::gdi {

struct Surface {
  int width = 0;
  int height = 0;
  int bpp = 32;
  int stride = 0;
  bool topDown = true;
  bool monoDevice = false;       // a monochrome DDB: black 0, white 1, no colour table of its own
  uint8_t* bits = nullptr;       // owned storage or memory of a caller (a DIB view)
  std::vector<uint8_t> storage;  // empty for a view
  std::vector<RGBQUAD> colors;   // colour table for bpp <= 8

  static int StrideOf(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
  // A zero-filled surface; nullptr when the size is out of bounds.
  static std::shared_ptr<Surface> Create(int width, int height, int bpp, bool topDown);
  // A view of DIB memory owned by the caller; the header has been validated.
  static Surface View(const BITMAPINFOHEADER& header, const void* bits,
                      std::vector<RGBQUAD> colors);

  uint8_t* Row(int y) const {
    return bits + static_cast<ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
  }
  uint32_t Get(int x, int y) const;
  void Set(int x, int y, uint32_t raw);
  COLORREF ColorOf(uint32_t raw) const;
  uint32_t RawOf(COLORREF color) const;  // nearest colour-table entry for bpp <= 8
  uint32_t Mask() const { return bpp >= 24 ? 0xFFFFFFu : (1u << bpp) - 1; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

inline bool SameColors(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(RGBQUAD)) == 0);
}

// The colour table of a default monochrome bitmap.
std::vector<RGBQUAD> MonochromeColors();

}  // namespace platform::gdi
