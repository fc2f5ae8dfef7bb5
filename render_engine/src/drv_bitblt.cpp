// VXDrvBitBlt and VXDrvCopyBits. Surface mapping, the format check and the source's
// translation decide each call; the transfer itself is drawn by the graphics engine into
// the band (run-length sources always go there).
#include "exports.h"
#include "services.h"
#include "surfaces.h"

BOOL VXDrvBitBlt(RenderContext* context, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                 CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                 BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  if ((rop4 & 0xFFFF) == 0xAAAA) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoTrg);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  if (!ConfirmBitmapFormat(target, source, psoMask)) {
    return ServiceBitBlt(target, source, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                         pptlBrush, rop4);
  }
  if (QueryXlateobj(context, pxlo, source) == nullptr) return FALSE;
  if (target == nullptr) return TRUE;
  return ServiceBitBlt(target, source, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                       pptlBrush, rop4);
}

BOOL VXDrvCopyBits(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco,
                   XLATEOBJ* pxlo, RECTL* prclDst, POINTL* pptlSrc) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoDst);
  SURFOBJ* source = QuerySurfobj(context, psoSrc);
  context->currentTarget = target;
  if (target == nullptr || source == nullptr) return TRUE;
  if (!ConfirmBitmapFormat(target, source, nullptr)) {
    return ServiceCopyBits(target, source, pco, pxlo, prclDst, pptlSrc);
  }
  if (QueryXlateobj(context, pxlo, source) == nullptr) return FALSE;
  return ServiceCopyBits(target, source, pco, pxlo, prclDst, pptlSrc);
}
