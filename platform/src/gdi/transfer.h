// The one pixel-transfer routine behind BitBlt, StretchBlt, StretchDIBits, PatBlt and the
// rectangle fills: every destination pixel inside the drawable area gets
// Rop3(pattern, source, destination) of raw pixel values in the destination's format.
#pragma once

#include "gdi_objects.h"

namespace platform::gdi {

struct TransferSource {
  const Surface* surface = nullptr;
  // Colour to monochrome: true applies the background-colour rule with sourceBk (a source
  // context); false takes the nearest colour (DIB memory).
  bool backgroundRule = true;
  COLORREF sourceBk = RGB(255, 255, 255);
};

// Destination rectangle in device pixels, source rectangle in source pixels from the top
// (negative extents mirror); mode is the stretch mode for shrinking.
bool Transfer(Dc& destination, RECT target, int sourceX, int sourceY, int sourceWidth,
              int sourceHeight, const TransferSource* source, DWORD rop, int mode);

// Does a ternary operation read the source, the pattern, the destination?
inline bool UsesSource(uint8_t rop) { return (((rop >> 2) ^ rop) & 0x33) != 0; }
inline bool UsesPattern(uint8_t rop) { return (((rop >> 4) ^ rop) & 0x0F) != 0; }

}  // namespace platform::gdi
