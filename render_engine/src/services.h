// Fallbacks to the graphics engine: each passes its arguments unchanged to the engine's call
// of the same name (with the mapped surfaces, so the engine draws into the band).
#pragma once

#include "platform/winddi.h"
#include "render_context.h"

// The brush origin to hand the graphics engine for drawing on the band. The engine's own
// routines show destination pixel (x, y) of the band the brush pixel at (x + origin x,
// y + origin y + band offset); the graphics engine shows the pixel at (x - its origin x,
// y - its origin y). This origin makes the two draw the same pattern, continuous over bands.
POINTL GraphicsEngineBrushOrigin(const RenderContext* context, const POINTL* origin);

BOOL ServiceBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                   POINTL* pptlBrush, ROP4 rop4);
BOOL ServiceCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                     POINTL* pptlSrc);
BOOL ServiceStretchBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                       XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst,
                       RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL ServiceTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                    RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                    MIX mix);
BOOL ServicePaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
BOOL ServiceFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                     MIX mix, FLONG flOptions);
BOOL ServiceStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                       POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
BOOL ServiceStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                              BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                              POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
BOOL ServiceLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                   RECTL* prclBounds, MIX mix);
