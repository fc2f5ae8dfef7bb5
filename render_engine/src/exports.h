// The module's exports; each has the signature its caller binds (vx_interface.h).
#pragma once

#include "render_context.h"

// Declares the calls by which a caller sets up a context and draws with it. The context that
// VXInitializeContext returns is the first argument of all the others, and VXCloseContext takes it
// at the end. The drawing entries follow the graphics engine's driver calls with that context put
// in front, and report success as a BOOL.
QD_EXPORT RenderContext* VXInitializeContext(PVOID owner, ULONG type);
QD_EXPORT void VXCloseContext(RenderContext* context);
QD_EXPORT BOOL VXCreateSuface(RenderContext* context, ULONG planes, ULONG bitsPerPixel, ULONG kind,
                              ULONG flags, ULONG width, ULONG height);
QD_EXPORT BOOL VXAssociateSurface(RenderContext* context, HDEV hdev, SURFOBJ* pso, LONG bandOffset);
QD_EXPORT BOOL VXQueryPhysicalSurface(RenderContext* context, SURFOBJ* out);
QD_EXPORT BOOL VXSetBandOffset(RenderContext* context, LONG bandOffset);
// The rate is a percentage applied when an 8 × 8 one-bit pattern is realized: 600 gives 600 * 8 /
// 100 = 48 pixels a side. A non-default rate below 13 gives a size of 0, and the realization
// fails.
QD_EXPORT RenderContext* VXSetStretchBrushRate(RenderContext* context, ULONG rate);
QD_EXPORT BOOL VXGraphicCapabilities(RenderContext* context, EngineCaps* out);
QD_EXPORT BOOL VXDrvBitBlt(RenderContext* context, SURFOBJ* psoTrg, SURFOBJ* psoSrc,
                           SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                           POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                           ROP4 rop4);
QD_EXPORT BOOL VXDrvCopyBits(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco,
                             XLATEOBJ* pxlo, RECTL* prclDst, POINTL* pptlSrc);
QD_EXPORT BOOL VXDrvStretchBlt(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc,
                               SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                               POINTL* pptlHTOrg, RECTL* prclDst, RECTL* prclSrc, POINTL* pptlMask,
                               ULONG iMode);
QD_EXPORT BOOL VXDrvTextOut(RenderContext* context, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo,
                            CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                            BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
QD_EXPORT BOOL VXDrvPaint(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                          POINTL* pptlBrushOrg, MIX mix);
// The block is stored in pbo->pvRbrush by this entry only after VXRealizeBrush has succeeded.
QD_EXPORT BOOL VXDrvRealizeBrush(RenderContext* context, BRUSHOBJ* pbo, SURFOBJ* psoTarget,
                                 SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                                 ULONG iHatch);
QD_EXPORT BOOL VXDrvStrokePath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                               XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                               LINEATTRS* plineattrs, MIX mix);
// Unlike VXDrvStrokePath, this has no early return for a no-op mix or a null brush; both are
// handed on.
QD_EXPORT BOOL VXDrvFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                             BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
// The stroke and fill brushes are made grey in two separate objects, as both must hold their
// colours during the one call.
QD_EXPORT BOOL VXDrvStrokeAndFillPath(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo,
                                      CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                      LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                      POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
// On the grey band the colour is converted only when both bytes of the mix match: 0x0D0D converts
// it, 0x0D0B leaves the brush as given.
QD_EXPORT BOOL VXDrvLineTo(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                           LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds, MIX mix);
