// How a realization block is laid out: colour header, colour bits, grey header, grey bits,
// mask header, mask bits; the bits of each image padded so that the next header is aligned.
#pragma once

#include <cstdint>

#include "brushes.h"

inline constexpr uint64_t kBrushHeaderAlign = alignof(BrushImageHeader);

inline uint64_t ColorImageStride(uint64_t width) { return (3 * width + 3) / 4 * 4; }
inline uint64_t GrayImageStride(uint64_t width) { return (width + 3) / 4 * 4; }
inline uint64_t MaskImageStride(uint64_t width) { return ((width + 7) / 8 + 3) / 4 * 4; }

// Bytes of an image's bits in the block.
inline uint64_t BrushImageBytes(uint64_t stride, uint64_t height) {
  return (stride * height + kBrushHeaderAlign - 1) / kBrushHeaderAlign * kBrushHeaderAlign;
}

// The header that follows an image whose bits start at bits.
inline BrushImageHeader* NextBrushImage(BYTE* bits, uint64_t stride, uint64_t height) {
  return reinterpret_cast<BrushImageHeader*>(bits + BrushImageBytes(stride, height));
}
