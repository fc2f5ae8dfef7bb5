// VXDrvTextOut: mapping and the format check decide the call; the string is drawn by the
// graphics engine into the band.
#include "exports.h"
#include "services.h"
#include "surfaces.h"

BOOL VXDrvTextOut(RenderContext* context, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                  RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                  POINTL* pptlOrg, MIX mix) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  if (target == nullptr || pstro == nullptr || pfo == nullptr || pboFore == nullptr ||
      pboOpaque == nullptr) {
    return TRUE;
  }
  return ServiceTextOut(target, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                        pptlOrg, mix);
}
