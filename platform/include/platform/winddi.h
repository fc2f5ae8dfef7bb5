// Services of the graphics engine that the kernel-mode modules of the set call.
#pragma once

#include "platform/types.h"
#include "platform/winddi_objects.h"
#include "platform/winddi_records.h"

extern "C" {

// Memory: blocks tagged with four characters; FL_ZERO_MEMORY clears them.
inline constexpr ULONG FL_ZERO_MEMORY = 0x1;
QD_PLATFORM_API PVOID EngAllocMem(ULONG flags, ULONG bytes, ULONG tag);
QD_PLATFORM_API void EngFreeMem(PVOID memory);

// Read-only views of whole files.
QD_PLATFORM_API HANDLE EngLoadModule(LPWSTR path);
QD_PLATFORM_API PVOID EngMapModule(HANDLE module, PULONG size);
QD_PLATFORM_API void EngFreeModule(HANDLE module);

// Executable images by full path.
QD_PLATFORM_API HANDLE EngLoadImage(LPWSTR path);
QD_PLATFORM_API PVOID EngFindImageProcAddress(HANDLE image, LPSTR name);
QD_PLATFORM_API void EngUnloadImage(HANDLE image);

// Code pages. EngMultiByteToWideChar converts bytes of the given code page into at most
// wideBytes bytes of UTF-16 and returns the bytes written, or -1.
QD_PLATFORM_API void EngGetCurrentCodePage(USHORT* oemCodePage, USHORT* ansiCodePage);
QD_PLATFORM_API INT EngMultiByteToWideChar(UINT codePage, LPWSTR wide, INT wideBytes, LPSTR text,
                                           INT textBytes);

// The full path of the data file of the device's printer, owned by the engine.
QD_PLATFORM_API LPWSTR EngGetPrinterDataFileName(HDEV device);

// Surfaces. A bitmap's lWidth is its line stride in bytes (0: the smallest multiple of four
// that holds a line; for BMF_4RLE and BMF_8RLE the byte count of the compressed bits); with
// pvBits null the engine allocates the bits, zero-filled unless BMF_NOZEROINIT is given. A
// locked surface stays valid until it is deleted; every lock of it gives the same SURFOBJ.
QD_PLATFORM_API HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl,
                                        PVOID pvBits);
QD_PLATFORM_API HSURF EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
QD_PLATFORM_API BOOL EngMarkBandingSurface(HSURF hsurf);
QD_PLATFORM_API BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks);
QD_PLATFORM_API SURFOBJ* EngLockSurface(HSURF hsurf);
QD_PLATFORM_API void EngUnlockSurface(SURFOBJ* pso);
QD_PLATFORM_API BOOL EngDeleteSurface(HSURF hsurf);

// Palettes: pulColors lists the colours of PAL_INDEXED; flRed, flGreen and flBlue are the
// masks of PAL_BITFIELDS.
QD_PLATFORM_API HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed,
                                          FLONG flGreen, FLONG flBlue);
QD_PLATFORM_API BOOL EngDeletePalette(HPALETTE hpal);

// The destination value of a source value. Translated values are colours or indices of at
// most three bytes: a null or trivial translation gives the value's low three bytes (a
// 32-bit pixel's fourth byte is not part of its colour).
QD_PLATFORM_API ULONG XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor);

// Clip objects. A new clip object is trivial; the caller may set its bounds and complexity
// (DC_TRIVIAL, DC_RECT), or give it a region with platform::SetClipRegion. The enumeration
// yields the region's rectangles (with bAll FALSE cut to rclBounds) in the order iDirection
// asks; CLIPOBJ_cEnumStart returns their number, or 0xFFFFFFFF when more than cLimit.
// CLIPOBJ_bEnum fills an ENUMRECTS with as many as cj bytes hold and returns TRUE while
// more follow.
QD_PLATFORM_API CLIPOBJ* EngCreateClip();
QD_PLATFORM_API void EngDeleteClip(CLIPOBJ* pco);
QD_PLATFORM_API ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection,
                                         ULONG cLimit);
QD_PLATFORM_API BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul);

// Brush realizations. BRUSHOBJ_pvAllocRbrush gives the driver, inside its DrvRealizeBrush, a
// zero-filled block that becomes the brush's pvRbrush when the realization succeeds; the
// engine frees it with the brush. BRUSHOBJ_pvGetRbrush returns the realization, realizing
// the brush first through the DrvRealizeBrush of the driver that owns the brush's target.
QD_PLATFORM_API PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj);
QD_PLATFORM_API PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo);

// Glyph positions of a string, in batches while the result is TRUE.
QD_PLATFORM_API void STROBJ_vEnumStart(STROBJ* pstro);
QD_PLATFORM_API BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos);

// Records of a path, one per call while the result is TRUE.
QD_PLATFORM_API void PATHOBJ_vEnumStart(PATHOBJ* ppo);
QD_PLATFORM_API BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd);

