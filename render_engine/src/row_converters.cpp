// Whole-row forms of the source converters. The byte-order and grey conversions of 24- and
// 32-bit sources are written out; an indexed source is converted through a table of its at
// most 256 values, each made once per call by the per-pixel converter itself; any other
// source is converted pixel by pixel into the row.
#include <cstdint>
#include <cstring>

#include "bitblt_fast_paths.h"
#include "converters.h"
#include "gray_tables.h"

namespace {

void CopyRow(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first, LONG count) {
  std::memcpy(out, row + static_cast<size_t>(first) * plan->SourcePixelSize,
              static_cast<size_t>(count) * plan->BytesPerPixel);
}

// The first three bytes of each four-byte pixel. Every pixel but the last is copied as
// four bytes, the fourth overwritten by the next pixel.
void ThreeOfFourRow(const RowPlan*, BYTE* out, const BYTE* row, LONG first, LONG count) {
  const BYTE* s = row + static_cast<size_t>(first) * 4;
  LONG i = 0;
  for (; i + 1 < count; ++i, s += 4, out += 3) std::memcpy(out, s, 4);
  if (i < count) std::memcpy(out, s, 3);
}

// The first three bytes of each pixel, first and third exchanged. Every pixel but the last
// is read and written as four bytes (the fourth read is the next pixel's or the pixel's own
// fourth byte; the fourth written is overwritten by the next pixel).
template <size_t Step>
void SwappedThreeOfRow(const RowPlan*, BYTE* out, const BYTE* row, LONG first, LONG count) {
  const BYTE* s = row + static_cast<size_t>(first) * Step;
  LONG i = 0;
  for (; i + 1 < count; ++i, s += Step, out += 3) {
    uint32_t v;
    std::memcpy(&v, s, 4);
    v = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    std::memcpy(out, &v, 4);
  }
  if (i < count) {
    out[0] = s[2];
    out[1] = s[1];
    out[2] = s[0];
  }
}

// Grey with the first byte weighed as red (Swapped: the third).
template <size_t Step, bool Swapped>
void GrayOfRow(const RowPlan*, BYTE* out, const BYTE* row, LONG first, LONG count) {
  const BYTE* s = row + static_cast<size_t>(first) * Step;
  for (LONG i = 0; i < count; ++i, s += Step) {
    BYTE red = Swapped ? s[2] : s[0];
    BYTE blue = Swapped ? s[0] : s[2];
    out[i] = static_cast<BYTE>(bRedToGray[red] + bGreenToGray[s[1]] + bBlueToGray[blue]);
  }
}

template <size_t Bytes>
void TableOf8Row(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first, LONG count) {
  const BYTE* s = row + first;
  for (LONG i = 0; i < count; ++i, out += Bytes)
    std::memcpy(out, plan->Converted + s[i] * Bytes, Bytes);
}

template <size_t Bytes>
void TableOf4Row(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first, LONG count) {
  for (LONG i = 0; i < count; ++i, out += Bytes) {
    LONG x = first + i;
    BYTE b = row[x >> 1];
    ULONG value = (x & 1) != 0 ? b & 0x0F : b >> 4;
    std::memcpy(out, plan->Converted + value * Bytes, Bytes);
  }
}

template <size_t Bytes>
void TableOf1Row(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first, LONG count) {
  for (LONG i = 0; i < count; ++i, out += Bytes) {
    LONG x = first + i;
    ULONG value = (row[x >> 3] >> (7 - (x & 7))) & 1;
    std::memcpy(out, plan->Converted + value * Bytes, Bytes);
  }
}

void PixelByPixelRow(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first, LONG count) {
  const BYTE* s = row + static_cast<size_t>(first) * plan->SourcePixelSize;
  for (LONG i = 0; i < count; ++i, s += plan->SourcePixelSize, out += plan->BytesPerPixel) {
    plan->Converter(out, s, plan->Translation, 0);
  }
}

// Each value of an indexed source of bitsPerPixel, converted by the per-pixel converter:
// the value is put where the converter reads pixel 0 of a byte.
void FillTable(RowPlan* plan, ULONG bitsPerPixel) {
  ULONG values = 1u << bitsPerPixel;
  BYTE pixel[4];
  for (ULONG v = 0; v < values; ++v) {
    BYTE byte = static_cast<BYTE>(v << (8 - bitsPerPixel));
    plan->Converter(pixel, &byte, plan->Translation, 0);
    std::memcpy(plan->Converted + v * plan->BytesPerPixel, pixel, plan->BytesPerPixel);
  }
}

}  // namespace

RowConvert QueryRowConvert(RowPlan* plan, const DibInfo* source) {
  const ConvertRoutine c = plan->Converter;
  const ULONG size = source->PixelSize;
  const bool color = plan->BytesPerPixel == 3;
  plan->ConvertsInPlace = true;
  if (source->SubByte != 0 || size == 1) {
    ULONG bpp = source->SubByte == 0 ? 8 : size == 3 ? 1 : 4;
    FillTable(plan, bpp);
    if (bpp == 8) return color ? TableOf8Row<3> : TableOf8Row<1>;
    if (bpp == 4) return color ? TableOf4Row<3> : TableOf4Row<1>;
    return color ? TableOf1Row<3> : TableOf1Row<1>;
  }
  if (color && c == Convert24BPPto24BPP)
    return size == 3 ? CopyRow : size == 4 ? ThreeOfFourRow : nullptr;
  if (color && c == SwapConvert24BPPto24BPP) {
    return size == 3 ? SwappedThreeOfRow<3> : size == 4 ? SwappedThreeOfRow<4> : nullptr;
  }
  if (!color && size == 3 && c == Convert24BPPtoGray8BPP) return GrayOfRow<3, false>;
  if (!color && size == 4 && c == Convert32BPPtoGray8BPP) return GrayOfRow<4, false>;
  if (!color && c == SwapConvert24BPPtoGray8BPP) {
    return size == 3 ? GrayOfRow<3, true> : size == 4 ? GrayOfRow<4, true> : nullptr;
  }
  plan->ConvertsInPlace = false;
  return PixelByPixelRow;
}
