// Turning and mirroring a decoded picture by whole quarter turns.
#pragma once

#include "document_input/page_placement.h"
#include "raster_image.h"

namespace docinput {

// Applies the Exif orientation (1 to 8: how the stored picture must be turned or mirrored
// to stand upright); other values leave it as it is.
void OrientImage(RasterImage* image, int exifOrientation);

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

// The picture turned counter-clockwise by `rotation`, read where it is.
PictureView TurnedView(const RasterImage& image, Rotation rotation);

}  // namespace docinput
