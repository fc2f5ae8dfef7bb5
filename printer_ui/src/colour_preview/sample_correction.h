// Recolouring a sample picture with the adjustments being previewed: a 24-bit picture pixel
// by pixel into the work buffer, a 256-colour picture by its colour table alone, and the
// logical palette a corrected colour table is shown through.
#pragma once

#include "colour_preview/preview_lattice.h"
#include "platform/wingdi.h"
#include "state/ui_info.h"

PreviewAdjustments PreviewAdjustmentsOf(const ColorSetting& setting);

// The corrected pixel rows of the slot's 24-bit picture, at the same places in the work
// buffer (rows of ((3 × biWidth + 3) ÷ 4) × 4 bytes).
void ColorCorrect24Bpp(SampleSet* set, int slot, const BITMAPINFOHEADER* info);
// Recolours the colour table of the slot's file image copied into the work buffer: every
// entry from the colour-table offset to bfOffBits.
void ColorCorrectPalette(SampleSet* set, int slot);

// Colour-table entries of a picture: biClrUsed, else 256 for 8 bits per pixel and 0 for more.
int GetPaletteNum(const BITMAPINFOHEADER* info);
// A logical palette of the first entries colours of the picture's colour table, each marked
// PC_NOCOLLAPSE; null when entries is not 1..256.
HPALETTE MakeDIBPalette(const BITMAPINFO* info, int entries);
