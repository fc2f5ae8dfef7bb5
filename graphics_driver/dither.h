// The 8 x 8 dither patterns of the monochrome modes, one per grey level (0 black .. 255
// white): row r of level b is DithPattern[b][r], most significant bit leftmost, 1 = white.
#pragma once

#include "platform/types.h"

extern const BYTE (*const DithPattern)[8];
