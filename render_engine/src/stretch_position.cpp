// Whether the rectangles of a stretch can be drawn at all. Checked on copies: a destination
// starting above or left of its surface moves the source in proportion, a source doing so
// moves the destination, and the mask goes with the source.
#include "geometry.h"
#include "stretch.h"

namespace {

struct Box {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

Box BoxOf(const BitOperation* op) { return {op->left, op->top, op->right, op->bottom}; }

bool AtLeastOnePixel(const Box& b) { return b.Width() >= 1 && b.Height() >= 1; }

bool StartsInside(const Box& b, const BitOperation* op) {
  return b.left >= 0 && b.left <= b.right && b.left <= op->surfaceWidth && b.top >= 0 &&
         b.top <= b.bottom && b.top <= op->surfaceHeight && AtLeastOnePixel(b);
}

}  // namespace

ULONG ConfirmStretchPosition(const BitOperation* destination, const BitOperation* source,
                             const BitOperation* mask) {
  Box d = BoxOf(destination);
  Box s = BoxOf(source);
  Box m = mask != nullptr ? BoxOf(mask) : Box{0, 0, 1, 1};
  if (!AtLeastOnePixel(d) || !AtLeastOnePixel(s) || !AtLeastOnePixel(m)) return 0;
  const int64_t dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();

  if (d.left < 0) {
    int64_t shift = -d.left * sw / dw;
    s.left += shift;
    m.left += shift;
    d.left = 0;
  }
  if (d.top < 0) {
    int64_t shift = -d.top * sh / dh;
    s.top += shift;
    m.top += shift;
    d.top = 0;
  }
  if (s.left < 0) {
    d.left += -s.left * dw / sw;
    m.left += -s.left;
    s.left = 0;
  }
  if (s.top < 0) {
    d.top += -s.top * dh / sh;
    m.top += -s.top;
    s.top = 0;
  }
  if (!StartsInside(d, destination) || !StartsInside(s, source)) return 0;
  return mask == nullptr || StartsInside(m, mask) ? 1 : 0;
}
