// The black-text plane of print modes 1, 3 and 5: black text goes to its own 1-bit plane,
// and colour drawn later over it erases it there.
#pragma once

#include "pdev.h"

// The pattern raster operation of each binary raster code (indexed by its low four bits).
extern const BYTE Rop2ToRop3[16];
ROP4 MixToRop4(MIX mix);

// Paints white into the black-text plane over the rectangle (within the clip), or over the
// clip region when there is no rectangle.
void WithoutBlackText(PDEV* pdev, const RECTL* rect, CLIPOBJ* clip);

// Only once black text was drawn in the band is there anything to erase.
inline void EraseBlackText(PDEV* pdev, const RECTL* rect, CLIPOBJ* clip) {
  if (pdev->BlackTextDrawn && pdev->BlackTextSurface != nullptr) {
    WithoutBlackText(pdev, rect, clip);
  }
}

// The larger left and top and the smaller right and bottom of the two rectangles.
RECTL CorrectRect(const RECTL& a, const RECTL& b);
