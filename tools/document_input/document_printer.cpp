#include "document_input/document_printer.h"

#include <unistd.h>

#include <cstdio>

#include "document_input/bitmap.h"
#include "document_input/input_error.h"
#include "strip_pipeline.h"

namespace docinput {
namespace {

std::vector<platform::Rgb> GreyPalette() {
  std::vector<platform::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    palette[i] = {level, level, level};
  }
  return palette;
}

}  // namespace

bool PrintDocumentPages(Document& document, platform::PrintDocument& printer,
                        const PrintRequest& request, const PrintProgress& progress,
                        std::string* error) {
  std::vector<int> pages = request.pages;
  if (pages.empty()) {
    for (int i = 0; i < document.pageCount(); ++i) pages.push_back(i);
  }
  // Every page is placed before the first is printed: a page that cannot be is refused
  // before anything goes to the printer.
  const SIZEL surface = printer.pageSize();
  const PrintableArea area{surface.cx, surface.cy, printer.dpiX()};
  std::vector<PagePlacement> placements;
  for (int index : pages) {
    if (index < 0 || index >= document.pageCount()) {
      *error = document.name() + ": there is no page " + std::to_string(index + 1);
      return false;
    }
    InputError placeError;
    placements.emplace_back();
    if (!PlacePage(document.pageSize(index), area, request.placement, request.orientation,
                   &placements.back(), &placeError)) {
      *error = document.name() + ": page " + std::to_string(index + 1) + ": " + placeError.message;
      return false;
    }
  }
  const int total = static_cast<int>(pages.size());
  const PixelFormat format = request.grey ? PixelFormat::kGray8 : PixelFormat::kBgr24;
  // One-bit devices get the driver's halftone, as a printer's grey needs.
  const bool halftone = printer.driver().gdiInfo().cBitsPixel == 1;
  const std::vector<platform::Rgb> palette =
      request.grey ? GreyPalette() : std::vector<platform::Rgb>{};

  // The pages are rendered strip by strip while the driver set replays them, the next page's
  // first strips while the current page's last bands are coded and written.
  StripPipeline strips(document, pages, placements, format);
  for (int n = 0; n < total; ++n) {
    const std::string where = document.name() + ": page " + std::to_string(pages[n] + 1) + ": ";
    const PixelRect& visible = placements[static_cast<size_t>(n)].visible;
    platform::DeviceIndependentBitmap rows;
    rows.width = visible.width;
    rows.height = visible.height;
    rows.topDown = true;
    rows.stride = static_cast<LONG>(AlignedStride(visible.width, format));
    rows.bitsPerPixel = request.grey ? 8 : 24;
    rows.palette = palette;
    const bool printed =
        printer.StartPage(error) &&
        (printer.DrawBitmapRows({visible.left, visible.top}, rows, strips.Rows(n), halftone) ||
         (*error = printer.lastError(), false)) &&
        printer.EndPage(error);
    strips.FinishPage(n);
    if (!printed) {
      // A page that cannot be rendered says so, rather than which band it stopped in.
      const std::string failure = strips.PageError(n);
      *error = failure.empty() ? where + *error : failure;
      return false;
    }
    if (progress) progress(n + 1, total);
  }
  return true;
}

PrintProgress TerminalProgress(const std::string& name) {
  if (::isatty(STDERR_FILENO) == 0) return {};
  return [name](int done, int total) {
    if (total < 2) return;
    std::fprintf(stderr, "\r%s: page %d of %d%s", name.c_str(), done, total,
                 done == total ? "\n" : "");
    std::fflush(stderr);
  };
}

}  // namespace docinput
