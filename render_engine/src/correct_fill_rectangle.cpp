/*
 * Fits the operands of a blit to the clip and to each other. The destination rectangle is cut
 * first, the same margins are taken off the source, and whatever the source surface then cuts off
 * is taken off the destination again. Only after that are start addresses, size and the pattern
 * and mask phases derived, so they describe the final rectangle.
 */
#include <cstdint>

#include "bit_blt.h"
#include "geometry.h"

namespace {

// The address of pixel (x, y) of an operand; a sub-byte operand keeps the row address (its
// pixel index is the clipped rectangle's column).
BYTE* PixelAddress(const DibInfo* operand, LONG x, LONG y) {
  BYTE* row = operand->Base + static_cast<ptrdiff_t>(y) * operand->Stride;
  if (operand->SubByte != 0) return row;
  return row + static_cast<ptrdiff_t>(x) * operand->PixelSize;
}

// The starting corner of the traversal: the last column or row on a reversed axis.
BYTE* StartAddress(const DibInfo* operand) {
  // Right and bottom are exclusive, so a reversed axis starts one pixel inside them.
  const RECTL& r = operand->ClipRect;
  return PixelAddress(operand, operand->XStep < 0 ? r.right - 1 : r.left,
                      operand->YStep < 0 ? r.bottom - 1 : r.top);
}

}  // namespace

ULONG CheckRectangle(const DibInfo* operand, RECTL* rectangle) {
  if (rectangle->left < 0) rectangle->left = 0;
  if (rectangle->top < 0) rectangle->top = 0;
  if (rectangle->right > operand->Width) rectangle->right = operand->Width;
  if (rectangle->bottom > operand->Height) rectangle->bottom = operand->Height;
  return rectangle->left < rectangle->right && rectangle->top < rectangle->bottom ? 1 : 0;
}

ULONG CorrectFillRectangle(BltInfo* info, DibInfo* destination, DibInfo* source, DibInfo* pattern,
                           DibInfo* mask, const RECTL* clip) {
  RECTL r = IntersectRect(destination->Rect, *clip);
  if (CheckRectangle(destination, &r) == 0) return 0;
  const RECTL& whole = destination->Rect;
  // The margins are taken in 64 bits, as the difference of two LONG coordinates may not fit in a
  // LONG.
  int64_t dl = int64_t{r.left} - whole.left;
  int64_t dt = int64_t{r.top} - whole.top;
  int64_t dr = int64_t{whole.right} - r.right;
  int64_t db = int64_t{whole.bottom} - r.bottom;

  if (source->Base != nullptr) {
    const RECTL& from = source->Rect;
    RECTL s{SaturateToLong(from.left + dl), SaturateToLong(from.top + dt),
            SaturateToLong(from.right - dr), SaturateToLong(from.bottom - db)};
    // Kept uncut to measure the loss: if 5 columns are clipped and the source began at -8, it asks
    // for -3, is cut to 0, and the destination's left edge moves 3 further.
    RECTL asked = s;
    if (CheckRectangle(source, &s) == 0) return 0;
    // What the source surface cut off, the destination loses too.
    r.left += s.left - asked.left;
    r.top += s.top - asked.top;
    r.right -= asked.right - s.right;
    r.bottom -= asked.bottom - s.bottom;
    if (r.left >= r.right || r.top >= r.bottom) return 0;
    source->ClipRect = s;
    source->Current = StartAddress(source);
  }
  // Stored after the last return of 0, so a call that finds nothing to draw leaves the operands
  // unchanged.
  destination->ClipRect = r;
  destination->Current = StartAddress(destination);
  info->Width = r.right - r.left;
  info->Height = r.bottom - r.top;

  if (pattern->Base != nullptr && pattern->Width > 0 && pattern->Height > 0) {
    // The phase follows surface coordinates: an origin of 3, a left edge of 10 and a width of 8
    // give column 5.
    pattern->ClipRect.left =
        PositiveRemainder(int64_t{pattern->Rect.left} + r.left, pattern->Width);
    pattern->ClipRect.top = PositiveRemainder(int64_t{pattern->Rect.top} + r.top, pattern->Height);
  }
  if (mask->Base != nullptr && mask->Width > 0 && mask->Height > 0) {
    int64_t x = mask->Rect.left;
    int64_t y = mask->Rect.top;
    // An implicit mask is tiled over the surface like the pattern; an explicit one is anchored at
    // the unclipped destination's corner, so just the clipped margin is added.
    if (info->ImplicitMask != 0) {
      x += r.left;
      y += r.top;
    } else {
      x += int64_t{r.left} - whole.left;
      y += int64_t{r.top} - whole.top;
    }
    mask->ClipRect.left = PositiveRemainder(x, mask->Width);
    mask->ClipRect.top = PositiveRemainder(y, mask->Height);
  }
  return 1;
}
