/*
 * Writes one pixel value wherever a glyph's 1 bpp image has a set bit, cutting the glyph's box
 * against each stored rectangle in turn; pixels under clear bits stay untouched.
 */
#include "solid_glyphs.h"

#include <algorithm>
#include <cstdint>

#include "pixel_access.h"

namespace engine {

void SolidGlyphs::Draw(const GLYPHPOS& glyph) const {
  if (glyph.pgdf == nullptr || glyph.pgdf->pgb == nullptr) return;
  const GLYPHBITS* gb = glyph.pgdf->pgb;
  const LONG width = gb->sizlBitmap.cx;
  const LONG height = gb->sizlBitmap.cy;
  if (width <= 0 || height <= 0) return;
  // Summed in 64 bits so that the sums cannot wrap; the loops then stay inside a rectangle, which
  // makes the casts back to LONG lossless.
  const int64_t left = int64_t{glyph.ptl.x} + gb->ptlOrigin.x;
  const int64_t top = int64_t{glyph.ptl.y} + gb->ptlOrigin.y;
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  for (const RECTL& r : rects_) {
    const int64_t x0 = std::max<int64_t>(r.left, left);
    const int64_t x1 = std::min<int64_t>(r.right, left + width);
    const int64_t y0 = std::max<int64_t>(r.top, top);
    const int64_t y1 = std::min<int64_t>(r.bottom, top + height);
    for (int64_t y = y0; y < y1; ++y) {
      const BYTE* bits = gb->aj + static_cast<size_t>(y - top) * rowBytes;
      BYTE* row = target_.Row(static_cast<LONG>(y));
      for (int64_t x = x0; x < x1; ++x) {
        const int64_t u = x - left;
        // The leftmost pixel is the high bit: u = 10 tests mask 0x20 of bits[1].
        if ((bits[u >> 3] & (0x80 >> (u & 7))) != 0)
          WritePixel(row, static_cast<LONG>(x), target_.bpp, value_);
      }
    }
  }
}

}  // namespace engine
