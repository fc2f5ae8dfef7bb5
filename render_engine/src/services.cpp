/*
 * Hands drawing calls over to the graphics engine and returns its result as it comes. The brush
 * origin is not converted on the way: a caller whose brush must line up with the band gets the
 * origin from GraphicsEngineBrushOrigin first and passes it in.
 */
#include "services.h"

#include <algorithm>
#include <cstdint>

// Negates the origin because the graphics engine subtracts it where this engine adds. Origin (3,
// 5) with band offset 100 gives (-3, -105), so band row 0 shows brush row 105 either way. A null
// origin counts as (0, 0), and the band offset still applies.
POINTL GraphicsEngineBrushOrigin(const RenderContext* context, const POINTL* origin) {
  const int64_t x = origin != nullptr ? origin->x : 0;
  const int64_t y = (origin != nullptr ? origin->y : 0) + int64_t{context->bandOffset};
  // Sums and negation are done in 64 bits and limited only here: negating -2147483648 gives
  // 2147483648, which a 32-bit LONG cannot hold, so it becomes 2147483647.
  auto fit = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, -INT32_MAX, INT32_MAX));
  };
  return {fit(-x), fit(-y)};
}

BOOL ServiceBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                   POINTL* pptlBrush, ROP4 rop4) {
  return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush,
                   rop4);
}

BOOL ServiceCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                     POINTL* pptlSrc) {
  return EngCopyBits(psoDst, psoSrc, pco, pxlo, prclDst, pptlSrc);
}

BOOL ServiceStretchBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                       XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst,
                       RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) {
  return EngStretchBlt(psoDst, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDst, prclSrc,
                       pptlMask, iMode);
}

BOOL ServiceTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                    RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                    MIX mix) {
  return EngTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

BOOL ServicePaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  return EngPaint(pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL ServiceFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                     MIX mix, FLONG flOptions) {
  return EngFillPath(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

BOOL ServiceStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                       POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  return EngStrokePath(pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
}

// The single brush origin applies to both the stroke and the fill brush.
BOOL ServiceStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                              BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                              POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  return EngStrokeAndFillPath(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill, pptlBrushOrg,
                              mixFill, flOptions);
}

// This call takes no brush origin, so a result of GraphicsEngineBrushOrigin cannot be passed along
// here.
BOOL ServiceLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                   RECTL* prclBounds, MIX mix) {
  return EngLineTo(pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
}
