/*
 * Applies a ternary raster operation to a destination rectangle, with optional stretching,
 * mirroring and pixel-format conversion. Transfer first reduces both rectangles to a top-left
 * corner and a positive size and clips the destination, then takes either a row-copy path or the
 * general pixel loop. In the loop, each destination pixel is mapped back to a box of source
 * pixels, Converter turns those into the destination's raw format, and Rop3 combines the result
 * with brush and old pixel. Where the source pixels needed lie outside the source surface, the
 * destination pixel stays as it was.
 */
#include "transfer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform::gdi {
namespace {

// The pattern repeats every 8 pixels from the surface origin, not from the target rectangle, so
// neighbouring fills join up. For example x = 10, y = 2 gives u = 2, v = 2, which is set for
// HS_FDIAGONAL. Styles without a case draw both diagonals.
bool HatchBit(int hatch, int x, int y) {
  int u = x & 7, v = y & 7;
  switch (hatch) {
    case HS_HORIZONTAL: return v == 0;
    case HS_VERTICAL: return u == 0;
    case HS_FDIAGONAL: return u == v;
    case HS_BDIAGONAL: return u + v == 7;
    case HS_CROSS: return u == 0 || v == 0;
    default: return u == v || u + v == 7;
  }
}

// Converts raw source pixels into raw destination pixels.
class Converter {
 public:
  // Sources of up to 8 bpp have every possible value converted once here, 2 entries for 1 bpp and
  // 256 for 8 bpp. The converter keeps references, so all three arguments must outlive it.
  Converter(const Dc& dc, const Surface& dst, const TransferSource& src)
      : dc_(dc), dst_(dst), src_(src) {
    const Surface& s = *src.surface;
    if (s.bpp <= 8) {
      table_.resize(size_t{1} << s.bpp);
      for (uint32_t i = 0; i < table_.size(); ++i) table_[i] = Slow(i);
    }
  }
  uint32_t operator()(uint32_t raw) {
    // The table size is a power of two, so the mask keeps the index in range.
    if (!table_.empty()) return table_[raw & (table_.size() - 1)];
    const Surface& s = *src_.surface;
    if (dst_.bpp >= 24 && s.bpp >= 24) return raw;
    auto it = cache_.find(raw);
    if (it != cache_.end()) return it->second;
    uint32_t value = Slow(raw);
    // The size limit bounds the memory used by images with many colours; values beyond it are
    // converted anew on each use.
    if (cache_.size() < 65536) cache_.emplace(raw, value);
    return value;
  }
  // A 1 bpp device surface has no colours of its own here: set bits take the context's background
  // colour and clear bits its text colour.
  COLORREF ColorOf(uint32_t raw) const {
    const Surface& s = *src_.surface;
    if (s.bpp == 1 && s.monoDevice) return raw ? dc_.state.bkColor : dc_.state.textColor;
    return s.ColorOf(raw);
  }

 private:
  // The order matters: mono to mono keeps the bit, whatever the colours are, and only then does
  // the background rule apply, where a source pixel equal to sourceBk becomes 1 and others 0. The
  // rest goes through a colour.
  uint32_t Slow(uint32_t raw) const {
    const Surface& s = *src_.surface;
    if (s.bpp == 1 && dst_.bpp == 1) return raw & 1;
    if (dst_.bpp == 1 && src_.backgroundRule) {
      return (s.ColorOf(raw) & 0xFFFFFF) == (src_.sourceBk & 0xFFFFFF) ? 1 : 0;
    }
    return dst_.RawOf(ColorOf(raw));
  }
  const Dc& dc_;
  const Surface& dst_;
  const TransferSource& src_;
  std::vector<uint32_t> table_;
  std::unordered_map<uint32_t, uint32_t> cache_;
};

}  // namespace

