// EngStretchBlt: each target pixel takes the run of source pixels that maps onto it. Growing
// repeats pixels; shrinking keeps the run's first pixel (COLORONCOLOR) or folds the run's
// target values with AND (BLACKONWHITE) or OR (WHITEONBLACK). HALFTONE takes the mean colour
// of the run: onto 1 bpp its grey level under the colour adjustment is screened from the
// halftone origin into the target's black and white, onto deeper targets the mean colour is
// the target value. The sampled row then goes through the same row composer as every other
// transfer, with the mask choosing between copying (1) and keeping the target (0).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "../clip_region.h"
#include "blit.h"
#include "device_punt.h"
#include "halftone.h"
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

// What halftoning needs to know of the values: the colour behind a source value and the
// target values of colours. Without the translation's palettes a translated value is read
// by the target's depth: black (0) or white (1), a grey level (4 and 8 bpp), a 5-5-5 colour
// (16 bpp) or a colour with blue in its low byte (24 and 32 bpp).
class HalftoneColours {
 public:
  HalftoneColours(XLATEOBJ* pxlo, const engine::ColorTranslator& translate, ULONG targetBpp)
      : translate_(translate), bpp_(targetBpp) {
    known_ = engine::PalettesOfXlate(pxlo, &source_, &destination_);
    if (known_ && source_.mode == PAL_INDEXED) {
      indexed_.reserve(source_.colors.size());
      for (ULONG i = 0; i < source_.colors.size(); ++i) indexed_.push_back(source_.Decode(i));
    }
    if (known_ && destination_.mode == PAL_INDEXED && !destination_.colors.empty()) {
      ULONG darkest = 0, lightest = 0;
      int low = 1 << 30, high = -1;
      for (ULONG i = 0; i < destination_.colors.size(); ++i) {
        const engine::Rgb c = destination_.Decode(i);
        const int y = 30 * c.r + 59 * c.g + 11 * c.b;
        if (y < low) low = y, darkest = i;
        if (y > high) high = y, lightest = i;
      }
      black_ = darkest;
      white_ = lightest;
    } else if (known_) {
      black_ = destination_.Encode({0, 0, 0});
      white_ = destination_.Encode({255, 255, 255});
    }
  }

  engine::Rgb ColourOf(ULONG sourceValue) const {
    if (sourceValue < indexed_.size()) return indexed_[sourceValue];
    if (known_) return source_.Decode(sourceValue);
    const ULONG v = translate_(sourceValue);
    switch (bpp_) {
      case 1: return v & 1 ? engine::Rgb{255, 255, 255} : engine::Rgb{0, 0, 0};
      case 4: {
        const BYTE g = static_cast<BYTE>((v & 0x0F) * 17);
        return {g, g, g};
      }
      case 8: return {static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)};
      case 16: {
        auto field = [v](int shift) { return static_cast<BYTE>(((v >> shift) & 0x1F) * 255 / 31); };
        return {field(10), field(5), field(0)};
      }
      default: return {static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
    }
  }

  ULONG ValueOf(const engine::Rgb& c) const {
    if (known_) return destination_.Encode(c);
    const ULONG grey = (30u * c.r + 59u * c.g + 11u * c.b) / 100u;
    switch (bpp_) {
      case 1: return grey >= 128 ? 1 : 0;
      case 4: return grey >> 4;
      case 8: return grey;
      case 16: return (ULONG{c.r} >> 3) << 10 | (ULONG{c.g} >> 3) << 5 | (ULONG{c.b} >> 3);
      default: return ULONG{c.r} << 16 | ULONG{c.g} << 8 | c.b;
    }
  }

  ULONG black() const { return black_; }
  ULONG white() const { return white_; }

 private:
  const engine::ColorTranslator& translate_;
  ULONG bpp_;
  bool known_ = false;
  engine::PaletteData source_;
  engine::PaletteData destination_;
  std::vector<engine::Rgb> indexed_;  // the decoded colours of an indexed source palette
  ULONG black_ = 0;
  ULONG white_ = 1;
};

// The value of each target column for one run of source rows: a target value, or for
// halftoning onto 1 bpp the grey level that the screen turns into black or white.
class RowSampler {
 public:
  RowSampler(const engine::BitmapView& source, const engine::ColorTranslator& translate, ULONG mode,
             ULONG targetBpp, const HalftoneColours& colours, const engine::ToneAdjustment& tones)
      : source_(source),
        translate_(translate),
        mode_(mode),
        targetBpp_(targetBpp),
        bits_(engine::PixelBits(targetBpp)),
        colours_(colours),
        tones_(tones) {}

