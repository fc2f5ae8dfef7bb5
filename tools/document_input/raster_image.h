// A decoded picture: 8-bit grey or RGB samples as the file stores them, rows packed, the
// Exif orientation the file shows them by (applied when the picture is read, through a
// PictureView: image_orientation.h), and the resolution the file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document_input/input_error.h"

namespace docinput {

struct RasterImage {
  int32_t width = 0;
  int32_t height = 0;
  int channels = 0;  // 1 grey, 3 RGB
  std::vector<uint8_t> pixels;
  double dpiX = 0;  // 0 when the file names no resolution; along the stored rows
  double dpiY = 0;
  int orientation = 1;  // Exif: 1 as stored, 2 to 8 mirrored or turned to stand upright

  size_t rowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
  uint8_t* row(int32_t y) { return pixels.data() + rowBytes() * static_cast<size_t>(y); }
  const uint8_t* row(int32_t y) const {
    return pixels.data() + rowBytes() * static_cast<size_t>(y);
  }
};

// Bounds on what a file may ask us to decode; a header beyond them is refused before any
// memory is taken for it.
constexpr uint32_t kMaxImageSide = 65000;
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 28;  // 268 megapixels
constexpr size_t kMaxImageFileBytes = size_t{512} << 20;

// Refuses sizes beyond the bounds, naming the file.
bool CheckImageSize(const std::string& name, uint64_t width, uint64_t height, InputError* error);

// Sizes `image` for width × height × channels samples.
void ShapeImage(RasterImage* image, int32_t width, int32_t height, int channels);

}  // namespace docinput
