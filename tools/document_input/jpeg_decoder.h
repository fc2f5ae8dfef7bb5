// JPEG through libjpeg: grey, YCbCr/RGB and CMYK/YCCK (Adobe files store CMYK inverted)
// to 8-bit grey or RGB, with the orientation its Exif tag names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raster_image.h"

namespace docinput {

bool DecodeJpeg(const std::string& name, const uint8_t* data, size_t size, RasterImage* image,
                InputError* error);

}  // namespace docinput
