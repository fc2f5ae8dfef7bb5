// The coded block formats of image data: what one block covers and how many bytes it takes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace printer_stream {

enum class BlockFormat : uint8_t {
  TwoColour4x4,   // 4 x 4 pixels: two colours and a 1-bit map, 8 bytes
  FourColour4x4,  // 4 x 4 pixels: four colours and a 2-bit map, 16 bytes
  FourColour8x8,  // 8 x 8 pixels: four colours and four 2-bit maps, 28 bytes
  Black8x8,       // 8 x 8 pixels of the black plane, one byte a line, 8 bytes
};

struct BlockGeometry {
  int size;   // pixels on each side
  int bytes;  // bytes of one coded block
  const char* name;
};

constexpr BlockGeometry GeometryOf(BlockFormat f) {
  switch (f) {
    case BlockFormat::TwoColour4x4: return {4, 8, "two-colour 4 x 4"};
    case BlockFormat::FourColour4x4: return {4, 16, "four-colour 4 x 4"};
    case BlockFormat::FourColour8x8: return {8, 28, "four-colour 8 x 8"};
    case BlockFormat::Black8x8: return {8, 8, "black 8 x 8"};
  }
  return {8, 8, "black 8 x 8"};
}

// Bytes of one coded block row of a plane `width` pixels wide (a multiple of 32).
constexpr size_t BlockRowBytes(BlockFormat f, size_t width) {
  BlockGeometry g = GeometryOf(f);
  return width / static_cast<size_t>(g.size) * static_cast<size_t>(g.bytes);
}

}  // namespace printer_stream
