// Where text may draw: the render area of a clip rectangle and the rectangles of glyphs.
#include <algorithm>

#include "geometry.h"
#include "text_out.h"

void CorrectMinRect(RECTL* rectangle, const RECTL* limit) {
  *rectangle = IntersectRect(*rectangle, *limit);
}

void CorrectZeroRect(RECTL* rectangle) {
  rectangle->left = std::max(rectangle->left, LONG{0});
  rectangle->top = std::max(rectangle->top, LONG{0});
  rectangle->right = std::max(rectangle->right, LONG{0});
  rectangle->bottom = std::max(rectangle->bottom, LONG{0});
}

// area is written even when the result is 0. Raising to 0 can empty it, as a span from -5 to -1
// becomes 0 to 0, so the emptiness test has to stay last.
ULONG QueryRenderArea(const SurfaceStruct* destination, const TextInfo* text, const RECTL* clip,
                      RECTL* area) {
  *area = destination->rect;
  if (text->opaque != nullptr) CorrectMinRect(area, text->opaque);
  CorrectMinRect(area, clip);
  CorrectZeroRect(area);
  return area->left < area->right && area->top < area->bottom ? 1 : 0;
}

// out is left unset when the result is false, so callers must test it before using the rectangle.
bool QueryGlyphArea(RECTL* out, const GLYPHPOS* glyph) {
  if (glyph->pgdf == nullptr || glyph->pgdf->pgb == nullptr) return false;
  const GLYPHBITS* bits = glyph->pgdf->pgb;
  if (bits->sizlBitmap.cx <= 0 || bits->sizlBitmap.cy <= 0) return false;
  // Position and origin are added in 64 bits, since their sum can exceed a LONG.
  int64_t left = int64_t{glyph->ptl.x} + bits->ptlOrigin.x;
  int64_t top = int64_t{glyph->ptl.y} + bits->ptlOrigin.y;
  *out =
      RECTL{SaturateToLong(left), SaturateToLong(top), SaturateToLong(left + bits->sizlBitmap.cx),
            SaturateToLong(top + bits->sizlBitmap.cy)};
  return true;
}

// Right and bottom edges are exclusive: a glyph starting at 10 does not meet an area ending at 10.
ULONG QueryBoundBox(RECTL* out, const RECTL* area, const RECTL* glyph) {
  *out = IntersectRect(*area, *glyph);
  return out->left < out->right && out->top < out->bottom ? 1 : 0;
}