  const std::vector<ULONG>& Sample(const Run& rows, const std::vector<Run>& columns) {
    if (rows.first == cached_.first && rows.end == cached_.end && !values_.empty()) return values_;
    cached_ = rows;
    values_.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
      // A column whose run lies off the source is never drawn: it has no value to sample.
      if (columns[c].first >= columns[c].end) {
        values_[c] = 0;
        continue;
      }
      // Enlarging repeats a run over neighbouring columns: its value once.
      const bool repeat =
          c > 0 && columns[c].first == columns[c - 1].first && columns[c].end == columns[c - 1].end;
      values_[c] = repeat ? values_[c - 1] : SampleOne(rows, columns[c]);
    }
    return values_;
  }

 private:
  ULONG Raw(LONG x, LONG y) const { return engine::ReadPixel(source_.Row(y), x, source_.bpp); }
  ULONG At(LONG x, LONG y) const { return translate_(Raw(x, y)) & bits_; }

  // The mean colour of the run's source pixels.
  engine::Rgb Mean(const Run& rows, const Run& column) const {
    if (rows.end - rows.first == 1 && column.end - column.first == 1) {
      return colours_.ColourOf(Raw(column.first, rows.first));
    }
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (LONG y = rows.first; y < rows.end; ++y) {
      for (LONG x = column.first; x < column.end; ++x) {
        const engine::Rgb c = colours_.ColourOf(Raw(x, y));
        r += c.r;
        g += c.g;
        b += c.b;
        ++n;
      }
    }
    return {static_cast<BYTE>((r + n / 2) / n), static_cast<BYTE>((g + n / 2) / n),
            static_cast<BYTE>((b + n / 2) / n)};
  }

  ULONG SampleOne(const Run& rows, const Run& column) {
    if (mode_ == COLORONCOLOR) return At(column.first, rows.first);
    if (mode_ == HALFTONE && targetBpp_ == 1 && source_.bpp <= 8 && rows.end - rows.first == 1 &&
        column.end - column.first == 1) {
      // One source pixel of at most 256 values: its level, once per value and call.
      const ULONG value = Raw(column.first, rows.first);
      short& level = levels_[value & 0xFF];
      if (level < 0) level = static_cast<short>(tones_.LevelOf(colours_.ColourOf(value)));
      return static_cast<ULONG>(level);
    }
    if (mode_ == HALFTONE) {
      const engine::Rgb mean = Mean(rows, column);
      if (targetBpp_ == 1) return static_cast<ULONG>(tones_.LevelOf(mean));
      return colours_.ValueOf(mean) & bits_;
    }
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
  ULONG targetBpp_;
  ULONG bits_;
  const HalftoneColours& colours_;
  const engine::ToneAdjustment& tones_;
  Run cached_{0, 0};
  std::array<short, 256> levels_ = [] {
    std::array<short, 256> unknown;
    unknown.fill(-1);
    return unknown;
  }();
  std::vector<ULONG> values_;
};

RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

}  // namespace

BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                   XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                   RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) {
  if (iMode != COLORONCOLOR && iMode != BLACKONWHITE && iMode != WHITEONBLACK &&
      iMode != HALFTONE) {
    return FALSE;
  }
  if (engine::IsDeviceSurface(psoDest)) {
    return engine::PuntStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                                  prclSrc, pptlMask, iMode);
  }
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
  const HalftoneColours colours(pxlo, translate, target.bpp);
  const engine::ToneAdjustment tones(pca);
  const bool screened = iMode == HALFTONE && target.bpp == 1;
  const POINTL screenOrigin = pptlHTOrg != nullptr ? *pptlHTOrg : POINTL{0, 0};
  RowSampler sampler(source, translate, iMode, target.bpp, colours, tones);
  bool useMask = psoMask != nullptr;
  int64_t maskX = int64_t{pptlMask != nullptr ? pptlMask->x : 0} - s.left;
  int64_t maskY = int64_t{pptlMask != nullptr ? pptlMask->y : 0} - s.top;
  engine::RowComposer composer(target.bpp, 0xCC, 0xAA, useMask);
  for (const RECTL& rect : rects) {
    for (LONG y = rect.top; y < rect.bottom; ++y) {
      const Run& rowRun = rows[static_cast<size_t>(y - area.top)];
      const std::vector<ULONG>& values = sampler.Sample(rowRun, columns);
      composer.Begin(rect.left, rect.right);
      engine::ScreenRow screen(y, screenOrigin);
      screen.Start(rect.left, screenOrigin);
      int64_t my = rowRun.first + maskY;
      bool maskRow = useMask && my >= 0 && my < mask.height;
      for (LONG x = rect.left; x < rect.right; ++x) {
        size_t c = static_cast<size_t>(x - area.left);
        if (screened) {
          const bool white = screen.NextIsWhite(static_cast<int>(values[c]));
          composer.PutSource(x, white ? colours.white() : colours.black());
        } else {
          composer.PutSource(x, values[c]);
        }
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
