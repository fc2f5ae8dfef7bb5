// The weights by which a colour becomes grey: grey = bRedToGray[R] + bGreenToGray[G] +
// bBlueToGray[B] (30, 59 and 11 percent, integer parts; green 254 and 255 one higher so
// that white stays 255). Fixed data built at compile time and shared by every context.
#pragma once

#include <array>

#include "render_context.h"

extern const std::array<BYTE, 256> bRedToGray;
extern const std::array<BYTE, 256> bGreenToGray;
extern const std::array<BYTE, 256> bBlueToGray;

// The grey of a solid device colour by the context's surface flags: its bytes c0, c1, c2
// (low to high) are red, green, blue with VX_FLAG_RED_LOW, else blue, green, red with
// VX_FLAG_BLUE_LOW; with neither, c0 is the grey itself.
BYTE GrayOfSolidColor(const RenderContext* context, ULONG color);
