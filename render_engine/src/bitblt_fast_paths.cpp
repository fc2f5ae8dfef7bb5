/*
 * Decides whether a transfer can be drawn by rows and, if so, draws it in one of three ways:
 * converting the source straight into the destination, filling one row and copying it down, or
 * combining converted source, pattern and mask in stack buffers. QueryFastBitBltFunction runs
 * first and records its findings in a RowPlan; the routine it returns reads that plan through
 * info->Rows, so the pointer has to be set in between. The drawing routines take each operand's
 * ClipRect and the common Width and Height as already trimmed, and check nothing again.
 */
#include "bitblt_fast_paths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "raster_ops.h"

namespace {

// Whether two operands' bits share any byte (a source can then be overwritten before it is
// read, which only the generic routines' traversal order takes care of).
bool SharesMemory(const DibInfo* a, const DibInfo* b) {
  auto span = [](const DibInfo* x, uintptr_t* low, uintptr_t* high) {
    uintptr_t stride = static_cast<uintptr_t>(std::llabs(x->Stride));
    uintptr_t base = reinterpret_cast<uintptr_t>(x->Base);
    uintptr_t rows = static_cast<uintptr_t>(std::max<LONG>(x->Height, 1));
    *low = x->Stride < 0 ? base - (rows - 1) * stride : base;
    *high = *low + rows * stride;
  };
  uintptr_t aLow, aHigh, bLow, bHigh;
  span(a, &aLow, &aHigh);
  span(b, &bLow, &bHigh);
  // The ends are exclusive, so adjoining surfaces do not count as shared. Whole surfaces are
  // compared, not the clipped parts, so two separate areas of one surface are still refused.
  return aLow < bHigh && bLow < aHigh;
}

BYTE* RowOf(const DibInfo* operand, int64_t y) {
  return operand->Base + static_cast<ptrdiff_t>(y) * operand->Stride;
}

// count pixels of a tiled image's row from column first, repeated as often as they fit: one
// period laid from the image, the rest copied from what is already laid, doubling each time.
void LayPatternRow(const DibInfo* p, LONG row, LONG first, LONG count, ULONG bytes, BYTE* out) {
  // Needs first to be below the image width. For a row ABC, first 2 and count 8 at one byte a
  // pixel, the head is C, the tail AB, and the doubling then adds CAB and CA.
  const BYTE* line = RowOf(p, row);
  size_t total = static_cast<size_t>(count) * bytes;
  size_t period = static_cast<size_t>(p->Width) * bytes;
  size_t head = std::min(total, period - static_cast<size_t>(first) * bytes);
  std::memcpy(out, line + static_cast<size_t>(first) * bytes, head);
  size_t laid = head;
  if (laid < total) {
    size_t tail = std::min(total - laid, static_cast<size_t>(first) * bytes);
    std::memcpy(out + laid, line, tail);
    laid += tail;
  }
  // What is laid is a whole number of periods here, so copying from the start of out continues the
  // pattern in phase. A copy is never longer than what is laid, so the two ranges do not overlap.
  while (laid < total) {
    size_t copy = std::min(laid, total - laid);
    std::memcpy(out + laid, out, copy);
    laid += copy;
  }
}

// Each mask byte as eight pixels of Bytes bytes: 0xFF for a 1 bit, 0x00 for a 0 bit.
template <ULONG Bytes>
constexpr std::array<std::array<BYTE, 8 * Bytes>, 256> MaskExpansion() {
  std::array<std::array<BYTE, 8 * Bytes>, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      for (unsigned k = 0; k < Bytes; ++k) {
        // The top bit is the leftmost pixel: 0x80 gives eight pixels of which just the first is
        // 0xFF.
        table[b][bit * Bytes + k] = ((b << bit) & 0x80) != 0 ? 0xFF : 0x00;
      }
    }
  }
  return table;
}

template <ULONG Bytes>
constexpr std::array<std::array<BYTE, 8 * Bytes>, 256> kMaskExpansion = MaskExpansion<Bytes>();

// count mask bits from column first, each as Bytes bytes of 0xFF (bit 1) or 0x00 (bit 0);
// whole mask bytes at a time where the columns allow.
template <ULONG Bytes>
void LayMaskRow(const DibInfo* m, LONG row, LONG first, LONG count, BYTE* out) {
  const BYTE* line = RowOf(m, row);
  LONG column = first;
  LONG i = 0;
  while (i < count) {
    // A whole byte needs an aligned column, eight pixels still to lay and eight columns before the
    // image's edge. For a mask 10 wide and a count of 20 from column 0, that is one byte, two
    // single bits, the wrap to column 0, then the same again.
    if ((column & 7) == 0 && count - i >= 8 && m->Width - column >= 8) {
      std::memcpy(out, kMaskExpansion<Bytes>[line[column >> 3]].data(), 8 * Bytes);
      out += 8 * Bytes;
      i += 8;
      column += 8;
    } else {
      BYTE value = (line[column >> 3] & (0x80 >> (column & 7))) != 0 ? 0xFF : 0x00;
      std::memset(out, value, Bytes);
      out += Bytes;
      ++i;
      ++column;
    }
    if (column == m->Width) column = 0;
  }
}

