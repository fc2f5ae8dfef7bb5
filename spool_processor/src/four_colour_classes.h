// Classification of a block into four representative colours, the table behind xbicolfine
// (4 x 4 pixels) and xbicolfine2 (8 x 8): one routine per mix of black, white and colour
// pixels. A first split divides the pixels into a low side (index bit 1 set) and a high side,
// a second split inside each side gives index bit 0.
#pragma once

#include "block_pixels.h"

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

extern const FourColorClassifier<16> kFourColorClasses4x4[8];  // xbicolfine
extern const FourColorClassifier<64> kFourColorClasses8x8[8];  // xbicolfine2
