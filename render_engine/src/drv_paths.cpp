// The path and line entries: the graphics engine draws them into the band. It writes a solid
// brush's device colour into the band as it is, which on the grey band would be one colour
// byte; so there every solid colour a path or line is drawn in is handed over as its grey
// (a brush object of the call's own, the caller's left unchanged).
#include "exports.h"
#include "gray_tables.h"
#include "services.h"
#include "surfaces.h"

namespace {

constexpr MIX kNopMix = R2_NOP | (R2_NOP << 8);

// The caller's brush, or a solid grey brush of its own when the colour must become grey.
BRUSHOBJ* GrayBrushFor(const RenderContext* context, SURFOBJ* target, BRUSHOBJ* pbo,
                       BRUSHOBJ* gray) {
  if (pbo == nullptr || context->surfaceKind != VX_BAND_GRAY8 ||
      pbo->iSolidColor == BRUSH_REALIZE || !ConfirmBitmapFormat(target, nullptr, nullptr)) {
    return pbo;
  }
  *gray =
      BRUSHOBJ{GrayOfSolidColor(context, pbo->iSolidColor) * 0x010101u, nullptr, pbo->flColorType};
  return gray;
}

}  // namespace

BOOL VXDrvStrokePath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                     XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs,
                     MIX mix) {
  if ((mix & 0xFFFF) == kNopMix) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  if (target == nullptr || pbo == nullptr) return TRUE;
  BRUSHOBJ gray;
  POINTL origin = GraphicsEngineBrushOrigin(context, pptlBrushOrg);
  return ServiceStrokePath(target, ppo, pco, pxo, GrayBrushFor(context, target, pbo, &gray),
                           &origin, plineattrs, mix);
}

BOOL VXDrvLineTo(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1,
                 LONG y1, LONG x2, LONG y2, RECTL* prclBounds, MIX mix) {
  if ((mix & 0xFFFF) == kNopMix) return TRUE;
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  if (target == nullptr || pbo == nullptr) return TRUE;
  BRUSHOBJ gray;
  BRUSHOBJ* brush = pbo;
  if ((mix & 0xFF) == ((mix >> 8) & 0xFF)) brush = GrayBrushFor(context, target, pbo, &gray);
  return ServiceLineTo(target, pco, brush, x1, y1, x2, y2, prclBounds, mix);
}

BOOL VXDrvFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                   POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  BRUSHOBJ gray;
  POINTL origin = GraphicsEngineBrushOrigin(context, pptlBrushOrg);
  return ServiceFillPath(target, ppo, pco, GrayBrushFor(context, target, pbo, &gray), &origin, mix,
                         flOptions);
}

BOOL VXDrvStrokeAndFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                            XFORMOBJ* pxo, BRUSHOBJ* pboStroke, LINEATTRS* plineattrs,
                            BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  BRUSHOBJ grayStroke;
  BRUSHOBJ grayFill;
  POINTL origin = GraphicsEngineBrushOrigin(context, pptlBrushOrg);
  return ServiceStrokeAndFillPath(
      target, ppo, pco, pxo, GrayBrushFor(context, target, pboStroke, &grayStroke), plineattrs,
      GrayBrushFor(context, target, pboFill, &grayFill), &origin, mixFill, flOptions);
}