// d = chosen where the mask byte is select (0xFF or 0x00), d where it is the other.
template <BYTE Select>
void Blend(BYTE* d, const BYTE* chosen, const BYTE* mask, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // The words are loaded and stored with memcpy because the row addresses need not be aligned to
    // eight bytes.
    uint64_t dv, cv, mv;
    std::memcpy(&dv, d + i, 8);
    std::memcpy(&cv, chosen + i, 8);
    std::memcpy(&mv, mask + i, 8);
    if constexpr (Select == 0) mv = ~mv;
    dv = (cv & mv) | (dv & ~mv);
    std::memcpy(d + i, &dv, 8);
  }
  for (; i < count; ++i) {
    BYTE mv = Select == 0 ? static_cast<BYTE>(~mask[i]) : mask[i];
    d[i] = static_cast<BYTE>((chosen[i] & mv) | (d[i] & ~mv));
  }
}

}  // namespace

BitBltRoutine QueryFastBitBltFunction(const BltInfo* info, const DibInfo* d, const DibInfo* s,
                                      const DibInfo* p, const DibInfo* m, ULONG rop4,
                                      RowPlan* plan) {
  // A null result from here on sends the transfer to the generic routine; plan may then be partly
  // filled and must not be used.
  ULONG needs = QueryROP4(rop4);
  ULONG bytes = 0;
  if (d->SubByte == 0 && d->Color == 1 && d->PixelSize == 3 && d->ChannelStep == 1) {
    bytes = 3;
  } else if (d->SubByte == 0 && d->Color == 0 && d->PixelSize == 1) {
    bytes = 1;
  } else {
    return nullptr;
  }
  ULONG foreground = rop4 & 0xFF;
  ULONG background = (rop4 >> 8) & 0xFF;
  plan->BytesPerPixel = bytes;
  plan->Foreground = Rop3RowTable[foreground];
  plan->Background = Rop3RowTable[background];
  plan->Masked = (needs & ROP4_NEEDS_MASK) != 0;
  plan->ForegroundKeeps = foreground == 0xAA;
  plan->BackgroundKeeps = background == 0xAA;
  // Cleared first because the choices at the end read these fields even when the operation needs
  // no source or pattern.
  plan->Convert = nullptr;
  plan->ConvertsInPlace = false;
  plan->Pattern = RowPattern::kNone;

  if ((needs & ROP4_NEEDS_SOURCE) != 0) {
    if (SharesMemory(d, s)) return nullptr;
    // The converter, translation and pixel size go into the plan before QueryRowConvert, which is
    // handed the plan to work from.
    plan->Converter = info->Converter;
    plan->Translation = info->Translation;
    plan->SourcePixelSize = s->PixelSize;
    plan->Convert = QueryRowConvert(plan, s);
    if (plan->Convert == nullptr) return nullptr;
  }
  if ((needs & ROP4_NEEDS_PATTERN) != 0) {
    // Pattern bytes are copied without conversion, so they must already have the destination's
    // pixel layout.
    if (p->SubByte != 0 || p->PixelSize != bytes || (bytes == 3 && p->ChannelStep != 1)) {
      return nullptr;
    }
    if (p->Width == 1 && p->Height == 1) {
      plan->Pattern = RowPattern::kSolid;
      for (LONG i = 0; i < kRowChunkPixels; ++i)
        std::memcpy(plan->Solid + i * bytes, p->Base, bytes);
    } else {
      plan->Pattern = RowPattern::kTiled;
    }
  }
  // For a sub-byte operand PixelSize is a shift, and 3 means eight pixels to a byte: the mask must
  // have one bit a pixel, as LayMaskRow reads it.
  if (plan->Masked && (m->SubByte == 0 || m->PixelSize != 3)) return nullptr;

  // 0xCC is a plain source copy. It may bypass the buffer just when the conversion writes exact
  // pixel sizes, since a wider write would spill past the right edge of the rectangle.
  if (!plan->Masked && foreground == 0xCC && plan->ConvertsInPlace) return FastSourceCopyBlt;
  // With no source, mask, tiled pattern or destination in the result, all rows come out alike and
  // one can serve for the rest.
  if (!plan->Masked && plan->Convert == nullptr && plan->Pattern != RowPattern::kTiled &&
      !Rop3DependsOnDestination(foreground)) {
    return FastFillRowsBlt;
  }
  return FastRowBlt;
}

void FastSourceCopyBlt(const BltInfo* info, const DibInfo* d, const DibInfo* s, const DibInfo*,
                       const DibInfo*) {
  const RowPlan& plan = *info->Rows;
  for (LONG y = 0; y < info->Height; ++y) {
    BYTE* out = RowOf(d, int64_t{d->ClipRect.top} + y) +
                static_cast<size_t>(d->ClipRect.left) * plan.BytesPerPixel;
    plan.Convert(&plan, out, RowOf(s, int64_t{s->ClipRect.top} + y), s->ClipRect.left, info->Width);
  }
}

