// What runs on the destination pixel after a raster-operation kernel: nothing, or inversion
// of its bytes, which turns a kernel's result into its complement.
#pragma once

#include "blt_info.h"

void NopColor24BPP(BYTE* pixel, ULONG channelStep);
// Inverts the bytes at 0, channelStep and 2 x channelStep.
void InvertColor24BPP(BYTE* pixel, ULONG channelStep);
// Inverts the byte at 0.
void InvertGray8BPP(BYTE* pixel, ULONG channelStep);
