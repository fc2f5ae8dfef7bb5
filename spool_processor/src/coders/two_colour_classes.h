// Classification of a 4 x 4 block into two representative colours, the table behind
// xbicolquick: one routine per mix of black, white and colour pixels.
#pragma once

#include "coders/block_pixels.h"

struct TwoColorBlock {
  Rgb color1;
  Rgb color2;
  PixelMask map;  // bit n set: pixel n shows colour 2
};

// Codes a block of the mix the table is indexed by; records in `inks` the plane bits of the
// inks the block uses. The all-white and all-black mixes are coded by the caller and have no
// routine.
using TwoColorClassifier = TwoColorBlock (*)(const BlockPixels<16>& pixels,
                                             const PixelClasses& classes, BYTE& inks);

// The table indexed by BlockMix, its statistics in vector form or in the plain one.
const TwoColorClassifier* TwoColorClasses(bool vector);
