// Device-independent bitmaps for the tests, built pixel by pixel, and a few ready-made ones.
#pragma once

#include <functional>
#include <vector>

#include "platform/drawing_api.h"

namespace qdtest {

// A bitmap with its own bytes: the value of each pixel (palette index, 16-bit word, or
// 0xRRGGBB for 24 and 32 bits) from the function, rows stored bottom-up unless topDown.
struct TestDib {
  TestDib(LONG width, LONG height, ULONG bpp, bool topDown,
          const std::function<ULONG(LONG x, LONG y)>& pixel,
          std::vector<platform::Rgb> palette = {});
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;
  platform::DeviceIndependentBitmap dib;  // its bits are the bytes below
  std::vector<BYTE> bytes;
};

// A palette of n colours spread over the colour cube.
std::vector<platform::Rgb> SpreadPalette(size_t n);

}  // namespace qdtest
