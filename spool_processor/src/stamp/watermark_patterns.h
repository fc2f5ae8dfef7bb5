// The stamp's dot patterns: the density patterns that thin it, and the patterns that stand for
// its colour on a black plane. A pattern is an 8 x 8 cell, one byte a line, the most
// significant bit the leftmost pixel; a set bit lets the stamp through.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"

// Pattern d (Density 0..15) has 4 x (d + 1) set bits.
extern const BYTE DensityTable300[16][8];
extern const BYTE DensityTable600[16][8];

extern const BYTE pRed[8];
extern const BYTE pGreen[8];
extern const BYTE pBlue[8];
extern const BYTE pCyan[8];
extern const BYTE pMagenta[8];
extern const BYTE pYellow[8];

// The density pattern of a print mode (the 600-dpi table in modes 4, 5 and 12). A Density
// outside 0..15 is held to the nearer end.
const BYTE* DensityPatternFor(SHORT printMode, SHORT density);

// How a stamp colour reaches a black plane (1 = white).
struct BlackPlaneInk {
  enum Kind { White, Black, Pattern } kind;
  const BYTE* pattern;  // the colour pattern, for Pattern
};

// The settings hold each colour component as 0 or 255; any other colour is taken as the
// nearest of those eight (each component 128 or above counts as 255).
BlackPlaneInk BlackPlaneInkFor(const StampInfo& stamp);
