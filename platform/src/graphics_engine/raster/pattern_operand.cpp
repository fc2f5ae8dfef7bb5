// A brush turned into pattern pixels of the target's format: a solid colour as it is, a
// pattern brush through its own translation.
#include "../brush_registry.h"
#include "blit.h"
#include "pixel_access.h"

namespace engine {

// Prepares the brush once, so that drawing can take pattern pixels already in the target's format.
// A solid brush needs just one value; a pattern is stored row by row from the top, without
// padding. On false, out may be partly filled.
bool MakePatternOperand(BRUSHOBJ* pbo, const POINTL* origin, ULONG bpp, PatternOperand* out) {
  out->originX = origin != nullptr ? origin->x : 0;
  out->originY = origin != nullptr ? origin->y : 0;
  if (pbo->iSolidColor != BRUSH_REALIZE) {
    out->solid = true;
    // Bits beyond the pixel's width are cut off: at 4 bpp, 0x12 becomes 2.
    out->solidValue = pbo->iSolidColor & PixelBits(bpp);
    return true;
  }
  BrushPattern brush;
  BitmapView pattern;
  if (!PatternOfBrush(pbo, &brush) || !BitmapOf(brush.pattern, &pattern)) return false;
  ColorTranslator translate(brush.xlate);
  out->solid = false;
  out->width = pattern.width;
  out->height = pattern.height;
  out->pixels.resize(static_cast<size_t>(pattern.width) * static_cast<size_t>(pattern.height));
  size_t i = 0;
  for (LONG y = 0; y < pattern.height; ++y) {
    for (LONG x = 0; x < pattern.width; ++x) {
      out->pixels[i++] = translate(ReadPixel(pattern.Row(y), x, pattern.bpp)) & PixelBits(bpp);
    }
  }
  // Pixels of whole bytes also get a packed copy, written as if the pattern were one long row:
  // pixel p starts at byte p * (bpp / 8).
  if (bpp >= 8) {
    out->bytes.resize(out->pixels.size() * (bpp / 8));
    for (size_t p = 0; p < out->pixels.size(); ++p) {
      WritePixel(out->bytes.data(), static_cast<LONG>(p), bpp, out->pixels[p]);
    }
  }
  BitmapView mask;
  if (brush.mask != nullptr && BitmapOf(brush.mask, &mask)) {
    // One byte a pixel, 0 or 1, in the same order as pixels.
    out->mask.resize(out->pixels.size());
    i = 0;
    for (LONG y = 0; y < pattern.height; ++y) {
      for (LONG x = 0; x < pattern.width; ++x) {
        out->mask[i++] = static_cast<BYTE>(ReadPixel(mask.Row(y), x, 1));
      }
    }
  }
  return true;
}

}  // namespace engine
