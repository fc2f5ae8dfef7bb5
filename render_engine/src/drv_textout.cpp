// VXDrvTextOut: the string drawn into the band by the engine's text layers; run-length
// targets and targets the engine has no copy routine for go to the graphics engine.
#include "brushes.h"
#include "exports.h"
#include "raster_ops.h"
#include "services.h"
#include "surfaces.h"
#include "text_out.h"

// Resolves the target, describes it and both brushes, and passes them to VXTextOut with the mix
// turned into a ROP4. The steps build on one another: the destination is filled from the target
// and the clip, and each brush is then queried against that destination. A null context or a
// failed brush query gives FALSE.
BOOL VXDrvTextOut(RenderContext* context, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                  RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                  POINTL* pptlOrg, MIX mix) {
  if (context == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, pso);
  context->currentTarget = target;
  // A missing operand means nothing is drawn, yet the call counts as done.
  if (target == nullptr || pstro == nullptr || pfo == nullptr || pboFore == nullptr ||
      pboOpaque == nullptr) {
    return TRUE;
  }
  if (!ConfirmBitmapFormat(target, nullptr, nullptr) ||
      !ConfirmEngineFormats(context, target, nullptr, nullptr)) {
    POINTL origin = GraphicsEngineBrushOrigin(context, pptlOrg);
    return ServiceTextOut(target, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                          &origin, mix);
  }
  SurfaceStruct destination;
  PixelFormat destinationFormat;
  FillSurfaceStruct(context, &destination, &destinationFormat, target, nullptr, pco, nullptr);
  TextInfo text{static_cast<USHORT>(pstro->cGlyphs & 0xFFFF), pstro, pfo, prclOpaque, prclExtra};

  BrushOperand foreground;
  if (!QueryBrushOperand(context, pboFore, &destination, pptlOrg, &foreground)) return FALSE;
  BrushOperand opaque;
  // The opaque brush is resolved even when prclOpaque is null, and before VXTextOut runs, so a
  // failure here draws no text.
  if (!QueryBrushOperand(context, pboOpaque, &destination, pptlOrg, &opaque)) return FALSE;
  return VXTextOut(context, &destination, &foreground.surface, &opaque.surface, &text,
                   MixToRop4(mix)) != 0;
}
