#include "stamp/watermark_masking.h"

#include <bit>
#include <cstring>

#include "platform/wingdi.h"
#include "stamp/watermark_patterns.h"

namespace {

constexpr DWORD WORD_BYTES = 4;

uint32_t WordAt(const BYTE* row, DWORD offset) {
  uint32_t word;
  std::memcpy(&word, row + offset, sizeof word);
  return word;
}

// Calls pixel(x) for every stamp pixel x of the row within the extent, or eight(x) for the
// eight pixels from x when all of them are stamp pixels.
template <typename PixelFn, typename EightFn>
void ForEachStampPixel(const BYTE* marks, BYTE density, const RECT& extent, PixelFn pixel,
                       EightFn eight) {
  const LONG end = extent.right;
  for (LONG b = extent.left / 8; b * 8 < end; ++b) {
    unsigned bits = marks[b] & density;
    if (bits == 0xFF && b * 8 + 8 <= end) {
      eight(b * 8);
      continue;
    }
    while (bits != 0) {
      int k = std::countl_zero(static_cast<uint8_t>(bits));
      LONG x = b * 8 + k;
      if (x >= end) return;
      pixel(x);
      bits &= ~(0x80u >> k);
    }
  }
}

// Runs rowFn(band row, watermark row, row number, density byte, extent) for every band row
// that has stamp pixels.
template <typename RowFn>
DWORD ForEachStampRow(BYTE* band, const WatermarkState* watermark, RECT* extent,
                      const WatermarkBand* geometry, const BYTE* density, RowFn rowFn) {
  const DWORD rowBytes = WatermarkRowBytes(*watermark);
  for (DWORD i = 0; i < geometry->rows; ++i) {
    const BYTE* marks = watermark->bandBits + static_cast<size_t>(i) * rowBytes;
    *extent = {0, static_cast<LONG>(i), geometry->pixels, static_cast<LONG>(i) + 1};
    const BYTE d = density[i % 8];
    if (d == 0 || !FindStampExtent(marks, rowBytes, extent)) continue;
    rowFn(band + static_cast<size_t>(i) * geometry->stride, marks, i, d, *extent);
  }
  return geometry->rows;
}

// The byte-wise merge of a 1-bit band row: bytes extent.left / 8 up to the one before
// extent.right / 8.
template <typename ByteFn>
void ForEachStampByte(BYTE* row, const BYTE* marks, BYTE density, const RECT& extent,
                      ByteFn byteFn) {
  for (LONG b = extent.left / 8; b < extent.right / 8; ++b) {
    BYTE m = static_cast<BYTE>(marks[b] & density);
    if (m != 0) row[b] = byteFn(row[b], m);
  }
}

}  // namespace

DWORD WatermarkRowBytes(const WatermarkState& watermark) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, watermark.bitmapInfo, sizeof header);
  return header.biWidth > 0 ? static_cast<DWORD>(header.biWidth) / 8 : 0;
}

BOOL FindStampExtent(const BYTE* row, DWORD rowBytes, RECT* extent) {
  DWORD last = rowBytes / WORD_BYTES;
  while (last > 0 && WordAt(row, (last - 1) * WORD_BYTES) == 0) --last;
  if (last == 0) return FALSE;
  LONG right = static_cast<LONG>(last * WORD_BYTES * 8);
  if (right < extent->right) extent->right = right;
  DWORD first = 0;
  while (WordAt(row, first * WORD_BYTES) == 0) ++first;
  extent->left = static_cast<LONG>(first * WORD_BYTES * 8);
  return TRUE;
}

DWORD MaskingToBGR(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                   RECT* extent, const WatermarkBand* geometry, const BYTE* density) {
  BYTE colours[3 * 8];  // eight pixels of the stamp colour
  for (int i = 0; i < 8; ++i) {
    colours[3 * i] = stamp->ColorBlue;
    colours[3 * i + 1] = stamp->ColorGreen;
    colours[3 * i + 2] = stamp->ColorRed;
  }
  return ForEachStampRow(
      band, watermark, extent, geometry, density,
      [&](BYTE* row, const BYTE* marks, DWORD, BYTE d, const RECT& e) {
        ForEachStampPixel(
            marks, d, e, [&](LONG x) { std::memcpy(row + 3 * size_t(x), colours, 3); },
            [&](LONG x) { std::memcpy(row + 3 * size_t(x), colours, sizeof colours); });
      });
}

DWORD MaskingToGrayscale(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                         RECT* extent, const WatermarkBand* geometry, const BYTE* density) {
  const BYTE grey =
      static_cast<BYTE>((6 * stamp->ColorGreen + 3 * stamp->ColorRed + stamp->ColorBlue) / 10);
  return ForEachStampRow(band, watermark, extent, geometry, density,
                         [&](BYTE* row, const BYTE* marks, DWORD, BYTE d, const RECT& e) {
                           ForEachStampPixel(
                               marks, d, e, [&](LONG x) { row[x] = grey; },
                               [&](LONG x) { std::memset(row + x, grey, 8); });
                         });
}

DWORD MaskingToBlack(BYTE* band, const WatermarkState* watermark, const StampInfo* stamp,
                     RECT* extent, const WatermarkBand* geometry, const BYTE* density) {
  const BlackPlaneInk ink = BlackPlaneInkFor(*stamp);
  return ForEachStampRow(
      band, watermark, extent, geometry, density,
      [&](BYTE* row, const BYTE* marks, DWORD line, BYTE d, const RECT& e) {
        switch (ink.kind) {
          case BlackPlaneInk::White:
            ForEachStampByte(row, marks, d, e, [](BYTE b, BYTE m) { return BYTE(b | m); });
            break;
          case BlackPlaneInk::Black:
            ForEachStampByte(row, marks, d, e, [](BYTE b, BYTE m) { return BYTE(b & ~m); });
            break;
          case BlackPlaneInk::Pattern: {
            const BYTE colour = ink.pattern[line % 8];
            ForEachStampByte(row, marks, d, e,
                             [colour](BYTE b, BYTE m) { return BYTE(b & ~(m & colour)); });
            break;
          }
        }
      });
}

DWORD WithoutBlackText(BYTE* band, const WatermarkState* watermark, const StampInfo*, RECT* extent,
                       const WatermarkBand* geometry, const BYTE* density) {
  return ForEachStampRow(band, watermark, extent, geometry, density,
                         [](BYTE* row, const BYTE* marks, DWORD, BYTE d, const RECT& e) {
                           ForEachStampByte(row, marks, d, e,
                                            [](BYTE b, BYTE m) { return BYTE(b | m); });
                         });
}
