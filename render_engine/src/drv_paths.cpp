// The path and line entries: the graphics engine draws them into the band. On the grey
// band a cosmetic line (and a line of a single mix) in a solid colour is handed over in the
// colour's grey, since the graphics engine writes device values as they are.
#include "exports.h"
#include "gray_tables.h"
#include "services.h"
#include "surfaces.h"

namespace {

constexpr MIX kNopMix = R2_NOP | (R2_NOP << 8);

// The caller's brush, or a solid grey brush of its own when the colour must become grey.
BRUSHOBJ* GrayBrushFor(const RenderContext* context, BRUSHOBJ* pbo, BRUSHOBJ* gray) {
  if (context->surfaceKind != VX_BAND_GRAY8 || pbo->iSolidColor == BRUSH_REALIZE) return pbo;
  *gray = BRUSHOBJ{GrayOfSolidColor(context, pbo->iSolidColor) * 0x010101u, nullptr,
                   pbo->flColorType};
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
  BRUSHOBJ* brush = pbo;
  bool cosmetic = plineattrs == nullptr || (plineattrs->fl & LA_GEOMETRIC) == 0;
  if (ConfirmBitmapFormat(target, nullptr, nullptr) && cosmetic) {
    brush = GrayBrushFor(context, pbo, &gray);
  }
  return ServiceStrokePath(target, ppo, pco, pxo, brush, pptlBrushOrg, plineattrs, mix);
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
  bool singleMix = (mix & 0xFF) == ((mix >> 8) & 0xFF);
  if (ConfirmBitmapFormat(target, nullptr, nullptr) && singleMix) {
    brush = GrayBrushFor(context, pbo, &gray);
  }
  return ServiceLineTo(target, pco, brush, x1, y1, x2, y2, prclBounds, mix);
}

BOOL VXDrvFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                   BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  return ServiceFillPath(target, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

BOOL VXDrvStrokeAndFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                            XFORMOBJ* pxo, BRUSHOBJ* pboStroke, LINEATTRS* plineattrs,
                            BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                            FLONG flOptions) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  return ServiceStrokeAndFillPath(target, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                                  pptlBrushOrg, mixFill, flOptions);
}
