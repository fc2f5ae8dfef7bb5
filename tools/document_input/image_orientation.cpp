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

// The view turned counter-clockwise by `rotation`.
PictureView Turned(PictureView v, Rotation rotation) {
  PictureView t = v;
  switch (rotation) {
    case Rotation::k0: break;
    case Rotation::k90:  // the right column becomes the top row
      t.origin = v.origin + (v.width - 1) * v.stepX;
      t.stepX = v.stepY;
      t.stepY = -v.stepX;
      t.width = v.height;
      t.height = v.width;
      break;
    case Rotation::k180:
      t.origin = v.origin + (v.width - 1) * v.stepX + (v.height - 1) * v.stepY;
      t.stepX = -v.stepX;
      t.stepY = -v.stepY;
      break;
    case Rotation::k270:  // the left column, read upwards, becomes the top row
      t.origin = v.origin + (v.height - 1) * v.stepY;
      t.stepX = -v.stepY;
      t.stepY = v.stepX;
      t.width = v.height;
      t.height = v.width;
      break;
  }
  return t;
}

}  // namespace

PictureView TurnedView(const RasterImage& image, Rotation rotation) {
  const int o = image.orientation >= 1 && image.orientation <= 8 ? image.orientation : 1;
  return Turned(View(image, kMappings[o]), rotation);
}

}  // namespace docinput
