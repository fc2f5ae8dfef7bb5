// ReadBlock<8> with SSSE3 byte shuffles, chosen at run time where the processor has them
// (every x86-64 processor of the last fifteen years): the same pixels, the same whitening.
#pragma once

#include "coders/block_pixels.h"

// True when ReadBlock8Shuffled may be called on this processor.
bool BlockShufflesAvailable();

// As ReadBlock<8>: false, touching nothing, for an all-white block; else the pixels, and the
// block whitened in the band.
bool ReadBlock8Shuffled(BYTE* at, size_t stride, BlockPixels<64>& pixels);
