// The vertical stretch routines: the rows of one clip rectangle. Enlarging (Stretch) draws
// the first row of each run and copies it to the run's other rows; equal heights (Copy) go
// row for row; shrinking draws each destination row from the first source row of its run
// (Delete) or from every row of the run, the further ones folded into the first (Mix).
#include <cstring>

#include "stretch_walk.h"

namespace {

enum class Walk { kStretch, kCopy, kDelete, kMix };

// Points the operands at destination row dy and source row sy (offsets from their tops).
void SetRows(BitOperation* d, LONG dy, BitOperation* s, LONG sy, BitOperation* m) {
  // The base is the start of the whole surface row; the row routines add the left offset
  // themselves.
  d->base = RowAddress(d, d->top + dy);
  d->current = d->base;
  s->base = RowAddress(s, s->top + sy);
  s->current = s->base;
  if (m != nullptr) {
    // The mask is indexed by the source row, not the destination row. A row outside the mask
    // surface gets a null base instead of an address beyond the bitmap.
    LONG row = m->top + sy;
    m->base = row >= 0 && row < m->surfaceHeight ? RowAddress(m, row) : nullptr;
    m->current = m->base;
  }
}

// Picks the signature at compile time, so one row loop serves both forms; the pointer that is not
// selected is never called.
template <bool Masked>
struct RowRoutine {
  NoMaskStretchX noMask;
  MaskStretchX mask;
  void operator()(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                  const BitOperation* m, StretchAxis* x) const {
    if constexpr (Masked) {
      mask(clip, d, s, m, x);
    } else {
      noMask(clip, d, s, x);
    }
  }
};

template <Walk W, bool Masked>
void StretchRows(const RECTL* clip, BitOperation* d, BitOperation* s, BitOperation* m,
                 StretchAxis* x, StretchAxis* y) {
  const StretchSpan rows = VisibleRows(clip, d);
  if (rows.Empty()) return;
  const StretchSpan valid = SourceRows(s);
  StretchRoutine routine = QueryStretchFunction(x, 0, Masked ? 1 : 0, s->subByte);
  // A fast row replaces only the unmasked routine; masked drawing always goes through the one from
  // the table.
  const RowRoutine<Masked> row{x->fastRow != nullptr ? x->fastRow : routine.noMaskX, routine.maskX};
  if (row.noMask == nullptr && row.mask == nullptr) return;

  if constexpr (W == Walk::kCopy) {
    for (LONG i = rows.first; i < rows.last; ++i) {
      if (!valid.Holds(i)) continue;
      SetRows(d, i, s, i, m);
      row(clip, d, s, m, x);
    }
    return;
  }

  // Rows clipped off the top are skipped by finding the source row that belongs to rows.first. The
  // axis must be set up from that pair before NextRunEnd is first called.
  const LONG start = QueryStretchStart(y, d, s, rows.first, 0);
  SetInitValueAndSum(d, s, y, rows.first, start, 0);
  if constexpr (W == Walk::kStretch) {
    LONG pos = rows.first;
    // pos walks destination rows while k counts source rows. For a run with pos 4 and end 7, row 4
    // is drawn and then copied to the 2 rows below it, 5 and 6. A source row outside the valid
    // span still uses up its run, leaving those rows untouched.
    for (LONG k = start; pos < rows.last; ++k) {
      const LONG end = NextRunEnd(y, pos, rows.last);
      if (valid.Holds(k)) {
        SetRows(d, pos, s, k, m);
        row(clip, d, s, m, x);
        ImitateRaster(clip, d, end - pos - 1, d->top + pos);
      }
      pos = end;
    }
  } else {
    const Rop2Routine write = x->write;
    // A nonzero channel step selects the colour fold, zero the grey one.
    const Rop2Routine fold = QueryCombineFunction(y->type, d->channelStep);
    LONG pos = start;
    for (LONG i = rows.first; i < rows.last && pos < s->height; ++i) {
      const LONG end = NextRunEnd(y, pos, s->height);
      if constexpr (W == Walk::kDelete) {
        if (valid.Holds(pos)) {
          SetRows(d, i, s, pos, m);
          row(clip, d, s, m, x);
        }
      } else {
        const LONG from = std::max(pos, valid.first);
        const LONG to = std::min(end, valid.last);
        for (LONG k = from; k < to; ++k) {
          // The row routine reads x->write on entry, so swapping it turns a plain draw into a fold
          // onto the row already drawn. QueryFastStretchFunction therefore sets no single-pixel
          // fast row when y folds, as those store pixels directly. Halftone averages step by step:
          // 100, 50, 200 give 75, then 137, so later rows weigh more.
          x->write = k == from ? write : fold;
          SetRows(d, i, s, k, m);
          row(clip, d, s, m, x);
        }
        // Without this the caller's axis would be left holding the fold.
        x->write = write;
      }
      pos = end;
    }
  }
}

}  // namespace

// Here row is counted from the top of the surface, not from the destination's top, and must
// already be painted. Only the visible columns are copied, so pixels outside the clip stay as they
// are.
void ImitateRaster(const RECTL* clip, const BitOperation* destination, LONG count, LONG row) {
  const StretchSpan columns = VisibleColumns(clip, destination);
  if (columns.Empty() || count <= 0) return;
  const size_t offset =
      static_cast<size_t>(destination->left + columns.first) * destination->pixelSize;
  const size_t bytes = static_cast<size_t>(columns.last - columns.first) * destination->pixelSize;
  const BYTE* painted = RowAddress(destination, row) + offset;
  for (LONG r = 1; r <= count; ++r) {
    std::memcpy(RowAddress(destination, row + r) + offset, painted, bytes);
  }
}

#define QD_STRETCH_Y(name, walk)                                                                   \
  void name(const RECTL* clip, BitOperation* d, BitOperation* s, StretchAxis* x, StretchAxis* y) { \
    StretchRows<Walk::walk, false>(clip, d, s, nullptr, x, y);                                     \
  }
#define QD_STRETCH_MASK_Y(name, walk)                                                             \
  void name(const RECTL* clip, BitOperation* d, BitOperation* s, BitOperation* m, StretchAxis* x, \
            StretchAxis* y) {                                                                     \
    StretchRows<Walk::walk, true>(clip, d, s, m, x, y);                                           \
  }

QD_STRETCH_Y(StretchRaster, kStretch)
QD_STRETCH_Y(CopyRaster, kCopy)
QD_STRETCH_Y(DeleteRaster, kDelete)
QD_STRETCH_Y(MixRaster, kMix)
QD_STRETCH_MASK_Y(StretchMaskRaster, kStretch)
QD_STRETCH_MASK_Y(CopyMaskRaster, kCopy)
QD_STRETCH_MASK_Y(DeleteMaskRaster, kDelete)
QD_STRETCH_MASK_Y(MixMaskRaster, kMix)

#undef QD_STRETCH_Y
#undef QD_STRETCH_MASK_Y

// A sub-byte source changes only the horizontal routine; the rows are walked alike.
const NoMaskStretchY pfnNoMaskStretchY[8] = {
    StretchRaster, CopyRaster, DeleteRaster, MixRaster,
    StretchRaster, CopyRaster, DeleteRaster, MixRaster,
};

// Entries 4 to 7 repeat 0 to 3 so that an index lines up with pfnMaskStretchX, whose upper half
// holds the sub-byte forms.
const MaskStretchY pfnMaskStretchY[8] = {
    StretchMaskRaster, CopyMaskRaster, DeleteMaskRaster, MixMaskRaster,
    StretchMaskRaster, CopyMaskRaster, DeleteMaskRaster, MixMaskRaster,
};
