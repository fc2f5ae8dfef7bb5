// Setting a stretch up: the operands, the two axes with their routines, the walk's start
// part-way along an axis, and the choice of traversal for a stretch within one surface.
#include <cstring>

#include "converters.h"
#include "geometry.h"
#include "rop2_routines.h"
#include "stretch.h"

namespace {

// A depth with no case returns 0, which InitBitOperation treats as a failed setup. More than one
// plane gives 1 whatever the depth.
BYTE PixelSizeOf(const PixelFormat& f) {
  if (f.planes > 1) return 1;
  switch (f.bitsPerPixel) {
    case 1: return 3;
    case 4: return 1;
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// Lengths along the axis: the destination's and the source's.
int64_t DestinationLength(const BitOperation* d, ULONG horizontal) {
  return horizontal != 0 ? d->width : d->height;
}
int64_t SourceLength(const BitOperation* s, ULONG horizontal) {
  return horizontal != 0 ? s->width : s->height;
}

// Splits the longer length into as many runs as the shorter one has pixels. Enlarging 4 source
// pixels to 10 gives small 4, quotient 2, remainder 2, and NextRunEnd then hands out runs of 2, 3,
// 2 and 3. On failure the axis is left untouched.
ULONG InitAxis(StretchAxis* axis, int64_t destination, int64_t source, ULONG iMode) {
  // Lengths below 1 are refused so that small can divide. The upper limit has to stay within
  // USHORT, because the fields below are narrowed to it.
  if (destination < 1 || source < 1 || destination > kMaxStretchLength ||
      source > kMaxStretchLength) {
    return 0;
  }
  int64_t small = destination;
  int64_t larger = destination;
  ULONG type = kStretchEqual;
  if (destination < source) {
    larger = source;
    type = iMode;
    // iMode is checked only on an axis that shrinks; an equal or enlarged axis ignores it, so the
    // two axes of one call can end up with different types.
    if (type < kStretchBlackOnWhite || type > kStretchHalftone) return 0;
  } else if (destination > source) {
    small = source;
    type = kStretchEnlarge;
  }
  std::memset(axis, 0, sizeof *axis);
  axis->small = static_cast<USHORT>(small);
  axis->quotient = static_cast<USHORT>(larger / small);
  axis->remainder = static_cast<USHORT>(larger % small);
  axis->type = type;
  return 1;
}

// The walk kind of an axis type: 0 Stretch, 1 Copy, 2 Delete, 3 Mix; -1 for none.
int WalkKind(ULONG type) {
  switch (type) {
    case kStretchEnlarge: return 0;
    case kStretchEqual: return 1;
    case kStretchColorOnColor: return 2;
    case kStretchBlackOnWhite:
    case kStretchWhiteOnBlack:
    case kStretchHalftone: return 3;
    default: return -1;
  }
}

}  // namespace

// Returns the row direction, -1 or 1, or 0 on failure. A null surface also gives 0 and leaves the
// operand zeroed, which is how VXStretchBlt sets up an absent mask.
SHORT InitBitOperation(const SurfaceStruct* surface, BitOperation* out) {
  std::memset(out, 0, sizeof *out);
  if (surface == nullptr) return 0;
  const PixelFormat& f = *surface->format;
  BYTE size = PixelSizeOf(f);
  if (size == 0) return 0;
  const RECTL& r = surface->rect;
  out->left = r.left;
  out->top = r.top;
  out->right = r.right;
  out->bottom = r.bottom;
  // The difference is taken in 64 bits because edges at -2000000000 and 2000000000 lie 4000000000
  // apart, more than a LONG holds. It may still be zero or negative, so callers check it.
  out->width = SaturateToLong(int64_t{r.right} - r.left);
  out->height = SaturateToLong(int64_t{r.bottom} - r.top);
  out->stride = surface->stride;
  out->pixelSize = size;
  out->subByte = f.bitsPerPixel == 1 || f.bitsPerPixel == 4 ? 1 : 0;
  // The stride is stored without a sign, so this is what makes RowStep go up or down in memory.
  out->orientation = (surface->bitmapFlags & kBitmapBottomUp) != 0 ? -1 : 1;
  out->base = surface->scan0;
  out->current = surface->scan0;
  out->channelStep =
      (f.packed != 0 && f.bitsPerPixel >= 24) || surface->kind == kKindCompact ? 1 : 0;
  out->scan0 = surface->scan0;
  out->surfaceWidth = surface->width;
  out->surfaceHeight = surface->height;
  return out->orientation;
}

// Only x receives the converter, combine and write routines; y gets just its lengths, type and
// translation. InitAxis clears the axis, so it has to run before these fields are set.
ULONG InitStretchMode(StretchAxis* x, StretchAxis* y, const BitOperation* destination,
                      const BitOperation* source, const SurfaceStruct* destinationSurface,
                      const SurfaceStruct* sourceSurface, ULONG iMode, BYTE direction) {
  if (direction != 0) return 0;
  if (InitAxis(x, destination->width, source->width, iMode) == 0) return 0;
  if (InitAxis(y, destination->height, source->height, iMode) == 0) return 0;
  x->translation = sourceSurface->format->xlate;
  y->translation = sourceSurface->format->xlate;
  x->converter = QueryConvertFunction(destinationSurface, sourceSurface, 1);
  if (x->converter == nullptr) return 0;
  // The grey band has one channel and takes the grey combine and write routines; other targets
  // with three channels take the colour ones.
  ULONG color = destinationSurface->format->channels != 1 ? 1 : 0;
  x->combine = QueryCombineFunction(x->type, color);
  x->write = color != 0 ? Rop2CopyPen_Color24BPP : CopyGray8BPP;
  return 1;
}

// Sets at most one of the four members. Each table holds the four walk kinds and then the same
// four for sub-byte sources, so a halftone axis with a 4 bpp source uses index 3 + 4 = 7. An
// unknown type returns the routine as constructed.
StretchRoutine QueryStretchFunction(const StretchAxis* axis, ULONG vertical, ULONG mask,
                                    ULONG subByte) {
  StretchRoutine routine;
  int kind = WalkKind(axis->type);
  if (kind < 0) return routine;
  int index = kind + (subByte != 0 ? 4 : 0);
  if (vertical != 0) {
    if (mask != 0) {
      routine.maskY = pfnMaskStretchY[index];
    } else {
      routine.noMaskY = pfnNoMaskStretchY[index];
    }
  } else if (mask != 0) {
    routine.maskX = pfnMaskStretchX[index];
  } else {
    routine.noMaskX = pfnNoMaskStretchX[index];
  }
  return routine;
}

// Scales a destination offset to the source, rounding toward zero: offset 5 of 10 over 4 source
// pixels gives 5 * 4 / 10 = 2.
LONG StretchPosition(const StretchAxis*, const BitOperation* destination,
                     const BitOperation* source, LONG offset, ULONG horizontal) {
  int64_t length = DestinationLength(destination, horizontal);
  if (length <= 0) return 0;
  return SaturateToLong(int64_t{offset} * SourceLength(source, horizontal) / length);
}

LONG QueryStretchStart(const StretchAxis* axis, const BitOperation* destination,
                       const BitOperation* source, LONG a, ULONG horizontal) {
  LONG b = StretchPosition(axis, destination, source, a, horizontal);
  if (axis->type == kStretchEnlarge) {
    // Run k of the walk starts at destination offset k × larger / small; the proportional
    // position can fall one run short of the run that holds a.
    int64_t small = SourceLength(source, horizontal);
    int64_t larger = DestinationLength(destination, horizontal);
    // With 4 pixels enlarged to 10 the runs start at 0, 2, 5 and 7. For a = 2 the proportion gives
    // b = 0, but run 1 starts at 1 * 10 / 4 = 2, so b becomes 1. One step is enough because small
    // is less than larger.
    if ((int64_t{b} + 1) * larger / small <= a) ++b;
  }
  return b;
}

// Puts the axis in the state a walk from offset 0 would have reached at a, so a clipped start
// yields the same runs as a full one. b must come from QueryStretchStart for the same a, and
// InitAxis must have set small.
void SetInitValueAndSum(const BitOperation* destination, const BitOperation* source,
                        StretchAxis* axis, LONG a, LONG b, ULONG horizontal) {
  int64_t small = axis->small;
  int64_t larger = axis->type == kStretchEnlarge ? DestinationLength(destination, horizontal)
                                                 : SourceLength(source, horizontal);
  axis->lead = 0;
  axis->error = 0;
  switch (axis->type) {
    case kStretchEnlarge:
      // lead is the part of run b already passed. For 4 to 10 with a = 6, b is 2 and its run
      // starts at 5, so lead is 1 and NextRunEnd stops at 6 + 2 - 1 = 7.
      axis->lead = SaturateToLong(a - int64_t{b} * larger / small);
      axis->error = static_cast<USHORT>(int64_t{b} * larger % small);
      break;
    case kStretchEqual: break;
    // When shrinking, runs are counted by destination pixel, so the error comes from a. For 10 to
    // 4 with a = 1 it is 10 % 4 = 2, and the next run goes from source offset 2 to 5.
    default: axis->error = static_cast<USHORT>(int64_t{a} * larger % small); break;
  }
}

BYTE SelectDirectionForStretch(const SurfaceStruct* destination, const SurfaceStruct* source) {
  const RECTL& d = destination->rect;
  const RECTL& s = source->rect;
  // This test comes before the scan0 comparison, so a negative right or bottom edge gives 255 even
  // for two different surfaces.
  if (d.right < 0 || d.bottom < 0 || s.right < 0 || s.bottom < 0) return 255;
  if (destination->scan0 != source->scan0) return 0;
  if (d.left > s.right || d.right < s.left) return 0;
  if (d.top > s.bottom) return 0;
  if (d.top == s.bottom) return 255;
  return 0;
}
