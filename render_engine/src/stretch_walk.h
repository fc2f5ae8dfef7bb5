// The pieces every stretch routine shares: the run walk of one axis, row addresses by the
// 16-bit row step, and the spans of destination pixels and source pixels a routine may touch
// (never outside either surface).
#pragma once

#include <algorithm>
#include <cstddef>

#include "stretch.h"

// The end of the next run from pos on the larger length, never beyond limit. The error term
// is kept in 16 bits; the sum is taken wider, so that lengths above 32767 do not wrap it.
inline LONG NextRunEnd(StretchAxis* axis, LONG pos, LONG limit) {
  ULONG error = ULONG{axis->error} + axis->remainder;
  LONG end = pos + axis->quotient - axis->lead;
  if (error >= axis->small) {
    error -= axis->small;
    ++end;
  }
  axis->error = static_cast<USHORT>(error);
  axis->lead = 0;
  end = std::max(end, pos + 1);
  return std::min(end, limit);
}

// orientation × stride in 16 bits (strides above 32767 never reach the routines).
inline SHORT RowStep(const BitOperation* op) {
  return static_cast<SHORT>(op->orientation * static_cast<LONG>(op->stride));
}

inline BYTE* RowAddress(const BitOperation* op, LONG y) {
  return op->scan0 + static_cast<ptrdiff_t>(y) * RowStep(op);
}

// Offsets [first, last) from the operand's left (or top).
struct StretchSpan {
  LONG first;
  LONG last;
  bool Holds(LONG i) const { return i >= first && i < last; }
  bool Empty() const { return first >= last; }
};

// Destination columns a row may write: inside the clip rectangle, the destination rectangle
// and the surface.
inline StretchSpan VisibleColumns(const RECTL* clip, const BitOperation* d) {
  LONG from = std::max({clip->left, d->left, LONG{0}});
  LONG to = std::min({clip->right, d->right, d->surfaceWidth});
  return {from - d->left, to - d->left};
}

inline StretchSpan VisibleRows(const RECTL* clip, const BitOperation* d) {
  LONG from = std::max({clip->top, d->top, LONG{0}});
  LONG to = std::min({clip->bottom, d->bottom, d->surfaceHeight});
  return {from - d->top, to - d->top};
}

// Source offsets whose pixels lie inside the source surface; a destination run fed by any
// other leaves its pixels as they are.
inline StretchSpan SourceColumns(const BitOperation* s) {
  return {std::max(LONG{0}, -s->left), std::min(s->width, s->surfaceWidth - s->left)};
}

inline StretchSpan SourceRows(const BitOperation* s) {
  return {std::max(LONG{0}, -s->top), std::min(s->height, s->surfaceHeight - s->top)};
}

// The mask bit that goes with source offset j of the current row (m->base, null when the
// row lies outside the mask); 0 outside the mask surface.
inline bool MaskBit(const BitOperation* m, LONG j) {
  LONG column = m->left + j;
  if (m->base == nullptr || column < 0 || column >= m->surfaceWidth) return false;
  return (m->base[column >> 3] & (0x80 >> (column & 7))) != 0;
}
