// VXDrvBitBlt and VXDrvCopyBits: the call's surfaces mapped onto the band, its operands
// described, and the transfer drawn by the engine's own raster code. Run-length sources and
// targets the engine has no kernels for (anything but 24-bit bitmaps and the grey band) go
// to the graphics engine instead, which draws them into the same bitmaps.
#include "bit_blt.h"
#include "brushes.h"
#include "exports.h"
#include "geometry.h"
#include "raster_ops.h"
#include "services.h"
#include "surfaces.h"

namespace {

// The rectangle of size of the target rectangle whose top-left is at point (0, 0 when none).
RECTL RectangleAt(const POINTL* point, const RECTL& target) {
  // Worked in 64 bits because point plus size can exceed a LONG; the result is then clamped. A
  // point (10, 20) with a target from (100, 5) to (150, 25) gives {10, 20, 60, 40}.
  int64_t x = point != nullptr ? point->x : 0;
  int64_t y = point != nullptr ? point->y : 0;
  return {SaturateToLong(x), SaturateToLong(y),
          SaturateToLong(x + int64_t{target.right} - target.left),
          SaturateToLong(y + int64_t{target.bottom} - target.top)};
}

}  // namespace

// Checks formats first, then describes the destination, source, brush and mask in records on the
// stack and passes them to VXBitBlt. Those records point to their format locals, so they must not
// outlive the call.
BOOL VXDrvBitBlt(RenderContext* context, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                 CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                 BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  // 0xAA in both bytes keeps the destination whatever the mask bit is. The test precedes the
  // context check, so such a call succeeds even with a null context.
  if ((rop4 & 0xFFFF) == 0xAAAA) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoTrg);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  ULONG needs = QueryROP4(rop4);
  // Operands the ROP4 does not use are left out of the engine's own path, so an unused source
  // cannot force the fallback through ConfirmEngineFormats. ConfirmBitmapFormat and ServiceBitBlt
  // still get the full set.
  SURFOBJ* neededSource = (needs & ROP4_NEEDS_SOURCE) != 0 ? source : nullptr;
  SURFOBJ* neededMask = (needs & ROP4_NEEDS_MASK) != 0 ? psoMask : nullptr;
  if (!ConfirmBitmapFormat(target, source, psoMask) ||
      !ConfirmEngineFormats(context, target, neededSource, neededMask)) {
    // This origin is for the graphics engine alone. The engine's own path passes pptlBrush
    // unchanged, and QueryBrushOperand adds the band offset itself.
    POINTL origin = GraphicsEngineBrushOrigin(context, pptlBrush);
    return ServiceBitBlt(target, source, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                         &origin, rop4);
  }
  XLATEOBJ* xlate = QueryXlateobj(context, pxlo, neededSource);
  if (xlate == nullptr) return FALSE;
  if (target == nullptr) return TRUE;

  SurfaceStruct destination;
  PixelFormat destinationFormat;
  FillSurfaceStruct(context, &destination, &destinationFormat, target, nullptr, pco, prclTrg);
  // Source and mask take their size from the rectangle FillSurfaceStruct stored, not from prclTrg,
  // so the destination has to be described first.
  const RECTL& area = destination.rect;

  SurfaceStruct sourceStruct;
  PixelFormat sourceFormat;
  const SurfaceStruct* sourceOperand = nullptr;
  if (neededSource != nullptr) {
    RECTL from = RectangleAt(pptlSrc, area);
    FillSurfaceStruct(context, &sourceStruct, &sourceFormat, neededSource, xlate, nullptr, &from);
    sourceOperand = &sourceStruct;
  }
  BrushOperand brush;
  const SurfaceStruct* brushOperand = nullptr;
  if ((needs & ROP4_NEEDS_PATTERN) != 0 && pbo != nullptr) {
    // A brush that cannot be realized fails the call here, before any pixel is drawn.
    if (!QueryBrushOperand(context, pbo, &destination, pptlBrush, &brush)) return FALSE;
    brushOperand = &brush.surface;
  }
  SurfaceStruct maskStruct;
  PixelFormat maskFormat;
  const SurfaceStruct* maskOperand = nullptr;
  if (neededMask != nullptr) {
    RECTL at = RectangleAt(pptlMask, area);
    FillSurfaceStruct(context, &maskStruct, &maskFormat, neededMask, nullptr, nullptr, &at);
    maskOperand = &maskStruct;
  }
  // Without a source, traversal order 0 is used. With one, SelectDirection chooses the order from
  // both rectangles' records, and kDirectionNone ends the call as a success with nothing drawn.
  BYTE direction = 0;
  if (sourceOperand != nullptr) {
    direction = SelectDirection(&destination, sourceOperand);
    if (direction == kDirectionNone) return TRUE;
  }
  return VXBitBlt(context, &destination, sourceOperand, brushOperand, maskOperand, rop4,
                  direction) != 0;
}

// The same path as VXDrvBitBlt, cut down to a plain copy. The source is always needed here, so a
// null source or target returns TRUE before any format is checked.
BOOL VXDrvCopyBits(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco,
                   XLATEOBJ* pxlo, RECTL* prclDst, POINTL* pptlSrc) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoDst);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  if (target == nullptr || source == nullptr) return TRUE;
  if (!ConfirmBitmapFormat(target, source, nullptr) ||
      !ConfirmEngineFormats(context, target, source, nullptr)) {
    return ServiceCopyBits(target, source, pco, pxlo, prclDst, pptlSrc);
  }
  XLATEOBJ* xlate = QueryXlateobj(context, pxlo, source);
  if (xlate == nullptr) return FALSE;

  SurfaceStruct destination;
  PixelFormat destinationFormat;
  FillSurfaceStruct(context, &destination, &destinationFormat, target, nullptr, pco, prclDst);
  RECTL from = RectangleAt(pptlSrc, destination.rect);
  SurfaceStruct sourceStruct;
  PixelFormat sourceFormat;
  FillSurfaceStruct(context, &sourceStruct, &sourceFormat, source, xlate, nullptr, &from);
  BYTE direction = SelectDirection(&destination, &sourceStruct);
  if (direction == kDirectionNone) return TRUE;
  // 0xCC copies the source, and having it in both bytes makes the result independent of a mask
  // bit, so neither brush nor mask is passed.
  return VXBitBlt(context, &destination, &sourceStruct, nullptr, nullptr, 0xCCCC, direction) != 0;
}
