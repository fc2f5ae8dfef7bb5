// The four fill routines: over the rectangle row by row, left to right, each destination
// pixel combined with the brush pixel by the foreground (or, where the mask bit is 0, the
// background) binary raster operation.
#include <cstring>

#include "fill.h"

namespace {

// Each routine draws one rectangle from the working record. The solid routine feeds one brush
// pixel to the foreground operation throughout, and the special routine does so for a single row,
// then copies it down. The two pattern routines share a template that walks the brush from the
// phase in the record, so the phase must be set for that rectangle beforehand.
inline BYTE* DestinationPixel(const FillInfo* f, LONG x, LONG y) {
  // The stride keeps its sign: with -300, row 2 starts 600 bytes before the base.
  return f->destinationBase + static_cast<ptrdiff_t>(y) * f->destinationStride +
         static_cast<ptrdiff_t>(x) * f->destinationPixelSize;
}

// One step along the brush, wrapping at its size.
inline LONG Next(LONG phase, LONG size) { return phase + 1 == size ? 0 : phase + 1; }

template <bool Masked>
void PaintPattern(const FillInfo* f, const RECTL* r) {
  // The phase must start inside the brush, since Next wraps only on reaching the size: at height
  // 8, row 7 is followed by 0, but 8 would run on past the image.
  LONG row = f->phaseY;
  for (LONG y = r->top; y < r->bottom; ++y, row = Next(row, f->brushHeight)) {
    BYTE* pixel = DestinationPixel(f, r->left, y);
    const BYTE* brushRow = f->brushBase + static_cast<ptrdiff_t>(row) * f->brushStride;
    const BYTE* maskRow =
        Masked ? f->maskBase + static_cast<ptrdiff_t>(row) * f->maskStride : nullptr;
    LONG column = f->phaseX;
    for (LONG x = r->left; x < r->right; ++x, pixel += f->destinationPixelSize) {
      const BYTE* pen = brushRow + static_cast<size_t>(column) * f->brushPixelSize;
      Rop2Routine rop = f->foreground;
      if constexpr (Masked) {
        // Mask bits run from the high bit down: column 10 tests 0x20 in byte 1.
        if ((maskRow[column >> 3] & (0x80 >> (column & 7))) == 0) rop = f->background;
      }
      rop(pixel, f->destinationStep, pen, f->brushStep);
      column = Next(column, f->brushWidth);
    }
  }
}

}  // namespace

void VXPaintSolid(const FillInfo* f, const RECTL* r) {
  for (LONG y = r->top; y < r->bottom; ++y) {
    BYTE* pixel = DestinationPixel(f, r->left, y);
    for (LONG x = r->left; x < r->right; ++x, pixel += f->destinationPixelSize) {
      f->foreground(pixel, f->destinationStep, f->brushBase, f->brushStep);
    }
  }
}

// Needs at least one row, as the first is painted without a height test. Copying it is right only
// while the result does not depend on the old destination pixels.
void VXPaintSpecial(const FillInfo* f, const RECTL* r) {
  RECTL first{r->left, r->top, r->right, r->top + 1};
  VXPaintSolid(f, &first);
  const BYTE* painted = DestinationPixel(f, r->left, r->top);
  const size_t bytes = static_cast<size_t>(r->right - r->left) * f->destinationPixelSize;
  for (LONG y = r->top + 1; y < r->bottom; ++y) {
    std::memcpy(DestinationPixel(f, r->left, y), painted, bytes);
  }
}

void VXPaintPattern(const FillInfo* f, const RECTL* r) { PaintPattern<false>(f, r); }

void VXPaintPatternMix(const FillInfo* f, const RECTL* r) { PaintPattern<true>(f, r); }

const FillRoutine fpSimpleFillTable[4] = {VXPaintSpecial, VXPaintSolid, VXPaintPattern,
                                          VXPaintPatternMix};
