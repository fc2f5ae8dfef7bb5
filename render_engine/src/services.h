// Fallbacks to the graphics engine: each passes its arguments unchanged to the engine's call
// of the same name (with the mapped surfaces, so the engine draws into the band).
#pragma once

#include "platform/winddi.h"

// rop4 packs two ternary codes: the low byte applies where the mask is set, the next byte where it
// is clear. With 0xCCCC both bytes are the source copy 0xCC, so the mask makes no difference.
BOOL ServiceBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                   XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                   BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
// Takes neither brush, mask nor raster operation, so it can only express a copy with colour
// translation; the other cases need ServiceBitBlt.
BOOL ServiceCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                     RECTL* prclDst, POINTL* pptlSrc);
// The source is a rectangle here, not a point as in the two calls above, because its size may
// differ from the destination's.
BOOL ServiceStretchBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                       XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst,
                       RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL ServiceTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                    RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                    MIX mix);
BOOL ServicePaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
BOOL ServiceFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                     POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
BOOL ServiceStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                       POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
BOOL ServiceStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                              BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                              POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
// The end points are passed by value, unlike the points and rectangles of the other calls.
BOOL ServiceLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                   LONG y2, RECTL* prclBounds, MIX mix);
