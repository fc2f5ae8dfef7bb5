// Merging the stamp into bands: the band's slice of the page bitmap is read into the band
// bits, then merged by the routine of the band's plane.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bands/band_image.h"
#include "platform/wingdi.h"
#include "stamp/watermark.h"
#include "stamp/watermark_masking.h"
#include "stamp/watermark_patterns.h"

namespace {

struct PlaneMerge {
  DWORD plane;
  DWORD imageKind;  // the image record whose rows the band holds
  MaskingProc merge;
};

constexpr PlaneMerge PLANE_MERGES[] = {
    {WATERMARK_COLOR_PLANE, SpoolRecord::ColorImage, MaskingToBGR},
    {WATERMARK_BLACK_PLANE, SpoolRecord::BlackImage, MaskingToBlack},
    {WATERMARK_GRAY_PLANE, SpoolRecord::GrayImage, MaskingToGrayscale},
    {WATERMARK_BLACK_TEXT_PLANE, SpoolRecord::BlackText, WithoutBlackText},
};

const PlaneMerge* PlaneMergeFor(DWORD plane) {
  for (const PlaneMerge& entry : PLANE_MERGES) {
    if (entry.plane == plane) return &entry;
  }
  return nullptr;
}

// Page lines of the current band that the page bitmap has, held to the band bits buffer and
// to the lines the band holds; 0 when the band lies below the page image.
DWORD SliceRows(const SplContext* context, DWORD rowBytes, DWORD bandLines, int64_t* firstLine) {
  const PaperInfo& paper = context->paper;
  const WatermarkState& watermark = context->watermark;
  BITMAPINFOHEADER header;
  std::memcpy(&header, watermark.bitmapInfo, sizeof header);
  const int64_t pageLines = -int64_t{header.biHeight};
  if (paper.BandIndex < 0 || paper.BandHeight <= 0) return 0;
  *firstLine = int64_t{paper.BandIndex} * paper.BandHeight;
  if (*firstLine >= pageLines) return 0;
  int64_t rows = std::min<int64_t>(paper.BandHeight, pageLines - *firstLine);
  rows = std::min<int64_t>(rows, watermark.bandBitsSize / rowBytes);
  return static_cast<DWORD>(std::min<int64_t>(rows, bandLines));
}

}  // namespace

DWORD DrawWatermark(SplContext* context, BYTE* band, DWORD plane) {
  const PlaneMerge* entry = PlaneMergeFor(plane);
  WatermarkState& watermark = context->watermark;
  const DWORD rowBytes = WatermarkRowBytes(watermark);
  if (entry == nullptr || band == nullptr || watermark.pageBitmap == nullptr ||
      watermark.bandBits == nullptr || rowBytes == 0) {
    return 0;
  }
  std::memset(watermark.bandBits, 0, watermark.bandBitsSize);
  const LONG pixels = context->paper.SurfaceWidth + static_cast<LONG>(context->padPixels);
  const DWORD stride = BandRowStride(entry->imageKind, static_cast<DWORD>(pixels));
  if (stride == 0) return 0;
  int64_t firstLine = 0;
  DWORD rows = SliceRows(context, rowBytes, context->imageBytes / stride, &firstLine);
  if (rows == 0) return 0;
  int copied =
      GetDIBits(static_cast<HDC>(watermark.memoryDC), static_cast<HBITMAP>(watermark.pageBitmap),
                static_cast<UINT>(firstLine), rows, watermark.bandBits,
                reinterpret_cast<BITMAPINFO*>(watermark.bitmapInfo), DIB_RGB_COLORS);
  if (copied <= 0) return 0;

  const StampInfo& stamp = context->settings.dmPrivate.StampData;
  const BYTE* density = DensityPatternFor(context->paper.PrintMode, stamp.Density);
  RECT extent{0, 0, pixels, 0};
  WatermarkBand geometry{static_cast<DWORD>(copied), stride, pixels};
  return entry->merge(band, &watermark, &stamp, &extent, &geometry, density);
}
