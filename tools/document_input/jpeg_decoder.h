// JPEG through libjpeg: grey, YCbCr/RGB and CMYK/YCCK (Adobe files store CMYK inverted)
// to 8-bit grey or RGB, with the orientation its Exif tag names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster_image.h"

namespace docinput {

// `bytes` is the whole file; they are released once libjpeg has read a progressive file
// whole into its coefficients, before the pixels are made beside them.
bool DecodeJpeg(const std::string& name, std::vector<uint8_t>* bytes, RasterImage* image,
                InputError* error);

}  // namespace docinput
