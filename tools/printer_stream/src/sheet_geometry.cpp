/*
 * Turns paper sizes given in tenths of a millimetre into pixels and decides where a page image
 * lies in its picture. PlacePage starts from the bare image size and returns that at the first
 * condition that rules out a sheet; past the last one it switches to the sheet's size and margins.
 */
#include "printer_stream/sheet_geometry.h"

#include <algorithm>
#include <cstdint>

namespace printer_stream {
namespace {

constexpr int kMarginTop = 50;
constexpr int kMarginLeftPortrait = 50;
constexpr int kMarginLeftLandscape = 40;

}  // namespace

int TenthsMmToPixels(int tenths, int resolution) {
  // Truncated at 300 dpi first and doubled afterwards, so 600 dpi results are even: 2970 gives
  // 3507 and then 7014, where dividing directly at 600 dpi would give 7015.
  int64_t at300 = int64_t{tenths} * 100 * 300 / 25400;
  return static_cast<int>(resolution == 600 ? 2 * at300 : at300);
}

PagePicture PlacePage(const JobSettings& s, const std::vector<PaperSheet>& sheets, bool onSheet) {
  PagePicture p;
  p.width = s.imageWidth;
  p.height = s.imageLength;
  if (!onSheet || s.pagesPerSheet != 1 || s.paper == nullptr || s.printMode == nullptr) return p;
  const int code = s.paper->code;
  if (code == 0 || code == 256) return p;
  const PaperSheet* sheet = nullptr;
  for (const PaperSheet& candidate : sheets) {
    if (candidate.code == code) {
      sheet = &candidate;
      break;
    }
  }
  if (sheet == nullptr || sheet->width <= 0 || sheet->length <= 0) return p;
  const int dpi = s.printMode->resolution;
  int sheetWidth = TenthsMmToPixels(s.landscape ? sheet->length : sheet->width, dpi);
  int sheetHeight = TenthsMmToPixels(s.landscape ? sheet->width : sheet->length, dpi);
  if (sheetWidth > 2 * kMaxImagePixels || sheetHeight > 2 * kMaxImagePixels) return p;
  p.onSheet = true;
  p.sheet = *sheet;
  p.imageX = TenthsMmToPixels(s.landscape ? kMarginLeftLandscape : kMarginLeftPortrait, dpi);
  p.imageY = TenthsMmToPixels(kMarginTop, dpi);
  // Grows past the sheet when margin plus image is larger, so the image still fits in the picture.
  p.width = std::max(sheetWidth, p.imageX + s.imageWidth);
  p.height = std::max(sheetHeight, p.imageY + s.imageLength);
  return p;
}

}  // namespace printer_stream
