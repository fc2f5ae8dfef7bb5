// Integer helpers for the rectangles and brush phases of a drawing call. Sums are taken in
// 64 bits, so coordinates near the ends of the 32-bit range neither wrap nor overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/winddi_objects.h"

// a modulo m in 0 .. m - 1, also for negative a; m must be positive.
inline LONG PositiveRemainder(int64_t a, LONG m) {
  int64_t r = a % m;
  return static_cast<LONG>(r < 0 ? r + m : r);
}

// A 64-bit value held to the 32-bit range.
inline LONG SaturateToLong(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The larger left and top, the smaller right and bottom.
inline RECTL IntersectRect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}
