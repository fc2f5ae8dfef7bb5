/*
 * Runs a resolved Blit over its target. RunBlit cuts the area to what target, source and mask
 * cover, gets the clip rectangles in an order that suits overlapping pixels, and composes them row
 * by row. For a row, the composer is begun, its source, pattern and mask operands are filled, and
 * only Finish is given the target row. SpanFiller takes the same steps for spans supplied one at a
 * time, without a source. The Blit only points at its operands, so they must outlive the run.
 */
#include "blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "../clip_region.h"

namespace engine {

namespace {

LONG Clamped(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Subtracts the offset, which turns source or mask bounds into target coordinates: a source 100
// wide with sourceDx 10 covers target columns -10 to 90.
RECTL Shifted(const RECTL& r, LONG dx, LONG dy) {
  return {Clamped(int64_t{r.left} - dx), Clamped(int64_t{r.top} - dy),
          Clamped(int64_t{r.right} - dx), Clamped(int64_t{r.bottom} - dy)};
}

RECTL BoundsOf(const BitmapView& v) { return {0, 0, v.width, v.height}; }

void FillSource(const Blit& blit, RowComposer& c, LONG y, LONG x0, LONG x1) {
  const BitmapView& s = *blit.source;
  const BYTE* row = s.Row(y + blit.sourceDy);
  LONG sx = x0 + blit.sourceDx;
  bool identity = blit.translator == nullptr || blit.translator->IsIdentity();
  // Raw bytes can be copied only when the values need no translation and a pixel fills whole
  // bytes. Below 8 bits a span may start inside a byte, so those pixels go through ReadPixel.
  if (identity && s.bpp == blit.target.bpp && s.bpp >= 8) {
    size_t bytes = s.bpp / 8;
    std::memcpy(c.SourceBytes(), row + static_cast<size_t>(sx) * bytes,
                static_cast<size_t>(x1 - x0) * bytes);
    return;
  }
  for (LONG x = x0; x < x1; ++x, ++sx) {
    ULONG v = ReadPixel(row, sx, s.bpp);
    c.PutSource(x, identity ? v : (*blit.translator)(v));
  }
}

void FillPattern(const Blit& blit, RowComposer& c, LONG y, LONG x0, LONG x1) {
  const PatternOperand& p = *blit.pattern;
  if (p.solid) {
    c.FillPattern(p.solidValue);
    return;
  }
  size_t first = p.IndexOf(x0, y);
  // Splits the index into row start and column. With width 8, an index of 19 gives row start 16
  // and column 3, so the first copy takes at most 5 pixels and later ones start at column 0.
  size_t rowStart = first - first % static_cast<size_t>(p.width);
  size_t column = first - rowStart;
  size_t width = static_cast<size_t>(p.width);
  if (!p.bytes.empty()) {
    // Whole-byte pixels: the pattern row's bytes, repeated.
    size_t pixelBytes = c.bpp() / 8;
    const BYTE* row = p.bytes.data() + rowStart * pixelBytes;
    BYTE* out = c.PatternBytes();
    size_t left = static_cast<size_t>(x1 - x0);
    while (left > 0) {
      size_t n = std::min(left, width - column);
      std::memcpy(out, row + column * pixelBytes, n * pixelBytes);
      out += n * pixelBytes;
      left -= n;
      column = 0;
    }
    return;
  }
  const ULONG* row = p.pixels.data() + rowStart;
  for (LONG x = x0; x < x1; ++x) {
    c.PutPattern(x, row[column]);
    if (++column == width) column = 0;
  }
}

void FillMask(const Blit& blit, RowComposer& c, LONG y, LONG x0, LONG x1) {
  // The pattern's mask repeats with the pattern, so it is read with the same wrap. A mask bitmap
  // does not repeat; RunBlit has already cut the area to its bounds.
  if (blit.maskFromPattern) {
    const PatternOperand& p = *blit.pattern;
    size_t first = p.IndexOf(x0, y);
    size_t width = static_cast<size_t>(p.width);
    const BYTE* row = p.mask.data() + (first - first % width);
    size_t column = first % width;
    for (LONG x = x0; x < x1; ++x) {
      c.PutMask(x, row[column] != 0);
      if (++column == width) column = 0;
    }
    return;
  }
  const BYTE* row = blit.mask->Row(y + blit.maskDy);
  for (LONG x = x0; x < x1; ++x) c.PutMask(x, ReadPixel(row, x + blit.maskDx, 1) != 0);
}

// A mask counts only when the two operations differ and the chosen supplier really has one.
bool UsesMask(const Blit& blit) {
  return blit.foreground != blit.background &&
         (blit.maskFromPattern ? blit.pattern != nullptr && blit.pattern->HasMask()
                               : blit.mask != nullptr);
}

void ComposeRow(const Blit& blit, RowComposer& c, LONG y, LONG x0, LONG x1) {
  c.Begin(x0, x1);
  if (blit.source != nullptr) FillSource(blit, c, y, x0, x1);
  if (blit.pattern != nullptr) FillPattern(blit, c, y, x0, x1);
  if (UsesMask(blit)) FillMask(blit, c, y, x0, x1);
  c.Finish(blit.target.Row(y));
}

}  // namespace

size_t PatternOperand::IndexOf(LONG x, LONG y) const {
  // The remainder keeps the sign of the dividend, so pixels left of or above the origin need the
  // correction: x = -3 with origin 0 and width 8 gives -3, then column 5. Width and height must
  // not be 0, which is their default in a solid operand.
  int64_t px = (int64_t{x} - originX) % width;
  int64_t py = (int64_t{y} - originY) % height;
  if (px < 0) px += width;
  if (py < 0) py += height;
  return static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
}

bool RunBlit(const Blit& blit, CLIPOBJ* pco, const RECTL& area) {
  RECTL r = Intersect(area, BoundsOf(blit.target));
  bool overlapping = false;
  if (blit.source != nullptr) {
    r = Intersect(r, Shifted(BoundsOf(*blit.source), blit.sourceDx, blit.sourceDy));
    // Only a source that shares the target's pixels can be overwritten before it is read; any
    // other source is walked down and to the right.
    overlapping = blit.source->scan0 == blit.target.scan0;
  }
  if (blit.mask != nullptr && UsesMask(blit) && !blit.maskFromPattern) {
    r = Intersect(r, Shifted(BoundsOf(*blit.mask), blit.maskDx, blit.maskDy));
  }
  // Nothing to draw counts as success; false is kept for a clip that cannot be walked.
  if (IsEmpty(r)) return true;
  // Moving pixels down (source above) walks rows bottom to top; moving them right walks
  // each row of rectangles right to left.
  bool up = overlapping && blit.sourceDy < 0;
  bool left = overlapping && blit.sourceDx < 0;
  ULONG direction = up ? (left ? CD_LEFTUP : CD_RIGHTUP) : (left ? CD_LEFTDOWN : CD_RIGHTDOWN);
  std::vector<RECTL> rects;
  if (!ClipRectanglesFor(pco, r, direction, &rects)) return false;
  RowComposer c(blit.target.bpp, blit.foreground, blit.background, UsesMask(blit));
  for (const RECTL& rect : rects) {
    if (up) {
      for (LONG y = rect.bottom - 1; y >= rect.top; --y)
        ComposeRow(blit, c, y, rect.left, rect.right);
    } else {
      for (LONG y = rect.top; y < rect.bottom; ++y) ComposeRow(blit, c, y, rect.left, rect.right);
    }
  }
  return true;
}

// Keeps a reference to the blit, so the blit must outlive the filler. Without a usable mask the
// foreground is passed twice, so the background operation has no effect.
SpanFiller::SpanFiller(const Blit& blit, std::vector<RECTL> rects)
    : blit_(blit),
      rects_(std::move(rects)),
      composer_(blit.target.bpp, blit.foreground,
                UsesMask(blit) ? blit.background : blit.foreground, UsesMask(blit)) {}

// The span is cut to the rectangles but not to the target, so the rectangles must already lie
// within the target's bounds.
void SpanFiller::Fill(LONG y, LONG x0, LONG x1) {
  for (const RECTL& rect : rects_) {
    if (y < rect.top || y >= rect.bottom) continue;
    LONG a = std::max(x0, rect.left);
    LONG b = std::min(x1, rect.right);
    if (a >= b) continue;
    composer_.Begin(a, b);
    if (blit_.pattern != nullptr) FillPattern(blit_, composer_, y, a, b);
    if (UsesMask(blit_)) FillMask(blit_, composer_, y, a, b);
    composer_.Finish(blit_.target.Row(y));
  }
}

bool SourceBitmapOf(SURFOBJ* pso, std::vector<BYTE>* store, BitmapView* view) {
  if (!BitmapOf(pso, view) || view->bpp == 0) return false;
  if (!IsRleFormat(view->format)) return true;
  // DecodeRle writes its result through view, so the compressed view is copied first. The decoded
  // pixels live in store, which must last as long as view is used.
  BitmapView rle = *view;
  return DecodeRle(rle, store, view);
}

}  // namespace engine
