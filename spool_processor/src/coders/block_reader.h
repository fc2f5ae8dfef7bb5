// Reading one block of a 24-bit band (pixels stored blue, green, red) into the coders' pixel
// record. Every block is whitened in the band as it is read, so the band is clean once it
// has been coded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "coders/block_pixels.h"

namespace block_reader_detail {

inline uint64_t Load64(const BYTE* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline uint32_t Load32(const BYTE* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// True when the 3 H bytes of one block line are all 0xFF.
template <int H>
bool LineIsWhite(const BYTE* line) {
  if constexpr (H == 4) {
    return (Load64(line) & (Load32(line + 8) | 0xFFFFFFFF00000000u)) == ~uint64_t{0};
  } else {
    static_assert(H == 8);
    return (Load64(line) & Load64(line + 8) & Load64(line + 16)) == ~uint64_t{0};
  }
}

}  // namespace block_reader_detail

// Reads the H x H block whose top-left pixel is at `at` (lines `stride` bytes apart) and
// whitens it in the band. Returns false, touching nothing, when the block is all white.
template <int H>
bool ReadBlock(BYTE* at, size_t stride, BlockPixels<H * H>& pixels) {
  bool white = true;
  for (int row = 0; row < H; ++row) {
    white = white && block_reader_detail::LineIsWhite<H>(at + row * stride);
  }
  if (white) return false;
#pragma GCC unroll 8
  for (int row = 0; row < H; ++row) {
    BYTE* line = at + row * stride;
#pragma GCC unroll 8
    for (int column = 0; column < H; ++column) {
      const int n = H * row + column;
      pixels.channel[2][n] = line[3 * column];
      pixels.channel[1][n] = line[3 * column + 1];
      pixels.channel[0][n] = line[3 * column + 2];
    }
    std::memset(line, 0xFF, 3 * H);
  }
  return true;
}

// The same for a block cut by the band's right edge or its end: only the first `rows` lines
// and `columns` pixels of the block lie in the band. The others count as white and are not
// touched.
template <int H>
bool ReadPartialBlock(BYTE* at, size_t stride, int rows, int columns, BlockPixels<H * H>& pixels) {
  std::memset(&pixels, 0xFF, sizeof pixels);
  bool white = true;
  for (int row = 0; row < rows; ++row) {
    BYTE* line = at + row * stride;
    for (int column = 0; column < columns; ++column) {
      const int n = H * row + column;
      pixels.channel[2][n] = line[3 * column];
      pixels.channel[1][n] = line[3 * column + 1];
      pixels.channel[0][n] = line[3 * column + 2];
      white = white && (line[3 * column] & line[3 * column + 1] & line[3 * column + 2]) == 255;
    }
    std::memset(line, 0xFF, 3 * static_cast<size_t>(columns));
  }
  return !white;
}
