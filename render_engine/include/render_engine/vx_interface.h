// The rendering engine's exported interface as its caller, the graphics driver, binds it:
// the eighteen entries by name and their signatures. The driver keeps the context only as
// a handle.
#pragma once

#include "platform/winddi.h"

struct RenderContext;

// What VXGraphicCapabilities reports; fixed values that nothing interprets.
struct EngineCaps {
  ULONG value0;
  ULONG value1;
  USHORT value2;
  USHORT value3;
  USHORT value4;
  BYTE value5;
  ULONG value6;
  ULONG value7;
  ULONG value8;
  ULONG value9;
  ULONG value10;
  ULONG value11;
};

// Context types VXInitializeContext accepts (only the low byte of the type counts).
inline constexpr ULONG VX_CONTEXT_PRINTER = 16;
// Band kinds of VXCreateSuface and the meaningful bits of its surface flags.
inline constexpr ULONG VX_BAND_COLOR24 = 8;
inline constexpr ULONG VX_BAND_GRAY8 = 128;
inline constexpr ULONG VX_FLAG_GRAY_INDICES = 1;  // translated palette indices are grey levels
inline constexpr ULONG VX_FLAG_RED_LOW = 4;       // device colours have red in the low byte
inline constexpr ULONG VX_FLAG_BLUE_LOW = 8;      // device colours have blue in the low byte

using PFN_VXInitializeContext = RenderContext* (*)(PVOID owner, ULONG type);
using PFN_VXCloseContext = void (*)(RenderContext* context);
using PFN_VXCreateSuface = BOOL (*)(RenderContext* context, ULONG planes, ULONG bitsPerPixel,
                                    ULONG kind, ULONG flags, ULONG width, ULONG height);
using PFN_VXAssociateSurface = BOOL (*)(RenderContext* context, HDEV hdev, SURFOBJ* pso,
                                        LONG bandOffset);
using PFN_VXQueryPhysicalSurface = BOOL (*)(RenderContext* context, SURFOBJ* out);
using PFN_VXSetBandOffset = BOOL (*)(RenderContext* context, LONG bandOffset);
using PFN_VXSetStretchBrushRate = RenderContext* (*)(RenderContext* context, ULONG rate);
using PFN_VXGraphicCapabilities = BOOL (*)(RenderContext* context, EngineCaps* out);
using PFN_VXDrvBitBlt = BOOL (*)(RenderContext* context, SURFOBJ* psoTrg, SURFOBJ* psoSrc,
                                 SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                                 POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                                 POINTL* pptlBrush, ROP4 rop4);
using PFN_VXDrvCopyBits = BOOL (*)(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc,
                                   CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst, POINTL* pptlSrc);
using PFN_VXDrvStretchBlt = BOOL (*)(RenderContext* context, SURFOBJ* psoDst, SURFOBJ* psoSrc,
                                     SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                     COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst,
                                     RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
using PFN_VXDrvTextOut = BOOL (*)(RenderContext* context, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo,
                                  CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                                  BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
using PFN_VXDrvPaint = BOOL (*)(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                POINTL* pptlBrushOrg, MIX mix);
using PFN_VXDrvRealizeBrush = BOOL (*)(RenderContext* context, BRUSHOBJ* pbo, SURFOBJ* psoTarget,
                                       SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                                       ULONG iHatch);
using PFN_VXDrvStrokePath = BOOL (*)(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo,
                                     CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                     POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
using PFN_VXDrvFillPath = BOOL (*)(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                                   BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
using PFN_VXDrvStrokeAndFillPath = BOOL (*)(RenderContext* context, SURFOBJ* pso, PATHOBJ* ppo,
                                            CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                            LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                            POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
using PFN_VXDrvLineTo = BOOL (*)(RenderContext* context, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                 LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds, MIX mix);
