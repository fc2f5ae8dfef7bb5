// VXDrvStretchBlt: the call's surfaces mapped onto the band, its operands described, and the
// stretch drawn by the engine's own walk. The graphics engine's EngStretchBlt draws what the
// walk does not take: run-length and other formats, a mask that does not cover the source
// rectangle, mirrored rectangles, axes of 65536 pixels or more, strides beyond the 16-bit
// row step, and a destination that starts at the bottom edge of its source on one surface.
#include "exports.h"
#include "geometry.h"
#include "services.h"
#include "stretch.h"
#include "surfaces.h"

namespace {

// A mask must cover the source rectangle from its origin.
bool MaskCoversSource(const SURFOBJ* psoMask, const RECTL* prclSrc, const POINTL* pptlMask) {
  if (psoMask == nullptr || prclSrc == nullptr) return true;
  int64_t x = pptlMask != nullptr ? pptlMask->x : 0;
  int64_t y = pptlMask != nullptr ? pptlMask->y : 0;
  return psoMask->sizlBitmap.cx - x >= int64_t{prclSrc->right} - prclSrc->left &&
         psoMask->sizlBitmap.cy - y >= int64_t{prclSrc->bottom} - prclSrc->top;
}

bool LengthFits(int64_t length) { return length >= 0 && length <= kMaxStretchLength; }

bool StrideFits(const SURFOBJ* pso) {
  return pso == nullptr || (pso->lDelta >= -kMaxStretchStride && pso->lDelta <= kMaxStretchStride);
}

// Whether the 16-bit walk can draw the rectangles on these surfaces.
bool WalkTakes(const RECTL& destination, const RECTL& source, const SURFOBJ* target,
               const SURFOBJ* from, const SURFOBJ* mask) {
  return LengthFits(int64_t{destination.right} - destination.left) &&
         LengthFits(int64_t{destination.bottom} - destination.top) &&
         LengthFits(int64_t{source.right} - source.left) &&
         LengthFits(int64_t{source.bottom} - source.top) && StrideFits(target) &&
         StrideFits(from) && StrideFits(mask);
}

}  // namespace

BOOL VXDrvStretchBlt(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                     CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                     RECTL* prclDst, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoDst);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  auto handOver = [&] {
    return ServiceStretchBlt(target, source, psoMask, pco, pxlo, pca, pptlHTOrg, prclDst, prclSrc,
                             pptlMask, iMode);
  };
  if (!MaskCoversSource(psoMask, prclSrc, pptlMask)) return handOver();
  if (target == nullptr || source == nullptr || prclDst == nullptr || prclSrc == nullptr) {
    return TRUE;
  }
  if (!ConfirmBitmapFormat(target, source, psoMask) ||
      !ConfirmEngineFormats(context, target, source, psoMask)) {
    return handOver();
  }
  XLATEOBJ* xlate = QueryXlateobj(context, pxlo, source);
  if (xlate == nullptr) return FALSE;
  if (!WalkTakes(*prclDst, *prclSrc, target, source, psoMask)) return handOver();

  SurfaceStruct destination;
  PixelFormat destinationFormat;
  FillSurfaceStruct(context, &destination, &destinationFormat, target, nullptr, pco, prclDst);
  SurfaceStruct sourceStruct;
  PixelFormat sourceFormat;
  FillSurfaceStruct(context, &sourceStruct, &sourceFormat, source, xlate, nullptr, prclSrc);
  SurfaceStruct maskStruct;
  PixelFormat maskFormat;
  const SurfaceStruct* maskOperand = nullptr;
  if (psoMask != nullptr) {
    int64_t x = pptlMask != nullptr ? pptlMask->x : 0;
    int64_t y = pptlMask != nullptr ? pptlMask->y : 0;
    RECTL at{SaturateToLong(x), SaturateToLong(y),
             SaturateToLong(x + int64_t{prclSrc->right} - prclSrc->left),
             SaturateToLong(y + int64_t{prclSrc->bottom} - prclSrc->top)};
    FillSurfaceStruct(context, &maskStruct, &maskFormat, psoMask, nullptr, nullptr, &at);
    maskOperand = &maskStruct;
  }
  BYTE direction = SelectDirectionForStretch(&destination, &sourceStruct);
  if (direction == 255) return handOver();
  return VXStretchBlt(context, &destination, &sourceStruct, maskOperand, iMode, direction) != 0;
}
