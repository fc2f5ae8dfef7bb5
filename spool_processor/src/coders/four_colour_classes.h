// Classification of a block into four representative colours, the table behind xbicolfine
// (4 x 4 pixels) and xbicolfine2 (8 x 8): one routine per mix of black, white and colour
// pixels. A first split divides the pixels into a low side (index bit 1 set) and a high side,
// a second split inside each side gives index bit 0.
#pragma once

#include "coders/block_pixels.h"

struct FourColorBlock {
  Rgb color[4];
  PixelMask indexHigh;  // bit n: index bit 1 of pixel n
  PixelMask indexLow;   // bit n: index bit 0 of pixel n
};

// Codes a block of the mix the table is indexed by; records in `inks` the plane bits of the
// inks the block uses. The all-white and all-black mixes are coded by the caller and have no
// routine.
template <int N>
using FourColorClassifier = FourColorBlock (*)(const BlockPixels<N>& pixels,
                                               const PixelClasses& classes, BYTE& inks);

// The tables indexed by BlockMix, their statistics in vector form or in the plain one.
const FourColorClassifier<16>* FourColorClasses4x4(bool vector);  // xbicolfine
const FourColorClassifier<64>* FourColorClasses8x8(bool vector);  // xbicolfine2
