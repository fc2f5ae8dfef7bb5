// The device surface and the band buffers behind it.
#pragma once

#include "pdev.h"

inline constexpr LONG BAND_BUFFER_LIMIT = 2097152;  // bytes of the main band buffer at most

// Line strides of the band buffers for w pixels: the engine's 24-bit and 8-bit bands and
// the 1-bit bitmaps (all multiples of four bytes).
LONG ColorBandStride(LONG w);
LONG GrayBandStride(LONG w);
LONG MonoBandStride(LONG w);
// The stride of the print mode's main band buffer (colour, grey or mono).
LONG MainBandStride(SHORT printMode, LONG w);

// Lines of a band whose buffer of this stride stays within the limit, in multiples of 8.
LONG BandLines(LONG stride);

// Creates the band buffers of the print mode and the device surface; BandHeight becomes the
// band's lines. False (nothing left behind) when a buffer or the surface cannot be made.
bool CreateSurface(PDEV* pdev);
