// Pixel addresses on the operands of the text and fill routines: rows of a surface (upwards
// in memory for a bottom-up bitmap) and the brush pixel that goes with a destination pixel.
#pragma once

#include <cstddef>

#include "geometry.h"
#include "surface_struct.h"

// Bytes from one row to the next: negative for a bottom-up bitmap.
inline ptrdiff_t SignedStride(const SurfaceStruct* s) {
  ptrdiff_t stride = static_cast<ptrdiff_t>(s->stride);
  return (s->bitmapFlags & kBitmapBottomUp) != 0 ? -stride : stride;
}

inline BYTE* OperandRow(const SurfaceStruct* s, LONG y) {
  return s->scan0 + static_cast<ptrdiff_t>(y) * SignedStride(s);
}

// Bytes a pixel of an 8- or 24-bit operand.
inline ULONG OperandPixelBytes(const SurfaceStruct* s) { return s->format->bitsPerPixel / 8; }

// The brush image pixel for destination pixel (x, y): ((x + left) mod width, (y + top) mod
// height), the brush's rectangle holding its origin. A 1 × 1 brush is its one pixel.
inline const BYTE* BrushPixel(const SurfaceStruct* brush, LONG x, LONG y) {
  if (brush->width == 1 && brush->height == 1) return brush->scan0;
  LONG column = PositiveRemainder(int64_t{x} + brush->rect.left, brush->width);
  LONG row = PositiveRemainder(int64_t{y} + brush->rect.top, brush->height);
  return OperandRow(brush, row) + static_cast<size_t>(column) * OperandPixelBytes(brush);
}

// Bytes between a pixel's colour bytes: 1 for 24-bit pixels (the grey routines ignore it).
inline ULONG OperandChannelStep(const SurfaceStruct* s) {
  return s->format->bitsPerPixel == 24 || s->kind == kKindCompact ? 1 : 0;
}