void FastFillRowsBlt(const BltInfo* info, const DibInfo* d, const DibInfo*, const DibInfo*,
                     const DibInfo*) {
  const RowPlan& plan = *info->Rows;
  const ULONG bytes = plan.BytesPerPixel;
  BYTE* first = RowOf(d, d->ClipRect.top) + static_cast<size_t>(d->ClipRect.left) * bytes;
  // Solid holds one piece of 512 pixels, so a width of 1200 is drawn as 512, 512 and 176.
  for (LONG x = 0; x < info->Width; x += kRowChunkPixels) {
    LONG n = std::min(kRowChunkPixels, info->Width - x);
    BYTE* out = first + static_cast<size_t>(x) * bytes;
    plan.Foreground(out, out, nullptr, plan.Solid, static_cast<size_t>(n) * bytes);
  }
  size_t rowBytes = static_cast<size_t>(info->Width) * bytes;
  // The first row was drawn without looking at Height, so the rectangle must have at least one.
  // The signed offset lets the copies run upwards in memory on a bottom-up surface.
  for (LONG y = 1; y < info->Height; ++y) {
    std::memcpy(first + static_cast<ptrdiff_t>(y) * d->Stride, first, rowBytes);
  }
}

void FastRowBlt(const BltInfo* info, const DibInfo* d, const DibInfo* s, const DibInfo* p,
                const DibInfo* m) {
  const RowPlan& plan = *info->Rows;
  const ULONG bytes = plan.BytesPerPixel;
  BYTE converted[kRowChunkBytes + 4];  // a per-pixel converter may write four bytes
  BYTE pattern[kRowChunkBytes];
  BYTE mask[kRowChunkBytes];
  BYTE foreground[kRowChunkBytes];
  for (LONG y = 0; y < info->Height; ++y) {
    BYTE* line =
        RowOf(d, int64_t{d->ClipRect.top} + y) + static_cast<size_t>(d->ClipRect.left) * bytes;
    const BYTE* sourceLine =
        plan.Convert != nullptr ? RowOf(s, int64_t{s->ClipRect.top} + y) : nullptr;
    // ClipRect.top is the image row under the first line drawn; from row 6 of an 8-row pattern the
    // lines take rows 6, 7, 0, 1 and so on.
    LONG patternRow = plan.Pattern == RowPattern::kTiled
                          ? static_cast<LONG>((int64_t{p->ClipRect.top} + y) % p->Height)
                          : 0;
    LONG maskRow = plan.Masked ? static_cast<LONG>((int64_t{m->ClipRect.top} + y) % m->Height) : 0;
    for (LONG x = 0; x < info->Width; x += kRowChunkPixels) {
      LONG n = std::min(kRowChunkPixels, info->Width - x);
      size_t count = static_cast<size_t>(n) * bytes;
      BYTE* out = line + static_cast<size_t>(x) * bytes;
      const BYTE* sp = nullptr;
      if (sourceLine != nullptr) {
        plan.Convert(&plan, converted, sourceLine, s->ClipRect.left + x, n);
        sp = converted;
      }
      const BYTE* pp = nullptr;
      if (plan.Pattern == RowPattern::kSolid) {
        pp = plan.Solid;
      } else if (plan.Pattern == RowPattern::kTiled) {
        // The column is worked out afresh for each piece so the pattern runs on across the seam:
        // with width 7 and left 3, the piece at x = 512 starts at 515 % 7 = 4.
        LayPatternRow(p, patternRow, static_cast<LONG>((int64_t{p->ClipRect.left} + x) % p->Width),
                      n, bytes, pattern);
        pp = pattern;
      }
      if (plan.Masked) {
        LONG maskColumn = static_cast<LONG>((int64_t{m->ClipRect.left} + x) % m->Width);
        if (bytes == 3) {
          LayMaskRow<3>(m, maskRow, maskColumn, n, mask);
        } else {
          LayMaskRow<1>(m, maskRow, maskColumn, n, mask);
        }
        // Where one byte of the ROP4 leaves the destination alone, only the other is applied.
        if (plan.BackgroundKeeps) {
          // The result goes to a buffer, leaving out intact, because Blend keeps the old
          // destination bytes where the mask is 0.
          plan.Foreground(foreground, out, sp, pp, count);
          Blend<0xFF>(out, foreground, mask, count);
        } else if (plan.ForegroundKeeps) {
          plan.Background(foreground, out, sp, pp, count);
          Blend<0x00>(out, foreground, mask, count);
        } else {
          // The foreground has to be computed first: the background is written straight over out,
          // whose old bytes the foreground operation may read.
          plan.Foreground(foreground, out, sp, pp, count);
          plan.Background(out, out, sp, pp, count);
          Blend<0xFF>(out, foreground, mask, count);
        }
      } else {
        plan.Foreground(out, out, sp, pp, count);
      }
    }
  }
}
