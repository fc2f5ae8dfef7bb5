// The colour-level copy: a 24- or 32-bit source bitmap whose levels are stretched channel by
// channel, so that its darkest and lightest frequent values become 0 and 255.
#pragma once

#include "pdev.h"

// Bytes a pixel (3 or 4) and the absolute line stride of a 24- or 32-bit bitmap with
// pixels; false for anything else.
bool ConfirmSurface(const SURFOBJ* pso, LONG* bytesPerPixel, LONG* stride);

// The stretching tables of one channel from its value counts: a channel without a value
// from 1 to 254 counted more than threshold times is left as it is.
void BuildLevelTable(const ULONG counts[256], ULONG threshold, BYTE table[256]);

// The source to draw from: the level-stretched copy (kept in the PDEV until
// DeleteColorLevelSurface) when ColorLevel is 2 or 3 and the source is a 24- or 32-bit
// bitmap, else the source itself (also when the copy cannot be made).
SURFOBJ* CreateColorLevelSurface(PDEV* pdev, SURFOBJ* source, XLATEOBJ* translation);
void DeleteColorLevelSurface(PDEV* pdev);
