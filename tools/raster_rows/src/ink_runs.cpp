/*
 * Compares a row with one repeated byte in 64-byte blocks, then singly: of 150 bytes, 128 go in
 * two blocks and 22 follow; zero bytes give true.
 */
#include "raster_rows/ink_runs.h"

#include <cstring>

namespace rasterrows {

bool AllBytesAre(const uint8_t* row, size_t bytes, uint8_t white) {
  const uint64_t all = uint64_t{white} * 0x0101010101010101u;
  size_t i = 0;
  for (; i + 64 <= bytes; i += 64) {
    uint64_t words[8];
    std::memcpy(words, row + i, sizeof words);
    uint64_t differ = 0;
    for (uint64_t word : words) differ |= word ^ all;
    if (differ != 0) return false;
  }
  for (; i < bytes; ++i) {
    if (row[i] != white) return false;
  }
  return true;
}

}  // namespace rasterrows
