// Every ternary raster operation over whole rows of bytes, for the fast paths: the same
// bitwise function of D, S and P as the kernel and post-step of Rop3Table, computed eight
// bytes at a time. Inputs a code does not depend on are not read (and may be null).
#pragma once

#include <array>
#include <cstddef>

#include "platform/types.h"

// out[i] = rop(d[i], s[i], p[i]) for bytes i < count; out may be d.
using Rop3Row = void (*)(BYTE* out, const BYTE* d, const BYTE* s, const BYTE* p, size_t count);

// Indexed by the ROP3 code, 0x00 to 0xFF.
extern const std::array<Rop3Row, 256> Rop3RowTable;

// Whether a ROP3 reads the destination (exchanging its D = 0 and D = 1 halves changes it).
constexpr bool Rop3DependsOnDestination(unsigned code) {
  return ((code ^ (code >> 1)) & 0x55) != 0;
}
