#include "image_orientation.h"

namespace docinput {

namespace {

// Destination pixel (x, y) takes source pixel origin + x * stepX + y * stepY (in pixels of
// the source); the destination is `width` × `height`.
struct Mapping {
  bool swapSides;
  // Source coordinates of destination (0, 0) as fractions of the source's last column/row.
  bool startRight, startBottom;
  // Which source axis the destination's x walks (false: along a row; true: down a column).
  bool xWalksColumn;
  bool xBackwards, yBackwards;
};

// Indexed by Exif orientation 1 to 8.
constexpr Mapping kMappings[9] = {
    {false, false, false, false, false, false},  // unused
    {false, false, false, false, false, false},  // 1 as stored
    {false, true, false, false, true, false},    // 2 mirrored left to right
    {false, true, true, false, true, true},      // 3 turned half round
    {false, false, true, false, false, true},    // 4 mirrored top to bottom
    {true, false, false, true, false, false},    // 5 transposed
    {true, false, true, true, true, false},      // 6 turned a quarter clockwise
    {true, true, true, true, true, true},        // 7 transversed
    {true, true, false, true, false, true},      // 8 turned a quarter counter-clockwise
};

PictureView View(const RasterImage& source, const Mapping& m) {
  PictureView view;
  view.width = m.swapSides ? source.height : source.width;
  view.height = m.swapSides ? source.width : source.height;
  view.channels = source.channels;
  const ptrdiff_t rowStep = static_cast<ptrdiff_t>(source.rowBytes());
  const ptrdiff_t columnStep = source.channels;
  // Steps through the source for one pixel of the view to the right and one row down.
  const ptrdiff_t alongX = m.xWalksColumn ? rowStep : columnStep;
  const ptrdiff_t alongY = m.xWalksColumn ? columnStep : rowStep;
  view.stepX = m.xBackwards ? -alongX : alongX;
  view.stepY = m.yBackwards ? -alongY : alongY;
  const ptrdiff_t startColumn = m.startRight ? source.width - 1 : 0;
  const ptrdiff_t startRow = m.startBottom ? source.height - 1 : 0;
  view.origin = source.pixels.data() + startRow * rowStep + startColumn * columnStep;
  return view;
}

RasterImage Remap(const RasterImage& source, const Mapping& m) {
  const PictureView view = View(source, m);
  RasterImage result;
  ShapeImage(&result, view.width, view.height, source.channels);
  result.dpiX = m.swapSides ? source.dpiY : source.dpiX;
  result.dpiY = m.swapSides ? source.dpiX : source.dpiY;
  for (int32_t y = 0; y < view.height; ++y) {
    const uint8_t* from = view.origin + y * view.stepY;
    uint8_t* to = result.row(y);
    if (view.channels == 1) {
      for (int32_t x = 0; x < view.width; ++x, from += view.stepX) *to++ = *from;
    } else {
      for (int32_t x = 0; x < view.width; ++x, from += view.stepX, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
  }
  return result;
}

}  // namespace

void OrientImage(RasterImage* image, int exifOrientation) {
  if (exifOrientation < 2 || exifOrientation > 8) return;
  *image = Remap(*image, kMappings[exifOrientation]);
}

PictureView TurnedView(const RasterImage& image, Rotation rotation) {
  switch (rotation) {
    case Rotation::k0: return View(image, kMappings[1]);
    case Rotation::k90: return View(image, kMappings[8]);
    case Rotation::k180: return View(image, kMappings[3]);
    case Rotation::k270: return View(image, kMappings[6]);
  }
  return View(image, kMappings[1]);
}

}  // namespace docinput
