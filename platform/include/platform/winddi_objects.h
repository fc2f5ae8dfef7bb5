// The graphics engine's objects as drivers see them: surfaces, clip regions, brushes, colour
// translations, strings, fonts and paths, with the geometry records they use. The engine
// keeps each object behind its public record; drivers read the public fields and call the
// engine's services for the rest.
#pragma once

#include "platform/types.h"

// Handles of the graphics engine. HSURF names any surface, HBITMAP a bitmap surface (cast to
// HSURF where a surface is asked for); DHPDEV and DHSURF are the driver's own values, which
// the engine stores and hands back without looking at them.
struct HSURF__;
struct HBITMAP__;
struct HPALETTE__;
struct DHPDEV__;
struct DHSURF__;
using HSURF = HSURF__*;
using HBITMAP = HBITMAP__*;
using HPALETTE = HPALETTE__*;
using DHPDEV = DHPDEV__*;
using DHSURF = DHSURF__*;
using HDEV = void*;
using HGLYPH = ULONG;

using ROP4 = ULONG;
using MIX = ULONG;
using FIX = LONG;  // 28.4 fixed point: 16 = one pixel
using FLOATL = float;

struct POINTL {
  LONG x;
  LONG y;
};

struct SIZEL {
  LONG cx;
  LONG cy;
};

// right and bottom are exclusive.
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINTFIX {
  FIX x;
  FIX y;
};

union FLOAT_LONG {
  FLOATL e;
  LONG l;
};

// ---- Surfaces --------------------------------------------------------------------------

inline constexpr USHORT STYPE_BITMAP = 0;
inline constexpr USHORT STYPE_DEVICE = 1;
inline constexpr USHORT STYPE_DEVBITMAP = 3;

inline constexpr ULONG BMF_1BPP = 1;
inline constexpr ULONG BMF_4BPP = 2;
inline constexpr ULONG BMF_8BPP = 3;
inline constexpr ULONG BMF_16BPP = 4;
inline constexpr ULONG BMF_24BPP = 5;
inline constexpr ULONG BMF_32BPP = 6;
inline constexpr ULONG BMF_4RLE = 7;
inline constexpr ULONG BMF_8RLE = 8;

// fjBitmap and the flags of EngCreateBitmap. A bitmap without BMF_TOPDOWN is bottom-up: its
// first scan line is the last one in memory and lDelta is negative.
inline constexpr USHORT BMF_TOPDOWN = 0x0001;
inline constexpr USHORT BMF_NOZEROINIT = 0x0002;
inline constexpr USHORT BMF_USERMEM = 0x0008;

struct SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  PVOID pvBits;
  PVOID pvScan0;  // first scan line
  LONG lDelta;    // bytes from one scan line to the next
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
};

// ---- Clip objects ----------------------------------------------------------------------

inline constexpr BYTE DC_TRIVIAL = 0;  // nothing is clipped
inline constexpr BYTE DC_RECT = 1;     // the region is rclBounds
inline constexpr BYTE DC_COMPLEX = 3;  // enumerate the region's rectangles

inline constexpr BYTE FC_RECT = 1;
inline constexpr BYTE FC_COMPLEX = 3;
inline constexpr BYTE TC_RECTANGLES = 0;

inline constexpr ULONG CT_RECTANGLES = 0;
// Enumeration orders: rows of rectangles top to bottom (DOWN) or bottom to top (UP), each
// row left to right (RIGHT) or right to left (LEFT).
inline constexpr ULONG CD_RIGHTDOWN = 0;
inline constexpr ULONG CD_LEFTDOWN = 1;
inline constexpr ULONG CD_RIGHTUP = 2;
inline constexpr ULONG CD_LEFTUP = 3;
inline constexpr ULONG CD_ANY = 4;

struct CLIPOBJ {
  ULONG iUniq;
  RECTL rclBounds;
  BYTE iDComplexity;
  BYTE iFComplexity;
  BYTE iMode;
  BYTE fjOptions;
};

// What CLIPOBJ_bEnum fills: a count and that many rectangles.
struct ENUMRECTS {
  ULONG c;
  RECTL arcl[1];
};

// ---- Brushes ---------------------------------------------------------------------------

// iSolidColor of a brush that has a pattern and must be realized.
inline constexpr ULONG BRUSH_REALIZE = 0xFFFFFFFFu;

struct BRUSHOBJ {
  ULONG iSolidColor;  // the device colour of a solid brush, else BRUSH_REALIZE
  PVOID pvRbrush;     // the driver's realization, once made
  FLONG flColorType;
};

// iHatch of DrvRealizeBrush: the six hatch styles, or HS_DDI_MAX for a pattern brush.
inline constexpr ULONG HS_HORIZONTAL = 0;
inline constexpr ULONG HS_VERTICAL = 1;
inline constexpr ULONG HS_FDIAGONAL = 2;
inline constexpr ULONG HS_BDIAGONAL = 3;
inline constexpr ULONG HS_CROSS = 4;
inline constexpr ULONG HS_DIAGCROSS = 5;
inline constexpr ULONG HS_DDI_MAX = 6;

// ---- Colour translation ----------------------------------------------------------------

inline constexpr FLONG XO_TRIVIAL = 0x1;  // source values are destination values
inline constexpr FLONG XO_TABLE = 0x2;    // pulXlate holds cEntries translated indices

// Palette kinds. Colours of PAL_RGB have red in the least significant byte, those of PAL_BGR
// blue; PAL_BITFIELDS takes three masks; PAL_INDEXED lists colours (as PAL_RGB values).
inline constexpr ULONG PAL_INDEXED = 0x1;
inline constexpr ULONG PAL_BITFIELDS = 0x2;
inline constexpr ULONG PAL_RGB = 0x4;
inline constexpr ULONG PAL_BGR = 0x8;

