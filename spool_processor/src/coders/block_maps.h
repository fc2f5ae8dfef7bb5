// Packing of a block's pixel indices into the map bytes of the coded formats: the first pixel
// goes into the most significant bits.
#pragma once

#include <array>
#include <cstdint>

#include "coders/block_pixels.h"

inline constexpr std::array<BYTE, 256> kReversedBits = [] {
  std::array<BYTE, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    unsigned reversed = 0;
    for (unsigned bit = 0; bit < 8; ++bit) reversed |= ((value >> bit) & 1) << (7 - bit);
    table[value] = static_cast<BYTE>(reversed);
  }
  return table;
}();

// Eight pixels' bits, pixel `first` in bit 7.
inline BYTE MapByte(PixelMask mask, int first) { return kReversedBits[(mask >> first) & 0xFF]; }

// 16 bits to the even bit positions: bit i to bit 2i.
inline uint32_t SpreadBits(uint32_t bits) {
  bits = (bits | (bits << 8)) & 0x00FF00FFu;
  bits = (bits | (bits << 4)) & 0x0F0F0F0Fu;
  bits = (bits | (bits << 2)) & 0x33333333u;
  bits = (bits | (bits << 1)) & 0x55555555u;
  return bits;
}

// The 32-bit map of the 16 pixels from `first` on: pixel first + i takes bits 31 - 2i (index
// bit 1) and 30 - 2i (index bit 0). Stored most significant byte first.
inline void PutIndexMap(BYTE* out, PixelMask indexHigh, PixelMask indexLow, int first) {
  const uint32_t high = (uint32_t{MapByte(indexHigh, first)} << 8) | MapByte(indexHigh, first + 8);
  const uint32_t low = (uint32_t{MapByte(indexLow, first)} << 8) | MapByte(indexLow, first + 8);
  const uint32_t map = (SpreadBits(high) << 1) | SpreadBits(low);
  out[0] = static_cast<BYTE>(map >> 24);
  out[1] = static_cast<BYTE>(map >> 16);
  out[2] = static_cast<BYTE>(map >> 8);
  out[3] = static_cast<BYTE>(map);
}
