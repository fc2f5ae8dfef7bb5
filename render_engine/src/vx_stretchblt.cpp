/*
 * Carries out a stretch by building the operands, setting up both axes and running one vertical
 * routine over each clip rectangle. The routine is chosen by the y axis and receives x to handle
 * the columns. Setup failures set lastError and return 0, while a stretch with nothing to draw
 * returns 1 early and leaves lastError alone.
 */
#include "clip_walk.h"
#include "raster_paths.h"
#include "stretch.h"

namespace {

// The vertical routine over one clip rectangle.
void RunRows(const StretchRoutine& routine, const RECTL* clip, BitOperation* d, BitOperation* s,
             BitOperation* m, StretchAxis* x, StretchAxis* y) {
  if (routine.maskY != nullptr) {
    routine.maskY(clip, d, s, m, x, y);
  } else if (routine.noMaskY != nullptr) {
    routine.noMaskY(clip, d, s, x, y);
  }
}

// RowStep narrows the signed stride to 16 bits, where 40000 would wrap to -25536 and address the
// wrong rows.
bool StrideFits(const BitOperation& op) { return op.stride <= kMaxStretchStride; }

}  // namespace

ULONG VXStretchBlt(RenderContext* context, const SurfaceStruct* destination,
                   const SurfaceStruct* source, const SurfaceStruct* mask, ULONG iMode,
                   BYTE direction) {
  BitOperation d;
  BitOperation s;
  BitOperation m;
  SHORT destinationOrientation = InitBitOperation(destination, &d);
  SHORT sourceOrientation = InitBitOperation(source, &s);
  SHORT maskOrientation = InitBitOperation(mask, &m);
  // An absent mask also yields orientation 0, so that result counts as a failure only when a mask
  // was given. Its zeroed stride passes the test.
  if (destinationOrientation == 0 || sourceOrientation == 0 ||
      (mask != nullptr && (maskOrientation == 0 || mask->format->bitsPerPixel != 1)) ||
      !StrideFits(d) || !StrideFits(s) || !StrideFits(m)) {
    context->lastError = kErrorNoStretchRoutine;
    return 0;
  }
  CLIPOBJ* clip = destination->clip;
  ULONG clipping = BeginCliping(clip, 0, direction);
  if (d.width < 1 || d.height < 1 || s.width < 1 || s.height < 1) return 1;

  StretchAxis x;
  StretchAxis y;
  if (InitStretchMode(&x, &y, &d, &s, destination, source, iMode, direction) == 0) {
    context->lastError = kErrorNoStretchRoutine;
    return 0;
  }
  BitOperation* masked = mask != nullptr ? &m : nullptr;
  if (ConfirmStretchPosition(&d, &s, masked) == 0) return 1;
  StretchRoutine routine = QueryStretchFunction(&y, 1, masked != nullptr ? 1 : 0, s.subByte);
  RowPlan plan;
  if (masked == nullptr && FastRasterPathsEnabled())
    QueryFastStretchFunction(&d, &s, &x, &y, &plan);

  if (clipping == 0) {
    RECTL whole = destination->rect;
    RunRows(routine, &whole, &d, &s, masked, &x, &y);
  } else {
    ClipRegionBatch batch;
    ULONG more = 0;
    do {
      // The last batch can hold rectangles too, so each batch is drawn before the result is
      // tested.
      more = EnumClipingRegion(clip, 0, &batch);
      for (ULONG i = 0; i < batch.c; ++i) RunRows(routine, &batch.arcl[i], &d, &s, masked, &x, &y);
    } while (more == 2);
  }
  context->lastError = 0;
  return 1;
}
