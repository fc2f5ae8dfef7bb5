// The end of a run of equal bits in a bit string; bit p is bit 7 - p % 8 of byte p / 8.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

// First position at or after `position` (and before `end`) whose bit differs from the run's
// colour (`black`: 1 bits), or `end`. Whole bytes and 64-bit words of the run's colour are
// stepped over at once.
inline size_t FindRunEnd(const BYTE* bits, size_t position, size_t end, bool black) {
  const BYTE flip = black ? 0xFF : 0x00;
  if (position >= end) return end;
  if (position % 8 != 0) {
    const unsigned rest = static_cast<BYTE>((bits[position / 8] ^ flip) << (position % 8));
    if (rest != 0) {
      const size_t found = position + static_cast<size_t>(std::countl_zero(static_cast<BYTE>(rest)));
      return found < end ? found : end;
    }
    position = (position | 7) + 1;
  }
  const uint64_t wordFlip = black ? ~uint64_t{0} : 0;
  while (position + 64 <= end) {
    uint64_t word;
    std::memcpy(&word, bits + position / 8, sizeof word);
    word = __builtin_bswap64(word) ^ wordFlip;
    if (word != 0) return position + static_cast<size_t>(std::countl_zero(word));
    position += 64;
  }
  while (position < end) {
    const BYTE byte = bits[position / 8] ^ flip;
    if (byte != 0) {
      const size_t found = position + static_cast<size_t>(std::countl_zero(byte));
      return found < end ? found : end;
    }
    position += 8;
  }
  return end;
}

// The same, one bit at a time.
inline size_t FindRunEndBitwise(const BYTE* bits, size_t position, size_t end, bool black) {
  while (position < end && ((bits[position / 8] >> (7 - position % 8)) & 1) == (black ? 1 : 0)) {
    ++position;
  }
  return position < end ? position : end;
}
