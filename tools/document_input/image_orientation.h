// Turning and mirroring a decoded picture by whole quarter turns.
#pragma once

#include "document_input/page_placement.h"
#include "raster_image.h"

namespace docinput {

// Applies the Exif orientation (1 to 8: how the stored picture must be turned or mirrored
// to stand upright); other values leave it as it is.
void OrientImage(RasterImage* image, int exifOrientation);

// The picture turned counter-clockwise by `rotation`, as a new image.
RasterImage RotateImage(const RasterImage& image, Rotation rotation);

}  // namespace docinput
