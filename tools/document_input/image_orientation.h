// Turning and mirroring a decoded picture by whole quarter turns, read where it lies.
#pragma once

#include "document_input/page_placement.h"
#include "raster_image.h"

namespace docinput {

// A picture read turned or mirrored in place: pixel (x, y) of the view (`channels` bytes) is
// at origin + x * stepX + y * stepY. It refers to the picture's pixels.
struct PictureView {
  const uint8_t* origin = nullptr;
  ptrdiff_t stepX = 0;
  ptrdiff_t stepY = 0;
  int32_t width = 0;
  int32_t height = 0;
  int channels = 0;
};

// The picture upright (its Exif orientation applied), then turned counter-clockwise by
// `rotation`, read where it is.
PictureView TurnedView(const RasterImage& image, Rotation rotation);

}  // namespace docinput
