// Sines and cosines of whole degrees, scaled by 10,000, from one table of the first quadrant.
#pragma once

#include "platform/types.h"

// sin(n degrees) x 10,000 for n = 0..90, cut toward zero.
extern const LONG sin_table[91];

// Any angle in degrees, negative ones included.
LONG SinAngle(LONG degrees);
LONG CosAngle(LONG degrees);
