// Scaling a decoded picture to the size it is placed at and cutting out the part that is
// printed: bilinear when enlarging, area averaging when reducing, in separable passes with
// 14-bit fixed-point weights.
#pragma once

#include <cstdint>

#include "document_input/bitmap.h"
#include "image_orientation.h"
#include "raster_image.h"

namespace docinput {

// The picture scaled to placedWidth × placedHeight; the bitmap (prepared by the caller,
// any size inside the placed picture) receives the part whose top left is at
// (offsetX, offsetY) of it, converted to the bitmap's format. The picture is read through
// its view, turned as it is placed, without a turned copy.
void ResampleImage(const PictureView& source, int32_t placedWidth, int32_t placedHeight,
                   int32_t offsetX, int32_t offsetY, Bitmap* bitmap);

// The picture in grey by the weights used wherever colour becomes grey:
// (30 red + 59 green + 11 blue) / 100.
RasterImage ConvertToGrey(const RasterImage& source);

}  // namespace docinput
