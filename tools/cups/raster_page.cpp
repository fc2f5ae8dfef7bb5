#include "raster_page.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "raster_rows/line_rows.h"

namespace qdcups {
namespace {

std::vector<platform::Rgb> GreyPalette(bool black) {
  std::vector<platform::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(black ? 255 - i : i);
    palette[i] = {level, level, level};
  }
  return palette;
}

// RGB bytes as device-independent bitmaps keep them: blue, green, red.
void SwapRedAndBlue(unsigned char* line, unsigned pixels) {
  for (unsigned i = 0; i < pixels; ++i, line += 3) std::swap(line[0], line[2]);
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

bool PrintRasterPage(platform::PrintDocument& document, RasterInput& input,
                     const cups_page_header2_t& h, RasterKind kind, RasterPageResult* result,
                     std::string* error) {
  const GDIINFO& device = document.driver().gdiInfo();
  platform::DeviceIndependentBitmap format;
  format.width = static_cast<LONG>(h.cupsWidth);
  format.height = static_cast<LONG>(h.cupsHeight);
  format.topDown = true;
  format.stride = static_cast<LONG>(h.cupsBytesPerLine);
  format.bitsPerPixel = kind == RasterKind::kRgb ? 24 : 8;
  if (kind != RasterKind::kRgb) format.palette = GreyPalette(kind == RasterKind::kBlack);

  rasterrows::LineLayout lines;
  lines.height = format.height;
  lines.stride = h.cupsBytesPerLine;
  lines.pixelBytes = size_t{h.cupsWidth} * format.bitsPerPixel / 8;
  // The paper is white already: white lines cost neither a drawing call nor image data.
  lines.white = kind == RasterKind::kBlack ? 0 : 255;
  const unsigned bytes = h.cupsBytesPerLine;
  const unsigned width = h.cupsWidth;
  auto rows = std::make_shared<rasterrows::LineRows>(lines, [&](uint8_t* line) {
    if (!input.ReadLine(line, bytes)) return false;
    if (kind == RasterKind::kRgb) SwapRedAndBlue(line, width);
    return true;
  });
  // One-bit devices get the halftone of the page, as a printer's grey needs.
  const bool halftone = device.cBitsPixel == 1;
  const bool printed = document.StartPage(error) &&
                       (document.DrawBitmapRows(RasterOrigin(h, device), format, rows, halftone) ||
                        (*error = document.lastError(), false)) &&
                       document.EndPage(error);
  // The lines below the device surface are read too: the next page's header follows them.
  if (printed) rows->ReadRest();
  result->lines = static_cast<unsigned>(rows->linesRead());
  return printed;
}

}  // namespace qdcups
