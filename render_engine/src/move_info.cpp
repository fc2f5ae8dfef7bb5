/*
 * Tells a caller how to walk a surface's pixels: a byte step for whole-byte depths, or step 0 and
 * a mask for the pixel's place within its byte.
 */
#include "brushes.h"

void QueryMoveInfo(const SurfaceStruct* surface, ULONG* byteStep, ULONG* subPixelMask,
                   LONG* rowDirection) {
  const PixelFormat& f = *surface->format;
  *rowDirection = (surface->bitmapFlags & BMF_TOPDOWN) != 0 ? 1 : -1;
  ULONG step = 0;
  ULONG mask = 0;
  switch (f.bitsPerPixel) {
    case 1: mask = 7; break;
    case 4: mask = 1; break;
    case 8: step = 1; break;
    case 16: step = 2; break;
    case 24: step = 3; break;
    case 32: step = 4; break;
    // Only rowDirection has been set by then; the other two outputs keep the caller's values.
    default: return;
  }
  // With several planes, neighbouring pixels of a plane are one byte apart.
  if (f.planes > 1 && step > 1) step = 1;
  *byteStep = step;
  *subPixelMask = mask;
}
