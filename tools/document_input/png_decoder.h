// PNG through libpng: every colour type and depth (palette, grey, RGB, with or without
// alpha or tRNS, 1 to 16 bits, interlaced or not) to 8-bit grey or RGB, transparency
// composited on white paper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raster_image.h"

namespace docinput {

bool DecodePng(const std::string& name, const uint8_t* data, size_t size, RasterImage* image,
               InputError* error);

}  // namespace docinput
