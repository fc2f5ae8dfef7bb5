// The engine's description of one surface taking part in a drawing call, built on the stack
// for each operand.
#pragma once

#include "platform/winddi.h"

// SurfaceStruct kinds.
inline constexpr USHORT kKindCompact = 0;  // the 1 × 1 solid-colour operand
inline constexpr USHORT kKindIndexed = 1;  // palette-indexed pixels
inline constexpr USHORT kKindDirect = 2;   // the grey band, 16, 24 and 32 bpp

// Added to a SURFOBJ's fjBitmap in a SurfaceStruct when the bitmap is bottom-up.
inline constexpr USHORT kBitmapBottomUp = 0x20;

// Band codes: whether a surface is the engine's band and how the band stores pixels.
inline constexpr BYTE kBandCodeColorRedLow = 0;  // colour band, device colours red-low
inline constexpr BYTE kBandCodeColor = 1;        // colour band, any other device colours
inline constexpr BYTE kBandCodeGray = 2;         // grey band, grey from colours by weights
inline constexpr BYTE kBandCodeGrayIndices = 3;  // grey band, translated indices are grey
inline constexpr BYTE kBandCodeNotBand = 255;

struct PixelFormat {
  BYTE planes;
  BYTE bitsPerPixel;  // 0 for formats the engine does not draw
  BYTE channels;      // 1 for 1-bpp surfaces and the grey band, else 3
  ULONG packed;       // 1 for 24 and 32 bpp
  BYTE bandCode;
  XLATEOBJ* xlate;  // this surface's pixels → the band's colours (source operands)
};

struct SurfaceStruct {
  USHORT surfaceType;  // iType of the SURFOBJ; 3 for solid colours
  USHORT kind;
  USHORT bitmapFlags;  // fjBitmap, plus kBitmapBottomUp
  PixelFormat* format;
  BYTE* scan0;
  LONG width;
  LONG height;
  ULONG stride;  // bytes from one scan line to the next, absolute
  RECTL rect;    // the area the call touches; the whole surface when none is given
  BYTE clipComplexity;
  CLIPOBJ* clip;
};