bool Transfer(Dc& dc, RECT target, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
              const TransferSource* source, DWORD ropCode, int mode) {
  Surface* dst = dc.Target();
  if (dst == nullptr) return false;
  // The operation index sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
  uint8_t rop = static_cast<uint8_t>((ropCode >> 16) & 0xFF);
  bool needSource = UsesSource(rop);
  if (needSource && (source == nullptr || source->surface == nullptr)) return false;
  // Pattern from the selected brush.
  auto* brush = FindAs<Brush>(dc.state.brush, Kind::Brush);
  bool needPattern = UsesPattern(rop);
  // A missing or null brush makes a pattern operation a successful no-op, not a failure.
  if (needPattern && (brush == nullptr || brush->style == BS_NULL)) return true;
  uint32_t patternFore = 0, patternBack = 0;
  if (brush != nullptr) {
    patternFore = RawFor(*dst, brush->color);
    patternBack = RawFor(*dst, dc.state.bkColor);
  }
  bool hatched = brush != nullptr && brush->style == BS_HATCHED;
  uint32_t mask = dst->Mask();

  int width = target.right - target.left;
  int height = target.bottom - target.top;
  // Only the relative sign counts: two negative extents cancel out and the image is not mirrored.
  bool mirrorX = (width < 0) != (sourceWidth < 0);
  bool mirrorY = (height < 0) != (sourceHeight < 0);
  // A negative extent runs back from the origin, which stays inside: x + width + 1 .. x.
  int dx0 = width < 0 ? target.right + 1 : target.left;
  // With top = 9 and bottom = 5 the height is -4, so dy0 is 6 and rows 6 to 9 are drawn.
  int dy0 = height < 0 ? target.bottom + 1 : target.top;
  int dw = std::abs(width), dh = std::abs(height);
  int sx0 = sourceWidth < 0 ? sourceX + sourceWidth + 1 : sourceX;
  int sy0 = sourceHeight < 0 ? sourceY + sourceHeight + 1 : sourceY;
  int sw = std::abs(sourceWidth), sh = std::abs(sourceHeight);
  // Leaving here also protects the divisions by dw and dh in box below.
  if (dw == 0 || dh == 0 || (needSource && (sw == 0 || sh == 0))) return true;

  RECT area = DrawableArea(dc);
  // Only the loop limits are clipped. dx0, dy0, dw and dh keep the full rectangle, because the
  // source position is computed from them.
  int xBegin = std::max<int>(dx0, area.left), xEnd = std::min<int>(dx0 + dw, area.right);
  int yBegin = std::max<int>(dy0, area.top), yEnd = std::min<int>(dy0 + dh, area.bottom);
  if (xBegin >= xEnd || yBegin >= yEnd) return true;

  const Surface* src = needSource ? source->surface : nullptr;
  // A transfer within one bitmap reads the pixels as they were before it.
  Surface before;
  if (src != nullptr && src->bits == dst->bits) {
    before = *src;
    // The copied struct still points at the live pixels, so bits must be redirected to the private
    // copy.
    before.storage.assign(src->bits, src->bits + static_cast<size_t>(src->stride) * src->height);
    before.bits = before.storage.data();
    src = &before;
  }
  // A plain copy between pixels of the same format, without stretching: whole row spans.
  if (rop == 0xCC && !mirrorX && !mirrorY && dw == sw && dh == sh && src->bpp == dst->bpp &&
      (dst->bpp >= 24 || (dst->bpp == 8 && SameColors(src->colors, dst->colors)))) {
    int bytes = dst->bpp / 8;
    for (int y = yBegin; y < yEnd; ++y) {
      int sy = sy0 + (y - dy0);
      if (sy < 0 || sy >= src->height) continue;
      // With dx0 = 0 and sx0 = -5, destination column 5 is the first with a source pixel, column
      // 0.
      int first = std::max(xBegin, dx0 - sx0);  // keep the source columns inside the source
      int last = std::min(xEnd, dx0 - sx0 + src->width);
      if (first >= last) continue;
      std::memmove(dst->Row(y) + static_cast<ptrdiff_t>(first) * bytes,
                   src->Row(sy) + static_cast<ptrdiff_t>(sx0 + (first - dx0)) * bytes,
                   static_cast<size_t>(last - first) * bytes);
    }
    return true;
  }
  // Built only after src may have been switched to the copy. The converter refers to from, which
  // therefore lives at function scope.
  std::unique_ptr<Converter> convert;
  TransferSource from;
  if (needSource) {
    from = *source;
    from.surface = src;
    convert = std::make_unique<Converter>(dc, *dst, from);
  }

  // Source box of one destination column / row along an axis.
  auto box = [](int index, int count, bool mirror, int sourceCount, int* first, int* last) {
    int i = mirror ? count - 1 - index : index;
    // The product is formed in 64 bits so large extents cannot overflow. Shrinking 10 pixels to 4,
    // index 1 covers source 2 up to but excluding 5; stretching 2 to 4, index 0 would be empty, so
    // the box is widened to one pixel.
    int64_t a = static_cast<int64_t>(i) * sourceCount / count;
    int64_t b = static_cast<int64_t>(i + 1) * sourceCount / count;
    *first = static_cast<int>(a);
    *last = static_cast<int>(std::max(b, a + 1));  // exclusive
  };

  for (int y = yBegin; y < yEnd; ++y) {
    int syFirst = 0, syLast = 0;
    if (needSource) box(y - dy0, dh, mirrorY, sh, &syFirst, &syLast);
    for (int x = xBegin; x < xEnd; ++x) {
      uint32_t s = 0;
      if (needSource) {
        int sxFirst = 0, sxLast = 0;
        box(x - dx0, dw, mirrorX, sw, &sxFirst, &sxLast);
        // Pixels are merged only where the box holds more than one; otherwise its first pixel is
        // used alone.
        bool combine = mode != COLORONCOLOR && (sxLast - sxFirst > 1 || syLast - syFirst > 1);
        if (!combine) {
          int px = sx0 + sxFirst, py = sy0 + syFirst;
          if (!src->Contains(px, py)) continue;
          s = (*convert)(src->Get(px, py));
        } else if (mode == HALFTONE) {
          // Averages colours, not raw values, since the mean of two palette indexes has no
          // meaning. Pixels outside the source do not count towards n.
          uint32_t r = 0, g = 0, b = 0, n = 0;
          for (int v = syFirst; v < syLast; ++v) {
            for (int u = sxFirst; u < sxLast; ++u) {
              if (!src->Contains(sx0 + u, sy0 + v)) continue;
              COLORREF c = convert->ColorOf(src->Get(sx0 + u, sy0 + v));
              r += GetRValue(c);
              g += GetGValue(c);
              b += GetBValue(c);
              ++n;
            }
          }
          if (n == 0) continue;
          s = dst->RawOf(
              RGB(static_cast<BYTE>(r / n), static_cast<BYTE>(g / n), static_cast<BYTE>(b / n)));
        } else {
          bool any = false;
          // The start value is neutral for the operation: all ones for AND, zero for OR. On raw
          // values 1 and 0, BLACKONWHITE thus yields 0 and the other mode 1.
          uint32_t acc = mode == BLACKONWHITE ? mask : 0;
          for (int v = syFirst; v < syLast; ++v) {
            for (int u = sxFirst; u < sxLast; ++u) {
              if (!src->Contains(sx0 + u, sy0 + v)) continue;
              uint32_t value = (*convert)(src->Get(sx0 + u, sy0 + v));
              acc = mode == BLACKONWHITE ? (acc & value) : (acc | value);
              any = true;
            }
          }
          if (!any) continue;
          s = acc;
        }
      }
      uint32_t p = 0;
      if (needPattern) p = hatched && !HatchBit(brush->hatch, x, y) ? patternBack : patternFore;
      uint32_t d = dst->Get(x, y);
      // The mask drops bits beyond the pixel's depth, which an inverting operation would set.
      dst->Set(x, y, Rop3(rop, p, s, d) & mask);
    }
  }
  return true;
}

}  // namespace platform::gdi
