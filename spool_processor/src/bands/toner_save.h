// Toner save for black planes: half the pixels of every line are whitened, in pairs of two
// that alternate from line to line, so that black areas print at half density.
#pragma once

#include "bands/band_extent.h"

// The pattern of page line y is dwTonnerSave[y mod 8]: 0xCCCCCCCC on even lines, 0x33333333
// on odd ones (a set bit is a white pixel).
extern const DWORD dwTonnerSave[8];

// ORs the pattern of each page line top..bottom - 1 into the 32-bit words of its row, from
// byte left (rounded down to a multiple of 4) while the byte position is below right; right
// is taken at most as the stride. Row y lies at (y - top) x stride in the band; the stride
// is a multiple of 4. Returns TRUE.
BOOL TonnerSave1BPP(BYTE* band, DWORD stride, const BandExtent& rect);
