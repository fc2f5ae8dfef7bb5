// Clip regions as the engine's drawing code walks them.
#pragma once

#include <vector>

#include "platform/winddi.h"

namespace engine {

inline RECTL Intersect(const RECTL& a, const RECTL& b) {
  return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
          a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}
inline bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// The union of rects as rows of non-overlapping rectangles, rows top to bottom, each row
// left to right; rows with the same horizontal extent that touch are merged.
std::vector<RECTL> BuildRegion(const RECTL* rects, size_t count);

// The region's rectangles in a CD_... order.
std::vector<RECTL> OrderRegion(const std::vector<RECTL>& region, ULONG direction);

// The parts of area that the clip object leaves, in the CD_... order direction; false for a
// complex clip whose region the engine does not know (an object it did not make).
bool ClipRectanglesFor(CLIPOBJ* pco, const RECTL& area, ULONG direction, std::vector<RECTL>* out);

}  // namespace engine
