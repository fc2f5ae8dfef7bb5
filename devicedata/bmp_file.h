// Windows bitmap files of the sample pictures: a 14-byte file header, a 40-byte information
// header, the colour table of an 8-bit picture (256 entries blue, green, red, 0) and the rows
// bottom row first, each padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "sample_canvas.h"

std::vector<uint8_t> EncodeBmp24(const Canvas& picture);

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> palette;     // at most 256 colours
  std::vector<uint8_t> indices;  // top row first
};
std::vector<uint8_t> EncodeBmp8(const IndexedPicture& picture);
