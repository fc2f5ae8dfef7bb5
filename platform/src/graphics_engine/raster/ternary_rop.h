// Ternary raster operations on bytes: the bit of code rop at position P * 4 + S * 2 + D is the
// result for those input bits (destination D, source S, pattern P).
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace engine {

inline bool RopUsesSource(BYTE rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
inline bool RopUsesPattern(BYTE rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// d[i] = rop(d[i], s[i], p[i]) for n bytes; s and p are read only when the code uses them.
void ApplyRop3(BYTE rop, BYTE* d, const BYTE* s, const BYTE* p, size_t n);

// The same operation evaluated bit by bit: the reference the fast forms must match.
ULONG Rop3Bitwise(BYTE rop, ULONG d, ULONG s, ULONG p);

// The pattern form of a binary raster operation (the low four bits of a mix byte; 0 stands
// for R2_WHITE, 16).
BYTE Rop3OfMix(ULONG mixByte);

}  // namespace engine
