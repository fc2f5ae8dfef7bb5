#include "raster_page.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qdcups {
namespace {

// Lines drawn by one call: a few megabytes of a 600-dpi page.
constexpr unsigned kStripBytes = 4u << 20;

std::vector<platform::Rgb> GreyPalette(bool black) {
  std::vector<platform::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(black ? 255 - i : i);
    palette[i] = {level, level, level};
  }
  return palette;
}

// White gaps shorter than this many lines are drawn with the lines around them.
constexpr unsigned kShortestGap = 64;

// A line of white paper: every byte 255 (RGB, luminance) or 0 (black).
bool WhiteLine(const unsigned char* line, unsigned bytes, RasterKind kind) {
  const unsigned char white = kind == RasterKind::kBlack ? 0 : 255;
  for (unsigned i = 0; i < bytes; ++i) {
    if (line[i] != white) return false;
  }
  return true;
}

// RGB bytes as device-independent bitmaps keep them: blue, green, red.
void SwapRedAndBlue(unsigned char* line, unsigned pixels) {
  for (unsigned i = 0; i < pixels; ++i, line += 3) std::swap(line[0], line[2]);
}

// Draws `count` lines of the page from line `first` on (their bytes at `lines`): the part of
// them on the device surface.
bool DrawLines(platform::PrintDocument& document, platform::DeviceIndependentBitmap& dib,
               const unsigned char* lines, unsigned stride, POINTL origin, SIZEL page,
               unsigned first, unsigned count, bool halftone, std::string* error) {
  const LONG left = std::max<LONG>(origin.x, 0);
  const LONG right = std::min<LONG>(origin.x + dib.width, page.cx);
  const LONG y0 = std::max<LONG>(origin.y + static_cast<LONG>(first), 0);
  const LONG y1 = std::min<LONG>(origin.y + static_cast<LONG>(first + count), page.cy);
  if (left >= right || y0 >= y1) return true;
  dib.height = static_cast<LONG>(count);
  dib.bits = {lines, static_cast<size_t>(count) * stride};
  const RECTL rect{left, y0, right, y1};
  const POINTL source{left - origin.x, y0 - origin.y - static_cast<LONG>(first)};
  const bool drawn =
      halftone
          ? document.StretchBitmap(
                rect, dib, {source.x, source.y, source.x + (right - left), source.y + (y1 - y0)},
                platform::StretchMode::Halftone)
          : document.DrawBitmap(rect, dib, source);
  if (!drawn) *error = document.lastError();
  return drawn;
}

}  // namespace

POINTL RasterOrigin(const cups_page_header2_t& h, const GDIINFO& device) {
  const double dpi = h.HWResolution[0];
  const bool floatBox = h.cupsImagingBBox[2] > 0 && h.cupsImagingBBox[3] > 0;
  const double left = floatBox ? h.cupsImagingBBox[0] : h.ImagingBoundingBox[0];
  const double top = floatBox ? h.cupsImagingBBox[3] : h.ImagingBoundingBox[3];
  // Without an imaging box the raster is the whole sheet.
  const bool box = floatBox || h.ImagingBoundingBox[3] > 0;
  const double fromTop = box ? PageLengthPoints(h) - top : 0;
  return {static_cast<LONG>(std::lround((box ? left : 0) * dpi / 72)) - device.ptlPhysOffset.x,
          static_cast<LONG>(std::lround(fromTop * dpi / 72)) - device.ptlPhysOffset.y};
}

bool DrawRasterPage(platform::PrintDocument& document, RasterInput& input,
                    const cups_page_header2_t& h, RasterKind kind, RasterPageResult* result,
                    std::string* error) {
  const GDIINFO& device = document.driver().gdiInfo();
  const POINTL origin = RasterOrigin(h, device);
  const SIZEL page = document.pageSize();
  const unsigned stride = h.cupsBytesPerLine;
  const unsigned stripLines = std::clamp(kStripBytes / stride, 1u, h.cupsHeight);
  std::vector<unsigned char> strip(static_cast<size_t>(stripLines) * stride);

  platform::DeviceIndependentBitmap dib;
  dib.width = static_cast<LONG>(h.cupsWidth);
  dib.topDown = true;
  dib.stride = static_cast<LONG>(stride);
  dib.bitsPerPixel = kind == RasterKind::kRgb ? 24 : 8;
  if (kind != RasterKind::kRgb) dib.palette = GreyPalette(kind == RasterKind::kBlack);
  // One-bit devices get the halftone of the page, as a printer's grey needs.
  const bool halftone = device.cBitsPixel == 1;

  result->lines = 0;
  for (unsigned top = 0; top < h.cupsHeight; top += stripLines) {
    const unsigned lines = std::min(stripLines, h.cupsHeight - top);
    unsigned read = 0;
    while (read < lines &&
           input.ReadLine(strip.data() + static_cast<size_t>(read) * stride, stride)) {
      if (kind == RasterKind::kRgb)
        SwapRedAndBlue(strip.data() + static_cast<size_t>(read) * stride, h.cupsWidth);
      ++read;
    }
    result->lines += read;
    // The paper is white already: only runs of lines with ink are drawn, so that white
    // space costs neither the drawing API's copy nor image data for the printer.
    unsigned run = 0;
    while (run < read) {
      while (run < read && WhiteLine(strip.data() + static_cast<size_t>(run) * stride,
                                     h.cupsWidth * dib.bitsPerPixel / 8, kind)) {
        ++run;
      }
      if (run == read) break;
      unsigned end = run + 1;
      for (unsigned gap = 0; end + gap < read && gap < kShortestGap;) {
        if (WhiteLine(strip.data() + static_cast<size_t>(end + gap) * stride,
                      h.cupsWidth * dib.bitsPerPixel / 8, kind)) {
          ++gap;
        } else {
          end += gap + 1;
          gap = 0;
        }
      }
      if (!DrawLines(document, dib, strip.data() + static_cast<size_t>(run) * stride, stride,
                     origin, page, top + run, end - run, halftone, error)) {
        return false;
      }
      run = end;
    }
    if (read < lines) break;
  }
  return true;
}

}  // namespace qdcups
