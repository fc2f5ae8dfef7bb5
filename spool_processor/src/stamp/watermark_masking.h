// Merging the band's slice of the rendered stamp into a band image, one routine per plane.
// Row i of the band meets row i of the watermark's band bits; pixel x is a stamp pixel when
// watermark bit x is set and so is bit (7 - x mod 8) of the density byte pattern[i mod 8].
// Each routine first narrows the row to its inked extent (preset per row to the band's padded
// width) and skips rows without stamp pixels; it returns the rows it went through.
#pragma once

#include "hooks/spl_context.h"
#include "platform/windef.h"
#include "shared/devmode.h"

// The band's side of a merge.
struct WatermarkBand {
  DWORD rows;    // band rows that have a watermark row in the band bits
  DWORD stride;  // bytes from one band row to the next
  LONG pixels;   // SurfaceWidth + padPixels: the padded line width
};

// Bytes of one watermark row (the page bitmap's width / 8, a multiple of 4).
DWORD WatermarkRowBytes(const WatermarkState& watermark);

// The inked extent of a watermark row of rowBytes bytes (a multiple of 4), in steps of 32
// pixels: FALSE when no bit is set, else left moves to the first inked word and right shrinks
// to the end of the last one.
BOOL FindStampExtent(const BYTE* row, DWORD rowBytes, RECT* extent);

using MaskingProc = DWORD (*)(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                              RECT* extent, const WatermarkBand* geometry, const BYTE* density);

// Colour band (3 bytes a pixel): stamp pixels take ColorBlue, ColorGreen, ColorRed, in pixel
// memory order.
DWORD MaskingToBGR(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                   RECT* extent, const WatermarkBand* geometry, const BYTE* density);
// Grey band (1 byte a pixel): stamp pixels take (6 green + 3 red + blue) / 10.
DWORD MaskingToGrayscale(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                         RECT* extent, const WatermarkBand* geometry, const BYTE* density);
// Black band (1 bit a pixel, 1 = white): a white stamp whitens its pixels, a black one
// blackens them, the six pure colours blacken those of their colour pattern too.
DWORD MaskingToBlack(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                     RECT* extent, const WatermarkBand* geometry, const BYTE* density);
// Black-text plane: stamp pixels become white whatever the stamp's colour, so that the colour
// band's stamp shows through the text.
DWORD WithoutBlackText(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                       RECT* extent, const WatermarkBand* geometry, const BYTE* density);
