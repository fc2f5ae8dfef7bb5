// VXDrvPaint: the clip region filled by the engine's fill routines. A missing clip or brush,
// or formats the engine does not draw, go to the graphics engine's EngPaint.
#include "brushes.h"
#include "exports.h"
#include "fill.h"
#include "raster_ops.h"
#include "services.h"
#include "surfaces.h"

namespace {

constexpr MIX kNopMix = R2_NOP | (R2_NOP << 8);
constexpr ULONG kNopRop4 = 0xAAAA;

}  // namespace

ULONG VXPaint(RenderContext* context, const SurfaceStruct* target, const SurfaceStruct* brush,
              CLIPOBJ*, ULONG rop4, ULONG) {
  if ((rop4 & 0xFFFF) == kNopRop4) return 1;
  return SimpleRegionFill(context, target, brush, rop4);
}

BOOL VXDrvPaint(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                POINTL* pptlBrushOrg, MIX mix) {
  if ((mix & 0xFFFF) == kNopMix) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  if (target == nullptr) return TRUE;
  if (pco == nullptr || pbo == nullptr || !ConfirmBitmapFormat(target, nullptr, nullptr) ||
      !ConfirmEngineFormats(context, target, nullptr, nullptr)) {
    POINTL origin = GraphicsEngineBrushOrigin(context, pptlBrushOrg);
    return ServicePaint(target, pco, pbo, &origin, mix);
  }
  SurfaceStruct destination;
  PixelFormat destinationFormat;
  FillSurfaceStruct(context, &destination, &destinationFormat, target, nullptr, pco, nullptr);
  BrushOperand brush;
  if (!QueryBrushOperand(context, pbo, &destination, pptlBrushOrg, &brush)) return FALSE;
  return VXPaint(context, &destination, &brush.surface, pco, MixToRop4(mix), 2) != 0;
}
