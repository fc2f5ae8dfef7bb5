// VXDrvRealizeBrush: the pattern's formats and translation are checked, but the engine
// keeps no brush images of its own and realizes nothing (FALSE). The drawing entries hand
// every brush to the graphics engine, which paints a pattern brush from its own copy of
// the pattern.
#include "exports.h"
#include "surfaces.h"

BOOL VXDrvRealizeBrush(RenderContext* context, BRUSHOBJ* pbo, SURFOBJ* psoTarget,
                       SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG) {
  if (context == nullptr || pbo == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoTarget);
  context->currentTarget = target;
  if (target == nullptr || psoPattern == nullptr ||
      !ConfirmBitmapFormat(target, psoPattern, psoMask)) {
    return FALSE;
  }
  QueryXlateobj(context, pxlo, psoPattern);
  return FALSE;
}
