/*
 * Bounds a picture's size before memory is taken for it, and sizes a zeroed, packed sample buffer.
 */
#include "raster_image.h"

namespace docinput {

bool CheckImageSize(const std::string& name, uint64_t width, uint64_t height, InputError* error) {
  if (width == 0 || height == 0) return Fail(error, name + ": the image has no pixels");
  // With both sides tested first the product cannot wrap. 20000 x 20000 passes the side test but
  // is refused for its 400 million pixels.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    return Fail(error, name + ": the image is too large (" + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels; at most " +
                           std::to_string(kMaxImageSide) + " a side and " +
                           std::to_string(kMaxImagePixels) + " in all)");
  }
  return true;
}

void ShapeImage(RasterImage* image, int32_t width, int32_t height, int channels) {
  image->width = width;
  image->height = height;
  image->channels = channels;
  // rowBytes() reads the width and channels, so they are set first.
  image->pixels.assign(image->rowBytes() * static_cast<size_t>(height), 0);
}

}  // namespace docinput