// The engine's own drawing on bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel (sources may
// also be BMF_4RLE and BMF_8RLE). On a device surface (a driver's), the part a call can touch
// is read into a bitmap through the driver's DrvCopyBits, drawn there and copied back; a
// driver without DrvCopyBits gets FALSE. Pixel values are the target's own: a source pixel goes
// through pxlo, a solid brush colour is a target value. A brush pattern has its pixel (0, 0)
// at the brush origin (pptlBrush; (0, 0) when none) and repeats from there. A ROP4 whose
// two bytes differ takes the foreground (low) byte where the mask bit is 1: the mask is
// psoMask at pptlMask for the target rectangle's top-left, else the brush's own mask; a
// brush without one draws the foreground byte everywhere. A source or mask rectangle that
// runs off its surface shrinks the target rectangle.
QD_PLATFORM_API BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                               XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                               BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
QD_PLATFORM_API BOOL EngCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 RECTL* prclDst, POINTL* pptlSrc);
// Stretching by pixel replication and, when shrinking, dropping (COLORONCOLOR) or folding
// with AND (BLACKONWHITE) or OR (WHITEONBLACK) of the target values. HALFTONE takes the mean
// colour of the source pixels of each target pixel (through the translation's palettes when
// it was made from palettes): onto a 1-bpp target its grey level under the colour adjustment
// (pca; none: no adjustment) is screened with a 16 x 16 dispersed-dot matrix from pptlHTOrg
// into the target palette's darkest and lightest colours; onto deeper targets the mean colour
// is drawn. A rectangle whose right lies left of its left (or bottom above top) is mirrored.
// The mask is a 1-bpp image in source coordinates (pptlMask for prclSrc's top-left): 1
// copies, 0 keeps the target.
QD_PLATFORM_API BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                                   CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                                   POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                   POINTL* pptlMask, ULONG iMode);
// The clip region filled with the brush under the mix (background byte where a brush with
// a mask has mask bit 0).
QD_PLATFORM_API BOOL EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                              MIX mix);
// The opaque rectangle with pboOpaque, then every glyph's set bits and the extra rectangles
// (a list ended by an all-zero one) with pboFore under the mix's foreground byte.
QD_PLATFORM_API BOOL EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
// Paths: filled by the even-odd (FP_ALTERNATEMODE) or non-zero winding rule at pixel
// centres (a pixel whose centre lies on a left or top edge is inside); stroked one pixel wide
// from endpoint to endpoint rounded to pixels (cosmetic), or widened by the line attributes
// (geometric: rectangles, joins, caps). Styles cut lines into dashes: cosmetic ones in the
// device's style steps (SetDeviceStyleSteps), geometric ones in world units, each dash
// capped; the style runs on from figure to figure unless PD_RESETSTYLE starts one again. A
// fill or stroke mix with a background byte applies it where the brush's mask is 0.
QD_PLATFORM_API BOOL EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                 POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
QD_PLATFORM_API BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                   BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs,
                                   MIX mix);
QD_PLATFORM_API BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs,
                                          BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                          FLONG flOptions);
// A cosmetic line from (x1, y1) up to, not including, (x2, y2) in a solid colour.
QD_PLATFORM_API BOOL EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                               LONG y2, RECTL* prclBounds, MIX mix);
// Non-zero once the print job of the surface's device has been cancelled.
QD_PLATFORM_API BOOL EngCheckAbort(SURFOBJ* pso);

// The printer's information (level 2, with its stored job settings) for a printer handle of
// the spooler; asked first for the size (ERROR_INSUFFICIENT_BUFFER, *needed set), then into
// a buffer of that size, like the spooler's GetPrinterW.
QD_PLATFORM_API BOOL EngGetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize,
                                   LPDWORD needed);

}  // extern "C"

namespace platform {

// A device of the graphics engine for an open printer (a handle of OpenPrinterW); the
// engine passes it to the graphics driver as its HDEV. The printer handle stays the
// caller's.
QD_PLATFORM_API HDEV CreateDevice(HANDLE printer);
QD_PLATFORM_API void DeleteDevice(HDEV device);
QD_PLATFORM_API HANDLE PrinterOfDevice(HDEV device);
// Ties a device to the graphics driver enabled for it: its PDEV and its entry table (copied),
// through which the engine calls the driver back (brush realization).
QD_PLATFORM_API BOOL SetDeviceDriver(HDEV device, DHPDEV dhpdev, const DRVENABLEDATA* driver);
// The style steps the driver reported (GDIINFO xStyleStep, yStyleStep, denStyleStep): a
// cosmetic line's style advances x (or y) a pixel along an x-major (y-major) line, and one
// unit of a style element is den. Steps that are not all positive count as 1, 1, 1.
QD_PLATFORM_API BOOL SetDeviceStyleSteps(HDEV device, LONG x, LONG y, LONG den);

}  // namespace platform
