// The horizontal stretch routines: one destination row from one source row. Enlarging
// (Stretch) writes each source pixel over its run of destination pixels; equal widths (Copy)
// go pixel for pixel; shrinking takes the first pixel of each source run (Delete) or folds
// the run into one pixel (Mix). The ...Bit forms read 1- and 4-bit sources, the Mask... forms
// leave a run's destination pixels as they are where the mask bit of its source pixel is 0.
// Which of these a routine does is fixed at compile time.
#include "stretch_walk.h"

namespace {

enum class Walk { kStretch, kCopy, kDelete, kMix };

template <bool SubByte>
inline void ConvertAt(const StretchAxis* x, BYTE* out, const BitOperation* s, LONG j) {
  LONG column = s->left + j;
  if constexpr (SubByte) {
    x->converter(out, s->base + (column >> s->pixelSize), x->translation,
                 static_cast<ULONG>(column));
  } else {
    x->converter(out, s->base + static_cast<ptrdiff_t>(column) * s->pixelSize, x->translation, 0);
  }
}

inline BYTE* DestinationPixel(const BitOperation* d, LONG i) {
  return d->base + static_cast<ptrdiff_t>(d->left + i) * d->pixelSize;
}

template <bool Masked>
inline bool Writes(const BitOperation* m, LONG j) {
  if constexpr (Masked) return MaskBit(m, j);
  return true;
}

template <Walk W, bool SubByte, bool Masked>
void StretchRow(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                const BitOperation* m, StretchAxis* x) {
  const StretchSpan columns = VisibleColumns(clip, d);
  if (columns.Empty()) return;
  const StretchSpan valid = SourceColumns(s);
  const Rop2Routine write = x->write;
  const ULONG step = d->channelStep;
  BYTE accumulated[4] = {0, 0, 0, 0};

  if constexpr (W == Walk::kCopy) {
    for (LONG i = columns.first; i < columns.last; ++i) {
      if (!valid.Holds(i) || !Writes<Masked>(m, i)) continue;
      ConvertAt<SubByte>(x, accumulated, s, i);
      write(DestinationPixel(d, i), step, accumulated, 1);
    }
    return;
  }

  const LONG start = QueryStretchStart(x, d, s, columns.first, 1);
  SetInitValueAndSum(d, s, x, columns.first, start, 1);
  if constexpr (W == Walk::kStretch) {
    // Positions walk the destination; j is the source pixel of each run.
    LONG pos = columns.first;
    for (LONG j = start; pos < columns.last; ++j) {
      const LONG end = NextRunEnd(x, pos, columns.last);
      if (valid.Holds(j) && Writes<Masked>(m, j)) {
        ConvertAt<SubByte>(x, accumulated, s, j);
        BYTE* pixel = DestinationPixel(d, pos);
        for (LONG i = pos; i < end; ++i, pixel += d->pixelSize) write(pixel, step, accumulated, 1);
      }
      pos = end;
    }
  } else {
    // Positions walk the source; each destination pixel takes one run.
    LONG pos = start;
    for (LONG i = columns.first; i < columns.last && pos < s->width; ++i) {
      const LONG end = NextRunEnd(x, pos, s->width);
      if constexpr (W == Walk::kDelete) {
        if (valid.Holds(pos) && Writes<Masked>(m, pos)) {
          ConvertAt<SubByte>(x, accumulated, s, pos);
          write(DestinationPixel(d, i), step, accumulated, 1);
        }
      } else {
        const LONG from = std::max(pos, valid.first);
        const LONG to = std::min(end, valid.last);
        if (from < to && Writes<Masked>(m, from)) {
          ConvertAt<SubByte>(x, accumulated, s, from);
          BYTE next[4];
          for (LONG j = from + 1; j < to; ++j) {
            ConvertAt<SubByte>(x, next, s, j);
            x->combine(accumulated, 1, next, 1);
          }
          write(DestinationPixel(d, i), step, accumulated, 1);
        }
      }
      pos = end;
    }
  }
}

}  // namespace

#define QD_STRETCH_X(name, walk, subByte)                                                      \
  void name(const RECTL* clip, const BitOperation* d, const BitOperation* s, StretchAxis* x) { \
    StretchRow<Walk::walk, subByte, false>(clip, d, s, nullptr, x);                            \
  }
#define QD_STRETCH_MASK_X(name, walk, subByte)                               \
  void name(const RECTL* clip, const BitOperation* d, const BitOperation* s, \
            const BitOperation* m, StretchAxis* x) {                         \
    StretchRow<Walk::walk, subByte, true>(clip, d, s, m, x);                 \
  }

QD_STRETCH_X(StretchPixel, kStretch, false)
QD_STRETCH_X(CopyPixel, kCopy, false)
QD_STRETCH_X(DeletePixel, kDelete, false)
QD_STRETCH_X(MixPixel, kMix, false)
QD_STRETCH_X(StretchPixelBit, kStretch, true)
QD_STRETCH_X(CopyPixelBit, kCopy, true)
QD_STRETCH_X(DeletePixelBit, kDelete, true)
QD_STRETCH_X(MixPixelBit, kMix, true)
QD_STRETCH_MASK_X(StretchMaskPixel, kStretch, false)
QD_STRETCH_MASK_X(CopyMaskPixel, kCopy, false)
QD_STRETCH_MASK_X(DeleteMaskPixel, kDelete, false)
QD_STRETCH_MASK_X(MixMaskPixel, kMix, false)
QD_STRETCH_MASK_X(StretchMaskPixelBit, kStretch, true)
QD_STRETCH_MASK_X(CopyMaskPixelBit, kCopy, true)
QD_STRETCH_MASK_X(DeleteMaskPixelBit, kDelete, true)
QD_STRETCH_MASK_X(MixMaskPixelBit, kMix, true)

#undef QD_STRETCH_X
#undef QD_STRETCH_MASK_X

const NoMaskStretchX pfnNoMaskStretchX[8] = {
    StretchPixel,    CopyPixel,    DeletePixel,    MixPixel,
    StretchPixelBit, CopyPixelBit, DeletePixelBit, MixPixelBit,
};

const MaskStretchX pfnMaskStretchX[8] = {
    StretchMaskPixel,    CopyMaskPixel,    DeleteMaskPixel,    MixMaskPixel,
    StretchMaskPixelBit, CopyMaskPixelBit, DeleteMaskPixelBit, MixMaskPixelBit,
};
