// The end of a run of equal bits in a bit string; bit p is bit 7 - p % 8 of byte p / 8.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

// First position at or after `position` (and before `end`) whose bit differs from the run's
// colour (`black`: 1 bits), or `end`. Looks at 64 bits at once: first the bits from
// `position` on, then whole aligned words, then single bytes near the end.
inline size_t FindRunEnd(const BYTE* bits, size_t position, size_t end, bool black) {
  if (position >= end) return end;
  const uint64_t flip = black ? ~uint64_t{0} : 0;
  auto wordAt = [&](size_t byte) {
    uint64_t word;
    std::memcpy(&word, bits + byte, sizeof word);
    return __builtin_bswap64(word) ^ flip;
  };
  const size_t bytes = (end + 7) / 8;
  if (position / 8 + 8 <= bytes) {
    // The 64 - shift bits from `position`; the bits shifted in below them are 0.
    const unsigned shift = position % 8;
    const uint64_t word = wordAt(position / 8) << shift;
    if (word != 0) {
      const size_t found = position + static_cast<size_t>(std::countl_zero(word));
      return found < end ? found : end;
    }
    position += 64 - shift;
  } else if (position % 8 != 0) {
    const auto rest =
        static_cast<BYTE>((bits[position / 8] ^ static_cast<BYTE>(flip)) << (position % 8));
    if (rest != 0) {
      const size_t found = position + static_cast<size_t>(std::countl_zero(rest));
      return found < end ? found : end;
    }
    position = (position | 7) + 1;
  }
  while (position + 64 <= end) {
    const uint64_t word = wordAt(position / 8);
    if (word != 0) return position + static_cast<size_t>(std::countl_zero(word));
    position += 64;
  }
  while (position < end) {
    const auto byte = static_cast<BYTE>(bits[position / 8] ^ static_cast<BYTE>(flip));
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
