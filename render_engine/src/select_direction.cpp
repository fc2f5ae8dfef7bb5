// The traversal order of a copy within one surface. The source rectangle has the
// destination's size, so the order follows from how far the destination lies right of and
// below the source: a destination below is walked bottom to top, one to the right right to
// left, so that no source pixel is overwritten before it is read. The edges are compared as
// the call gives them, also where they reach past the surface: cut to the surface first,
// a copy from above the top edge one pixel up and right would look like one down and right.
#include <cstdint>

#include "bit_blt.h"

BYTE SelectDirection(const SurfaceStruct* destination, const SurfaceStruct* source) {
  const RECTL& d = destination->rect;
  const RECTL& s = source->rect;
  if (d.right < 0 || d.bottom < 0 || s.right < 0 || s.bottom < 0) return kDirectionNone;
  if (destination->scan0 != source->scan0) return 0;
  int64_t right = int64_t{d.left} - s.left;
  int64_t down = int64_t{d.top} - s.top;
  if (right >= 0 && down >= 0) return 3;
  if (right < 0 && down > 0) return 1;
  if (right > 0 && down < 0) return 2;
  return 0;
}
