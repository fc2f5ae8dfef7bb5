#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rop2_routines.h"
#include "stretch_walk.h"

namespace {

enum class Walk { kStretch, kCopy, kDelete };

// Source pixels converted in one go when the pixels of a piece of a row span at most this
// many; otherwise each one needed is converted on its own.
constexpr LONG kSpanPixels = 4 * kRowChunkPixels;

bool SharesMemory(const BitOperation* a, const BitOperation* b) {
  auto span = [](const BitOperation* x, uintptr_t* low, uintptr_t* high) {
    uintptr_t stride = x->stride;
    uintptr_t base = reinterpret_cast<uintptr_t>(x->scan0);
    uintptr_t rows = static_cast<uintptr_t>(std::max<LONG>(x->surfaceHeight, 1));
    *low = x->orientation < 0 ? base - (rows - 1) * stride : base;
    *high = *low + rows * stride;
  };
  uintptr_t aLow, aHigh, bLow, bHigh;
  span(a, &aLow, &aHigh);
  span(b, &bLow, &bHigh);
  return aLow < bHigh && bLow < aHigh;
}

// The source pixel of each destination pixel of a row, walked piece by piece.
template <Walk W>
class RowWalk {
 public:
  RowWalk(StretchAxis* x, const BitOperation* d, const BitOperation* s, StretchSpan columns)
      : x_(x), s_(s), last_(columns.last) {
    if constexpr (W == Walk::kCopy) return;
    start_ = QueryStretchStart(x, d, s, columns.first, 1);
    SetInitValueAndSum(d, s, x, columns.first, start_, 1);
    if constexpr (W == Walk::kStretch) {
      pos_ = columns.first;
      runEnd_ = NextRunEnd(x_, pos_, last_);
      j_ = start_;
    } else {
      pos_ = start_;
    }
  }

  // The source offset of destination offset i (called for i in order), or -1 once the
  // source is used up.
  LONG SourceOf(LONG i) {
    if constexpr (W == Walk::kCopy) {
      return i;
    } else if constexpr (W == Walk::kStretch) {
      while (i >= runEnd_) {
        pos_ = runEnd_;
        runEnd_ = NextRunEnd(x_, pos_, last_);
        ++j_;
      }
      return j_;
    } else {
      if (pos_ >= s_->width) return -1;
      LONG j = pos_;
      pos_ = NextRunEnd(x_, pos_, s_->width);
      return j;
    }
  }

 private:
  StretchAxis* x_;
  const BitOperation* s_;
  LONG last_;
  LONG start_ = 0;
  LONG pos_ = 0;
  LONG runEnd_ = 0;
  LONG j_ = 0;
};

template <Walk W, ULONG Bytes>
void FastRow(const RECTL* clip, const BitOperation* d, const BitOperation* s, StretchAxis* x) {
  const StretchSpan columns = VisibleColumns(clip, d);
  if (columns.Empty()) return;
  const StretchSpan valid = SourceColumns(s);
  const RowPlan& plan = *x->rows;
  RowWalk<W> walk(x, d, s, columns);
  LONG sources[kRowChunkPixels];
  BYTE converted[kSpanPixels * Bytes + 4];  // a per-pixel converter may write four bytes
  for (LONG first = columns.first; first < columns.last; first += kRowChunkPixels) {
    const LONG n = std::min(kRowChunkPixels, columns.last - first);
    LONG low = INT32_MAX;
    LONG high = -1;
    bool exhausted = false;
    for (LONG k = 0; k < n; ++k) {
      LONG j = exhausted ? -1 : walk.SourceOf(first + k);
      exhausted = j < 0;
      if (!valid.Holds(j)) j = -1;
      sources[k] = j;
      if (j >= 0) {
        low = std::min(low, j);
        high = std::max(high, j);
      }
    }
    if (high < 0) {
      if (exhausted) return;
      continue;
    }
    BYTE* row = d->base + static_cast<ptrdiff_t>(d->left + first) * Bytes;
    if (high - low < kSpanPixels) {
      plan.Convert(&plan, converted, s->base, s->left + low, high - low + 1);
      for (LONG k = 0; k < n; ++k) {
        if (sources[k] >= 0) {
          std::memcpy(row + k * Bytes, converted + static_cast<size_t>(sources[k] - low) * Bytes,
                      Bytes);
        }
      }
    } else {
      BYTE pixel[4];
      for (LONG k = 0; k < n; ++k) {
        if (sources[k] < 0) continue;
        LONG column = s->left + sources[k];
        if (s->subByte != 0) {
          plan.Converter(pixel, s->base + (column >> s->pixelSize), plan.Translation,
                         static_cast<ULONG>(column));
        } else {
          plan.Converter(pixel, s->base + static_cast<ptrdiff_t>(column) * s->pixelSize,
                         plan.Translation, 0);
        }
        std::memcpy(row + k * Bytes, pixel, Bytes);
      }
    }
    if (exhausted) return;
  }
}

// The folds of the shrinking modes, byte by byte: AND, OR, or halving the sum.
enum class Fold { kAnd, kOr, kAverage };

template <Fold F>
inline BYTE FoldByte(BYTE a, BYTE b) {
  if constexpr (F == Fold::kAnd) return a & b;
  if constexpr (F == Fold::kOr) return a | b;
  return static_cast<BYTE>((a + b) / 2);
}

// A shrunk row folding each run of source pixels into one: the run's pixels converted with
// the row's others, folded in place, and handed to the axis's write routine (a copy, or the
// vertical fold while a run of rows is folded).
template <Fold F, ULONG Bytes>
void FastMixRow(const RECTL* clip, const BitOperation* d, const BitOperation* s, StretchAxis* x) {
  const StretchSpan columns = VisibleColumns(clip, d);
  if (columns.Empty()) return;
  const StretchSpan valid = SourceColumns(s);
  const RowPlan& plan = *x->rows;
  const Rop2Routine write = x->write;
  const ULONG step = d->channelStep;
  LONG pos = QueryStretchStart(x, d, s, columns.first, 1);
  SetInitValueAndSum(d, s, x, columns.first, pos, 1);
  // The source pixels [low, high) converted; the runs only ever move on.
  BYTE converted[kSpanPixels * Bytes + 4];  // a per-pixel converter may write four bytes
  LONG low = 0;
  LONG high = 0;
  auto pixel = [&](LONG j) -> const BYTE* {
    if (j >= high) {
      low = j;
      high = std::min(j + kSpanPixels, valid.last);
      plan.Convert(&plan, converted, s->base, s->left + low, high - low);
    }
    return converted + static_cast<size_t>(j - low) * Bytes;
  };
  for (LONG i = columns.first; i < columns.last && pos < s->width; ++i) {
    const LONG end = NextRunEnd(x, pos, s->width);
    const LONG from = std::max(pos, valid.first);
    const LONG to = std::min(end, valid.last);
    pos = end;
    if (from >= to) continue;
    BYTE accumulated[4];
    std::memcpy(accumulated, pixel(from), Bytes);
    for (LONG j = from + 1; j < to; ++j) {
      const BYTE* p = pixel(j);
      for (ULONG b = 0; b < Bytes; ++b) accumulated[b] = FoldByte<F>(accumulated[b], p[b]);
    }
    write(d->base + static_cast<ptrdiff_t>(d->left + i) * Bytes, step, accumulated, 1);
  }
}

template <Fold F>
void FastMixPixel(const RECTL* clip, const BitOperation* d, const BitOperation* s, StretchAxis* x) {
  if (x->rows->BytesPerPixel == 3) {
    FastMixRow<F, 3>(clip, d, s, x);
  } else {
    FastMixRow<F, 1>(clip, d, s, x);
  }
}

// The walk kind of an axis type that takes one source pixel a destination pixel: 0 Stretch,
// 1 Copy, 2 Delete; -1 for the folding ones.
int SinglePixelKind(ULONG type) {
  switch (type) {
    case kStretchEnlarge: return 0;
    case kStretchEqual: return 1;
    case kStretchColorOnColor: return 2;
    default: return -1;
  }
}

}  // namespace

