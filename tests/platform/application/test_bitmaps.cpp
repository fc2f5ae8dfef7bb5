/*
 * Builds uncompressed bitmaps in memory from a function of x and y, plus palettes to go with them.
 * The constructor sizes a zeroed buffer, packs each value the function returns at the wanted
 * depth, and then describes the buffer in dib. The function sees y counted from the top in either
 * row order; only the place in memory differs.
 */
#include "test_bitmaps.h"

namespace qdtest {

TestDib::TestDib(LONG width, LONG height, ULONG bpp, bool topDown,
                 const std::function<ULONG(LONG, LONG)>& pixel,
                 std::vector<platform::Rgb> palette) {
  // Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 30 bytes, stored in 32.
  const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  bytes.assign(stride * static_cast<size_t>(height), 0);
  for (LONG y = 0; y < height; ++y) {
    // Bottom-up storage puts picture row 0 last, so with height 3 it lands in memory row 2.
    BYTE* row = bytes.data() + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (LONG x = 0; x < width; ++x) {
      const ULONG v = pixel(x, y);
      switch (bpp) {
        case 1:
          if (v & 1) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
          break;
        // Two pixels share a byte, the even x in the high half; OR works because the buffer starts
        // at zero.
        case 4: row[x / 2] |= static_cast<BYTE>((v & 0x0F) << (x % 2 == 0 ? 4 : 0)); break;
        case 8: row[x] = static_cast<BYTE>(v); break;
        case 16:
          row[2 * x] = static_cast<BYTE>(v);
          row[2 * x + 1] = static_cast<BYTE>(v >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<BYTE>(v);  // blue
          row[3 * x + 1] = static_cast<BYTE>(v >> 8);
          row[3 * x + 2] = static_cast<BYTE>(v >> 16);
          break;
        default:
          row[4 * x] = static_cast<BYTE>(v);
          row[4 * x + 1] = static_cast<BYTE>(v >> 8);
          row[4 * x + 2] = static_cast<BYTE>(v >> 16);
          row[4 * x + 3] = 0x5A;  // not part of the colour
          break;
      }
    }
  }
  dib.width = width;
  dib.height = height;
  dib.bitsPerPixel = bpp;
  dib.topDown = topDown;
  dib.palette = std::move(palette);
  // Set last, when bytes has its final size and content.
  dib.bits = bytes;
}

// The odd multipliers share no factor with 256, so the first 256 entries are all different and the
// sequence repeats after that. Entry 3, for example, is 35, 159, 162.
std::vector<platform::Rgb> SpreadPalette(size_t n) {
  std::vector<platform::Rgb> p;
  for (size_t i = 0; i < n; ++i) {
    p.push_back({static_cast<BYTE>(i * 97 % 256), static_cast<BYTE>(i * 53 % 256),
                 static_cast<BYTE>(255 - i * 31 % 256)});
  }
  return p;
}

}  // namespace qdtest
