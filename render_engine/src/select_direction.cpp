#include <algorithm>
#include <cstdint>

#include "bit_blt.h"

namespace {

// A rectangle in 64 bits, so that widths and moved edges cannot overflow.
struct Span {
  int64_t left, top, right, bottom;
};

}  // namespace

BYTE SelectDirection(const SurfaceStruct* destination, const SurfaceStruct* source) {
  const RECTL& dr = destination->rect;
  const RECTL& sr = source->rect;
  if (dr.right < 0 || dr.bottom < 0 || sr.right < 0 || sr.bottom < 0) return kDirectionNone;
  if (destination->scan0 != source->scan0) return 0;

  Span d{std::max<int64_t>(dr.left, 0), std::max<int64_t>(dr.top, 0), dr.right, dr.bottom};
  Span s{std::max<int64_t>(sr.left, 0), std::max<int64_t>(sr.top, 0), sr.right, sr.bottom};
  int64_t dw = std::min<int64_t>(d.right - d.left, destination->width);
  int64_t sw = s.right - s.left;
  if (dw > sw) d.right = d.left + sw;
  if (sw > dw) s.right = s.left + dw;
  int64_t dh = d.bottom - d.top;
  int64_t sh = std::min<int64_t>(s.bottom - s.top, source->height);
  if (dh > sh) d.bottom = d.top + sh;
  if (sh > dh) s.bottom = s.top + dh;

  if (d.left >= s.left && d.right >= s.right && d.top >= s.top && d.bottom >= s.bottom) return 3;
  if (d.left < s.left && d.right < s.right && d.top > s.top && d.bottom > s.bottom) return 1;
  if (d.left > s.left && d.right > s.right && d.top < s.top && d.bottom < s.bottom) return 2;
  return 0;
}
