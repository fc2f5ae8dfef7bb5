// The fill of a clip region: the working record, the routine, and the rectangles of the
// region, each cut to the target and given its brush phase.
#include "brushes.h"
#include "clip_walk.h"
#include "fill.h"
#include "geometry.h"
#include "operand_pixels.h"
#include "raster_ops.h"
#include "raster_paths.h"

namespace {

// These four codes are the ones whose result depends on the pattern alone or on nothing: 0x00
// clears, 0x0F writes the inverted pattern, 0xF0 the pattern, 0xFF sets all bits. The destination
// need not be read for them.
bool IsSpecialCode(ULONG rop3) {
  return rop3 == 0x00 || rop3 == 0x0F || rop3 == 0xF0 || rop3 == 0xFF;
}

RECTL WholeOf(const SurfaceStruct* target) { return {0, 0, target->width, target->height}; }

}  // namespace

// Gathers all that a fill routine needs except the brush phase, which CorrectBrushPoint sets for
// each rectangle. False means that a raster function is missing or the brush is empty.
bool InitSimpleFill(const SurfaceStruct* target, const SurfaceStruct* brush, ULONG rop4,
                    FillInfo* out) {
  *out = FillInfo{};
  out->formatFlag = target->format->channels != 1 ? 1 : 0;
  out->rop4 = rop4 & 0xFFFF;
  out->destinationBase = target->scan0;
  out->destinationStep = OperandChannelStep(target);
  out->destinationPixelSize = OperandPixelBytes(target);
  out->destinationStride = static_cast<LONG>(SignedStride(target));
  out->brushBase = brush->scan0;
  out->brushStep = OperandChannelStep(brush);
  out->brushWidth = brush->width;
  out->brushHeight = brush->height;
  out->brushPixelSize = OperandPixelBytes(brush);
  out->brushStride = static_cast<LONG>(SignedStride(brush));
  out->brushLeft = brush->rect.left;
  out->brushTop = brush->rect.top;
  // Without a mask image maskBase stays null from the reset above, and QuerySimpleFillFunction
  // relies on that.
  if (const SurfaceStruct* mask = QueryMaskBitmap(brush)) {
    out->maskBase = mask->scan0;
    out->maskStride = static_cast<LONG>(mask->stride);
  }
  // For rop4 0xAAF0 the foreground code is 0xF0 and the background code 0xAA.
  out->foreground = QueryRop2Function(rop4 & 0xFF, out->formatFlag);
  out->background = QueryRop2Function((rop4 >> 8) & 0xFF, out->formatFlag);
  out->translation = target->format->xlate;
  // The brush sizes must be positive because CorrectBrushPoint divides by them.
  return out->foreground != nullptr && out->background != nullptr && out->brushWidth > 0 &&
         out->brushHeight > 0;
}

FillRoutine QuerySimpleFillFunction(const FillInfo* info) {
  const ULONG foreground = info->rop4 & 0xFF;
  const ULONG background = (info->rop4 >> 8) & 0xFF;
  if (info->brushWidth == 1 && info->brushHeight == 1) {
    // A one-pixel brush needs no tiling. Code 0xF0 takes entry 0, while 0x5A, which combines the
    // brush with the destination, takes entry 1.
    return fpSimpleFillTable[IsSpecialCode(foreground) ? 0 : 1];
  }
  // A pattern without a mask image has no background pixels.
  return fpSimpleFillTable[foreground == background || info->maskBase == nullptr ? 2 : 3];
}

// On a 100 by 50 target the clip (-10, 40, 30, 60) becomes (0, 40, 30, 50). False means nothing is
// left to draw.
bool CorrectFillRegion(const SurfaceStruct* target, const RECTL* clip, RECTL* out) {
  *out = IntersectRect(*clip, WholeOf(target));
  return out->left < out->right && out->top < out->bottom;
}

// Finds the brush pixel that falls on the rectangle's top left corner. With brushLeft 5, left 10
// and width 8, phaseX is 15 mod 8 = 7. The sum is taken in 64 bits so that it can't overflow a
// LONG.
void CorrectBrushPoint(const RECTL* r, FillInfo* info) {
  info->phaseX = PositiveRemainder(int64_t{info->brushLeft} + r->left, info->brushWidth);
  info->phaseY = PositiveRemainder(int64_t{info->brushTop} + r->top, info->brushHeight);
}

// Accepts the clip's bounds only if they already lie within the target; it doesn't cut them, and
// leaves out untouched on failure. The caller must have checked that the clip isn't null.
bool RebuildClipingRegion(const SurfaceStruct* target, RECTL* out) {
  const RECTL& bounds = target->clip->rclBounds;
  if (bounds.left < 0 || bounds.top < 0 || bounds.right > target->width ||
      bounds.bottom > target->height) {
    return false;
  }
  *out = bounds;
  return true;
}

ULONG SimpleRegionFill(RenderContext* context, const SurfaceStruct* target,
                       const SurfaceStruct* brush, ULONG rop4) {
  FillInfo info;
  if (!InitSimpleFill(target, brush, rop4, &info)) return 1;
  FillRoutine routine = QuerySimpleFillFunction(&info);
  RowPlan plan;
  if (FastRasterPathsEnabled()) {
    if (FillRoutine fast = QueryFastFillFunction(&info, routine, &plan)) routine = fast;
  }
  // The rectangle is cut first, since the phase belongs to its final corner. All rectangles share
  // info, so the phase must be renewed before each run of the routine.
  auto fill = [&](const RECTL& clip) {
    RECTL r;
    if (!CorrectFillRegion(target, &clip, &r)) return;
    CorrectBrushPoint(&r, &info);
    routine(&info, &r);
  };
  CLIPOBJ* clip = target->clip;
  // With 0 there is no enumeration, and the clip's bounds serve as the only rectangle.
  if (BeginCliping(clip, 0, 0) == 0) {
    RECTL only;
    if (clip == nullptr || !RebuildClipingRegion(target, &only)) {
      context->lastError = kErrorClipNotRebuilt;
      return 0;
    }
    fill(only);
  } else {
    ClipRegionBatch batch;
    ULONG more = 0;
    do {
      more = EnumClipingRegion(clip, 0, &batch);
      // The batch is drawn before more is tested, so the last one, which comes with a value other
      // than 2, is filled too.
      for (ULONG i = 0; i < batch.c; ++i) fill(batch.arcl[i]);
    } while (more == 2);
  }
  context->lastError = 0;
  return 1;
}