struct XLATEOBJ {
  ULONG iUniq;
  FLONG flXlate;
  USHORT iSrcType;
  USHORT iDstType;
  ULONG cEntries;
  ULONG* pulXlate;
};

// ---- Strings, glyphs and fonts ---------------------------------------------------------

// One glyph image: one bit a pixel, most significant bit leftmost, each row padded to a
// whole byte; ptlOrigin is the offset of its top-left corner from the glyph position.
struct GLYPHBITS {
  POINTL ptlOrigin;
  SIZEL sizlBitmap;
  BYTE aj[1];
};

struct PATHOBJ;

union GLYPHDEF {
  GLYPHBITS* pgb;
  PATHOBJ* ppo;
};

struct GLYPHPOS {
  HGLYPH hg;
  GLYPHDEF* pgdf;
  POINTL ptl;
};

struct STROBJ {
  ULONG cGlyphs;
  FLONG flAccel;
  ULONG ulCharInc;
  RECTL rclBkGround;
  GLYPHPOS* pgp;  // all glyph positions, or null: enumerate them with STROBJ_bEnum
  LPWSTR pwszOrg;
};

// flFontType of FONTOBJ.
inline constexpr FLONG FO_TYPE_RASTER = 0x1;
inline constexpr FLONG FO_TYPE_DEVICE = 0x2;
inline constexpr FLONG FO_TYPE_TRUETYPE = 0x4;
inline constexpr FLONG FO_SIM_BOLD = 0x2000;
inline constexpr FLONG FO_SIM_ITALIC = 0x4000;

struct FONTOBJ {
  ULONG iUniq;
  ULONG iFace;
  ULONG cxMax;
  FLONG flFontType;
  ULONG_PTR iTTUniq;
  ULONG_PTR iFile;
  SIZEL sizLogResPpi;
  ULONG ulStyleSize;
  PVOID pvConsumer;
  PVOID pvProducer;
};

// ---- Paths and lines -------------------------------------------------------------------

inline constexpr FLONG PO_BEZIERS = 0x1;

inline constexpr FLONG PD_BEGINSUBPATH = 0x1;
inline constexpr FLONG PD_ENDSUBPATH = 0x2;
inline constexpr FLONG PD_RESETSTYLE = 0x4;
inline constexpr FLONG PD_CLOSEFIGURE = 0x8;
inline constexpr FLONG PD_BEZIERS = 0x10;  // the points are cubic Bezier control points

struct PATHOBJ {
  FLONG fl;
  ULONG cCurves;
};

// One record of a path: count points of one subpath (or a part of one).
struct PATHDATA {
  FLONG flags;
  ULONG count;
  POINTFIX* pptfx;
};

inline constexpr FLONG FP_ALTERNATEMODE = 0x1;
inline constexpr FLONG FP_WINDINGMODE = 0x2;

inline constexpr FLONG LA_GEOMETRIC = 0x1;
inline constexpr FLONG LA_ALTERNATE = 0x2;
inline constexpr FLONG LA_STARTGAP = 0x4;
inline constexpr FLONG LA_STYLED = 0x8;

inline constexpr ULONG JOIN_ROUND = 0;
inline constexpr ULONG JOIN_BEVEL = 1;
inline constexpr ULONG JOIN_MITER = 2;
inline constexpr ULONG ENDCAP_ROUND = 0;
inline constexpr ULONG ENDCAP_SQUARE = 1;
inline constexpr ULONG ENDCAP_BUTT = 2;

// A cosmetic line (no LA_GEOMETRIC) is one pixel wide whatever the transform; a geometric
// line is elWidth.e world units wide, scaled by the path's transform.
struct LINEATTRS {
  FLONG fl;
  ULONG iJoin;
  ULONG iEndCap;
  FLOAT_LONG elWidth;
  FLOATL eMiterLimit;
  ULONG cstyle;
  FLOAT_LONG* pstyle;
  FLOAT_LONG elStyleState;
};

// The world-to-device transform of a path; the engine keeps its matrix.
struct XFORMOBJ {
  ULONG ulReserved;
};

// ---- Mixes and stretch modes -----------------------------------------------------------

// Binary raster operations of a MIX (foreground in the low byte, background in the next).
inline constexpr MIX R2_BLACK = 1;
inline constexpr MIX R2_NOTMERGEPEN = 2;
inline constexpr MIX R2_MASKNOTPEN = 3;
inline constexpr MIX R2_NOTCOPYPEN = 4;
inline constexpr MIX R2_MASKPENNOT = 5;
inline constexpr MIX R2_NOT = 6;
inline constexpr MIX R2_XORPEN = 7;
inline constexpr MIX R2_NOTMASKPEN = 8;
inline constexpr MIX R2_MASKPEN = 9;
inline constexpr MIX R2_NOTXORPEN = 10;
inline constexpr MIX R2_NOP = 11;
inline constexpr MIX R2_MERGENOTPEN = 12;
inline constexpr MIX R2_COPYPEN = 13;
inline constexpr MIX R2_MERGEPENNOT = 14;
inline constexpr MIX R2_MERGEPEN = 15;
inline constexpr MIX R2_WHITE = 16;

inline constexpr ULONG BLACKONWHITE = 1;
inline constexpr ULONG WHITEONBLACK = 2;
inline constexpr ULONG COLORONCOLOR = 3;
inline constexpr ULONG HALFTONE = 4;
