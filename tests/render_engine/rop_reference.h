// The published definition of the ternary raster operations, evaluated bit by bit: bit
// P x 4 + S x 2 + D of code r is the result for those input bits. Independent of the engine's
// tables and kernels, so the tests can hold them against it.
#pragma once

#include <cstdint>

namespace roptest {

inline uint8_t ReferenceRop3(unsigned code, uint8_t d, uint8_t s, uint8_t p) {
  uint8_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    unsigned index = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
    result |= static_cast<uint8_t>(((code >> index) & 1) << bit);
  }
  return result;
}

// A code depends on S when exchanging the S = 0 and S = 1 halves of its truth table changes it.
inline bool DependsOnSource(unsigned code) {
  for (unsigned i = 0; i < 8; ++i) {
    if (((code >> i) & 1) != ((code >> (i ^ 2)) & 1)) return true;
  }
  return false;
}

inline bool DependsOnPattern(unsigned code) {
  for (unsigned i = 0; i < 8; ++i) {
    if (((code >> i) & 1) != ((code >> (i ^ 4)) & 1)) return true;
  }
  return false;
}

}  // namespace roptest
