// VXDrvPaint: a no-operation mix is done at once; the fill is drawn by the graphics engine
// into the band.
#include "exports.h"
#include "services.h"
#include "surfaces.h"

namespace {

constexpr MIX kNopMix = R2_NOP | (R2_NOP << 8);

}  // namespace

BOOL VXDrvPaint(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                POINTL* pptlBrushOrg, MIX mix) {
  if ((mix & 0xFFFF) == kNopMix) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  return ServicePaint(target, pco, pbo, pptlBrushOrg, mix);
}
