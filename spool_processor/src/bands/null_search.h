// The inked extent of a band row, found a 32-bit word at a time: the first and the last word
// that holds ink. Rows are searched over their whole bytes; a row whose length is not a
// multiple of 4 ends in a shorter word.
#pragma once

#include "bands/band_extent.h"

// A 1-bit row whose ink is the set bits. FALSE, the extent unchanged, when no bit is set.
// Otherwise the right edge becomes 8 x (byte offset of the last non-zero word) + 32 when that
// is less than it was (it only shrinks), and the left edge 8 x (byte offset of the first
// non-zero word): pixel positions in steps of 32.
BOOL NullSearch1BPP(const BYTE* row, DWORD rowBytes, BandExtent* extent);

// An 8-bit row, where a word of four white pixels is 0xFFFFFFFF. FALSE, the extent
// unchanged, when the row is all white. Otherwise the right edge becomes (byte offset of the
// last non-white word) + 4 when that is less, and the left edge the byte offset of the first
// non-white word: pixel positions in steps of 4.
BOOL NullSearch8BPP(const BYTE* row, DWORD rowBytes, BandExtent* extent);
