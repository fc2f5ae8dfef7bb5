// How the platform builds the graphics engine's objects that a document hands to a driver:
// colour translations between palettes, clip regions, brushes, strings, paths and their
// transforms. Each object lives in the engine's registry until it is deleted; an object the
// engine did not make is read only through its public fields.
#pragma once

#include "platform/types.h"
#include "platform/winddi_objects.h"

namespace platform {

// Surfaces: what a document learns of a device surface.
QD_PLATFORM_API BOOL IsBandingSurface(HSURF hsurf);
QD_PLATFORM_API FLONG SurfaceHooks(HSURF hsurf);

// The translation of pixel values of the source palette into values of the destination
// palette (either null: the identity). An indexed source gives a table (XO_TABLE) of
// cEntries values; two equal palettes give XO_TRIVIAL. Indexed destinations take the
// nearest colour.
QD_PLATFORM_API XLATEOBJ* CreateXlateObj(HPALETTE source, HPALETTE destination);
QD_PLATFORM_API void DeleteXlateObj(XLATEOBJ* pxlo);

// Gives a clip object of EngCreateClip the union of the rectangles as its region (empty
// rectangles are dropped): no rectangle → an empty DC_RECT region, one → DC_RECT, more →
// DC_COMPLEX with the union split into rows of non-overlapping rectangles.
QD_PLATFORM_API BOOL SetClipRegion(CLIPOBJ* pco, const RECTL* rects, ULONG count);

// Brushes. A pattern brush keeps copies of its pattern, mask (1 bpp, at least the pattern's
// size; optional) and translation (pattern values → target values); it is realized on
// demand for its target surface.
QD_PLATFORM_API BRUSHOBJ* CreateSolidBrush(ULONG iSolidColor);
QD_PLATFORM_API BRUSHOBJ* CreatePatternBrush(HSURF target, SURFOBJ* pattern, SURFOBJ* mask,
                                             XLATEOBJ* pxlo, ULONG iHatch);
QD_PLATFORM_API void DeleteBrush(BRUSHOBJ* pbo);
// The engine's halftone of a colour (0x00BBGGRR) for a 1-bit target: the colour's grey level
// screened into the palette's darkest and lightest colours as a 16 x 16 pattern brush whose
// pixel (0, 0) is the screen's; a solid brush when the level is black or white. Null for a
// palette that is not indexed.
QD_PLATFORM_API BRUSHOBJ* CreateHalftoneBrush(HSURF target, HPALETTE palette, ULONG rgb);

// A string of glyphs (the glyph images stay the caller's). With givePositions the string
// object carries all its positions in pgp; otherwise they come from STROBJ_bEnum in batches
// of at most kGlyphBatch. text, when given, is the string's characters (copied, ended by a
// zero), which pwszOrg shows.
inline constexpr ULONG kGlyphBatch = 32;
QD_PLATFORM_API STROBJ* CreateStringObject(const GLYPHPOS* glyphs, ULONG count,
                                           const RECTL* background, BOOL givePositions,
                                           const WCHAR* text = nullptr);
QD_PLATFORM_API void DeleteStringObject(STROBJ* pstro);

// A path from its records (points copied); PD_BEZIERS records hold groups of three points.
QD_PLATFORM_API PATHOBJ* CreatePathObject(const PATHDATA* records, ULONG count);
QD_PLATFORM_API void DeletePathObject(PATHOBJ* ppo);
// A copy of a path the platform made, every point moved by (dx, dy) pixels; null otherwise.
QD_PLATFORM_API PATHOBJ* CreateMovedPath(PATHOBJ* ppo, LONG dx, LONG dy);

// A world-to-device transform: device = (m11 x + m21 y, m12 x + m22 y).
QD_PLATFORM_API XFORMOBJ* CreateXformObj(FLOATL m11, FLOATL m12, FLOATL m21, FLOATL m22);
QD_PLATFORM_API void DeleteXformObj(XFORMOBJ* pxo);

}  // namespace platform
