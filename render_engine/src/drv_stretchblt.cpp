// VXDrvStretchBlt: mapping, the mask's coverage of the source rectangle, the format check
// and the translation decide the call; the stretch is drawn by the graphics engine.
#include "exports.h"
#include "services.h"
#include "surfaces.h"

namespace {

// A mask must cover the source rectangle from its origin.
bool MaskCoversSource(const SURFOBJ* psoMask, const RECTL* prclSrc, const POINTL* pptlMask) {
  if (psoMask == nullptr || prclSrc == nullptr) return true;
  LONG x = pptlMask != nullptr ? pptlMask->x : 0;
  LONG y = pptlMask != nullptr ? pptlMask->y : 0;
  return psoMask->sizlBitmap.cx - x >= prclSrc->right - prclSrc->left &&
         psoMask->sizlBitmap.cy - y >= prclSrc->bottom - prclSrc->top;
}

}  // namespace

BOOL VXDrvStretchBlt(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                     CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                     RECTL* prclDst, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoDst);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  bool handOver = !MaskCoversSource(psoMask, prclSrc, pptlMask);
  if (!handOver) {
    if (target == nullptr || source == nullptr) return TRUE;
    handOver = !ConfirmBitmapFormat(target, source, psoMask);
  }
  if (!handOver && QueryXlateobj(context, pxlo, source) == nullptr) return FALSE;
  return ServiceStretchBlt(target, source, psoMask, pco, pxlo, pca, pptlHTOrg, prclDst, prclSrc,
                           pptlMask, iMode);
}
