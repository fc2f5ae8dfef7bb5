// EngStretchBlt: each target pixel takes the run of source pixels that maps onto it. Growing
// repeats pixels; shrinking keeps the run's first pixel (COLORONCOLOR) or folds the run's
// target values with AND (BLACKONWHITE) or OR (WHITEONBLACK). The sampled row then goes
// through the same row composer as every other transfer, with the mask choosing between
// copying (1) and keeping the target (0).
#include <algorithm>
#include <cstdint>
#include <optional>

#include "../clip_region.h"
#include "blit.h"
#include "row_composer.h"

namespace {

struct Run {
  LONG first;  // absolute source coordinate
  LONG end;
};

// The source runs of the target pixels [from, to) of an axis: target offset i of a target
// length t takes source offsets [i × s / t, (i + 1) × s / t) of a source length s (at least
// one); mirrored, offset i takes the run of t − 1 − i. Runs are cut to the source surface
// [0, limit).
std::vector<Run> RunsOf(LONG targetStart, int64_t targetLength, LONG sourceStart,
                        int64_t sourceLength, bool flip, LONG limit, LONG from, LONG to) {
  std::vector<Run> runs;
  runs.reserve(static_cast<size_t>(std::max<LONG>(to - from, 0)));
  for (LONG t = from; t < to; ++t) {
    int64_t i = flip ? targetLength - 1 - (t - targetStart) : t - targetStart;
    int64_t a = i * sourceLength / targetLength;
    int64_t b = std::max(a + 1, (i + 1) * sourceLength / targetLength);
    a = std::clamp<int64_t>(a + sourceStart, 0, limit);
    b = std::clamp<int64_t>(b + sourceStart, 0, limit);
    runs.push_back({static_cast<LONG>(a), static_cast<LONG>(b)});
  }
  return runs;
}

// The first and one past the last index of runs that are not empty (they are contiguous).
std::pair<LONG, LONG> UsableRange(const std::vector<Run>& runs) {
  LONG first = 0;
  LONG last = static_cast<LONG>(runs.size());
  while (first < last && runs[first].first >= runs[first].end) ++first;
  while (last > first && runs[last - 1].first >= runs[last - 1].end) --last;
  return {first, last};
}

class RowSampler {
 public:
  RowSampler(const engine::BitmapView& source, const engine::ColorTranslator& translate,
             ULONG mode, ULONG targetBpp)
      : source_(source), translate_(translate), mode_(mode), bits_(engine::PixelBits(targetBpp)) {}

  // Target values of the columns for the source rows of run.
  const std::vector<ULONG>& Sample(const Run& rows, const std::vector<Run>& columns) {
    if (rows.first == cached_.first && rows.end == cached_.end && !values_.empty()) return values_;
    cached_ = rows;
    values_.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) values_[c] = SampleOne(rows, columns[c]);
    return values_;
  }

 private:
  ULONG At(LONG x, LONG y) const {
    return translate_(engine::ReadPixel(source_.Row(y), x, source_.bpp)) & bits_;
  }

  ULONG SampleOne(const Run& rows, const Run& column) const {
    if (mode_ == COLORONCOLOR) return At(column.first, rows.first);
    ULONG folded = mode_ == BLACKONWHITE ? bits_ : 0;
    for (LONG y = rows.first; y < rows.end; ++y) {
      for (LONG x = column.first; x < column.end; ++x) {
        folded = mode_ == BLACKONWHITE ? folded & At(x, y) : folded | At(x, y);
      }
    }
    return folded;
  }

  const engine::BitmapView& source_;
  const engine::ColorTranslator& translate_;
  ULONG mode_;
  ULONG bits_;
  Run cached_{0, 0};
  std::vector<ULONG> values_;
};

RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

}  // namespace

BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                   XLATEOBJ* pxlo, COLORADJUSTMENT*, POINTL*, RECTL* prclDest, RECTL* prclSrc,
                   POINTL* pptlMask, ULONG iMode) {
  if (iMode != COLORONCOLOR && iMode != BLACKONWHITE && iMode != WHITEONBLACK) return FALSE;
  engine::BitmapView target;
  engine::BitmapView source;
  std::vector<BYTE> decoded;
  if (prclDest == nullptr || prclSrc == nullptr || !engine::BitmapOf(psoDest, &target) ||
      engine::IsRleFormat(target.format) || target.bpp == 0 ||
      !engine::SourceBitmapOf(psoSrc, &decoded, &source)) {
    return FALSE;
  }
  engine::BitmapView mask;
  if (psoMask != nullptr && (!engine::BitmapOf(psoMask, &mask) || mask.format != BMF_1BPP)) {
    return FALSE;
  }
  RECTL d = Ordered(*prclDest);
  RECTL s = Ordered(*prclSrc);
  bool flipX = (prclDest->right < prclDest->left) != (prclSrc->right < prclSrc->left);
  bool flipY = (prclDest->bottom < prclDest->top) != (prclSrc->bottom < prclSrc->top);
  int64_t dw = int64_t{d.right} - d.left;
  int64_t dh = int64_t{d.bottom} - d.top;
  int64_t sw = int64_t{s.right} - s.left;
  int64_t sh = int64_t{s.bottom} - s.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return TRUE;
  // Rectangles of 2^30 pixels or more on a side are beyond any surface.
  constexpr int64_t kLargest = int64_t{1} << 30;
  if (dw >= kLargest || dh >= kLargest || sw >= kLargest || sh >= kLargest) return FALSE;

  RECTL area = engine::Intersect(d, {0, 0, target.width, target.height});
  if (engine::IsEmpty(area)) return TRUE;
  std::vector<Run> columns =
      RunsOf(d.left, dw, s.left, sw, flipX, source.width, area.left, area.right);
  std::vector<Run> rows = RunsOf(d.top, dh, s.top, sh, flipY, source.height, area.top, area.bottom);
  auto [c0, c1] = UsableRange(columns);
  auto [r0, r1] = UsableRange(rows);
  RECTL usable{area.left + c0, area.top + r0, area.left + c1, area.top + r1};
  if (engine::IsEmpty(usable)) return TRUE;
  std::vector<RECTL> rects;
  if (!engine::ClipRectanglesFor(pco, usable, CD_RIGHTDOWN, &rects)) return FALSE;

  engine::ColorTranslator translate(pxlo);
  RowSampler sampler(source, translate, iMode, target.bpp);
  bool useMask = psoMask != nullptr;
  int64_t maskX = int64_t{pptlMask != nullptr ? pptlMask->x : 0} - s.left;
  int64_t maskY = int64_t{pptlMask != nullptr ? pptlMask->y : 0} - s.top;
  engine::RowComposer composer(target.bpp, 0xCC, 0xAA, useMask);
  for (const RECTL& rect : rects) {
    for (LONG y = rect.top; y < rect.bottom; ++y) {
      const Run& rowRun = rows[static_cast<size_t>(y - area.top)];
      const std::vector<ULONG>& values = sampler.Sample(rowRun, columns);
      composer.Begin(rect.left, rect.right);
      int64_t my = rowRun.first + maskY;
      bool maskRow = useMask && my >= 0 && my < mask.height;
      for (LONG x = rect.left; x < rect.right; ++x) {
        size_t c = static_cast<size_t>(x - area.left);
        composer.PutSource(x, values[c]);
        if (useMask) {
          int64_t mx = columns[c].first + maskX;
          composer.PutMask(x, maskRow && mx >= 0 && mx < mask.width &&
                                  engine::ReadPixel(mask.Row(static_cast<LONG>(my)),
                                                    static_cast<LONG>(mx), 1) != 0);
        }
      }
      composer.Finish(target.Row(y));
    }
  }
  return TRUE;
}
