// The opaque rectangle and the extra rectangles of text: filled rows of a plain copy of the
// brush, each rectangle's rows painted once and copied.
#include <cstring>

#include "operand_pixels.h"
#include "raster_ops.h"
#include "text_out.h"

namespace {

// Paints the rectangle (inside the destination) with the brush: a solid colour's first row
// pixel by pixel, then copied to the rest; a pattern's first rows (as many as the brush is
// high) pixel by pixel, the rows after them copied from one brush height above.
void FillTextRectangle(const SurfaceStruct* destination, const SurfaceStruct* brush, const RECTL& r,
                       bool pattern) {
  Rop2Routine copy = nullptr;
  if (brush == nullptr || !GetCopyPenFunc(&copy, destination->format->bitsPerPixel)) return;
  const ULONG bytes = OperandPixelBytes(destination);
  const ULONG step = OperandChannelStep(destination);
  const ULONG brushStep = OperandChannelStep(brush);
  const size_t offset = static_cast<size_t>(r.left) * bytes;
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
  const LONG painted = pattern ? std::min<LONG>(brush->height, r.bottom - r.top) : 1;
  for (LONG y = r.top; y < r.top + painted; ++y) {
    BYTE* pixel = OperandRow(destination, y) + offset;
    for (LONG x = r.left; x < r.right; ++x, pixel += bytes) {
      copy(pixel, step, pattern ? BrushPixel(brush, x, y) : brush->scan0, brushStep);
    }
  }
  for (LONG y = r.top + painted; y < r.bottom; ++y) {
    std::memcpy(OperandRow(destination, y) + offset, OperandRow(destination, y - painted) + offset,
                rowBytes);
  }
}

void DrawOpaque(const SurfaceStruct* destination, const SurfaceStruct* brush, const TextInfo* text,
                const RECTL* area, bool pattern) {
  if (text->opaque == nullptr) return;
  FillTextRectangle(destination, brush, *area, pattern);
}

void DrawExtra(const SurfaceStruct* destination, const SurfaceStruct* brush, const TextInfo* text,
               const RECTL* area, bool pattern) {
  if (text->extra == nullptr) return;
  for (const RECTL* e = text->extra; e->left != 0 || e->top != 0 || e->right != 0 || e->bottom != 0;
       ++e) {
    RECTL r = *e;
    CorrectMinRect(&r, area);
    CorrectZeroRect(&r);
    if (r.left < r.right && r.top < r.bottom) FillTextRectangle(destination, brush, r, pattern);
  }
}

}  // namespace

void DrawSolidOpaque(const SurfaceStruct* destination, const SurfaceStruct* brush,
                     const TextInfo* text, ULONG, const RECTL* area) {
  DrawOpaque(destination, brush, text, area, false);
}

void DrawPatternOpaque(const SurfaceStruct* destination, const SurfaceStruct* brush,
                       const TextInfo* text, ULONG, const RECTL* area) {
  DrawOpaque(destination, brush, text, area, true);
}

void DrawSolidExtra(const SurfaceStruct* destination, const SurfaceStruct* brush,
                    const TextInfo* text, ULONG, const RECTL* area) {
  DrawExtra(destination, brush, text, area, false);
}

void DrawPatternExtra(const SurfaceStruct* destination, const SurfaceStruct* brush,
                      const TextInfo* text, ULONG, const RECTL* area) {
  DrawExtra(destination, brush, text, area, true);
}