void FastStretchPixel(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                      StretchAxis* x) {
  if (x->rows->BytesPerPixel == 3) {
    FastRow<Walk::kStretch, 3>(clip, d, s, x);
  } else {
    FastRow<Walk::kStretch, 1>(clip, d, s, x);
  }
}

void FastCopyPixel(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                   StretchAxis* x) {
  if (x->rows->BytesPerPixel == 3) {
    FastRow<Walk::kCopy, 3>(clip, d, s, x);
  } else {
    FastRow<Walk::kCopy, 1>(clip, d, s, x);
  }
}

void FastDeletePixel(const RECTL* clip, const BitOperation* d, const BitOperation* s,
                     StretchAxis* x) {
  if (x->rows->BytesPerPixel == 3) {
    FastRow<Walk::kDelete, 3>(clip, d, s, x);
  } else {
    FastRow<Walk::kDelete, 1>(clip, d, s, x);
  }
}

void QueryFastStretchFunction(const BitOperation* d, const BitOperation* s, StretchAxis* x,
                              const StretchAxis* y, RowPlan* plan) {
  x->fastRow = nullptr;
  x->rows = nullptr;
  // The single-pixel rows store their pixels themselves; the folding one hands them to the
  // axis's write routine, which a vertical fold replaces.
  const int kind = SinglePixelKind(x->type);
  const bool folds = x->type == kStretchBlackOnWhite || x->type == kStretchWhiteOnBlack ||
                     x->type == kStretchHalftone;
  if ((kind < 0 && !folds) || (kind >= 0 && SinglePixelKind(y->type) < 0) || d->subByte != 0) {
    return;
  }
  ULONG bytes = 0;
  if (x->write == Rop2CopyPen_Color24BPP && d->pixelSize == 3 && d->channelStep == 1) {
    bytes = 3;
  } else if (x->write == CopyGray8BPP && d->pixelSize == 1) {
    bytes = 1;
  } else {
    return;
  }
  if (SharesMemory(d, s)) return;
  plan->BytesPerPixel = bytes;
  plan->Converter = x->converter;
  plan->Translation = x->translation;
  plan->SourcePixelSize = s->pixelSize;
  DibInfo source{};
  source.SubByte = s->subByte;
  source.PixelSize = s->pixelSize;
  plan->Convert = QueryRowConvert(plan, &source);
  if (plan->Convert == nullptr) return;
  static constexpr decltype(StretchAxis::fastRow) kFastRows[3] = {FastStretchPixel, FastCopyPixel,
                                                                  FastDeletePixel};
  switch (x->type) {
    case kStretchBlackOnWhite: x->fastRow = FastMixPixel<Fold::kAnd>; break;
    case kStretchWhiteOnBlack: x->fastRow = FastMixPixel<Fold::kOr>; break;
    case kStretchHalftone: x->fastRow = FastMixPixel<Fold::kAverage>; break;
    default: x->fastRow = kFastRows[kind]; break;
  }
  x->rows = plan;
}
