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
  std::vector<PlacedPage> placed;
  for (size_t n = 0; n < pages.size(); ++n) {
    const PixelRect& visible = placements[n].visible;
    placed.push_back({pages[n], placements[n], {visible.left, visible.top}});
  }
  return PrintPlacedPages(
      document, printer, placed, request.grey,
      [&progress](int done, int total) {
        if (progress) progress(done, total);
        return true;
      },
      error);
}

bool PrintPlacedPages(Document& document, platform::PrintDocument& printer,
                      const std::vector<PlacedPage>& pages, bool grey, const PlacedPageDone& done,
                      std::string* error) {
  const int total = static_cast<int>(pages.size());
  const PixelFormat format = grey ? PixelFormat::kGray8 : PixelFormat::kBgr24;
  // One-bit devices get the driver's halftone, as a printer's grey needs.
  const bool halftone = printer.driver().gdiInfo().cBitsPixel == 1;
  const std::vector<platform::Rgb> palette = grey ? GreyPalette() : std::vector<platform::Rgb>{};
  std::vector<int> indices;
  std::vector<PagePlacement> placements;
  for (const PlacedPage& page : pages) {
    if (page.index < 0 || page.index >= document.pageCount()) {
      *error = document.name() + ": there is no page " + std::to_string(page.index + 1);
      return false;
    }
    indices.push_back(page.index);
    placements.push_back(page.placement);
    // A page whose visible part is empty is printed blank, with no rows to render.
    PixelRect& visible = placements.back().visible;
    if (visible.width <= 0 || visible.height <= 0) visible.width = visible.height = 0;
  }

  // The pages are rendered strip by strip while the driver set replays them, the next page's
  // first strips while the current page's last bands are coded and written.
  StripPipeline strips(document, indices, placements, format);
  for (int n = 0; n < total; ++n) {
    const std::string where = document.name() + ": page " + std::to_string(indices[n] + 1) + ": ";
    const PixelRect& visible = placements[static_cast<size_t>(n)].visible;
    platform::DeviceIndependentBitmap rows;
    rows.width = visible.width;
    rows.height = visible.height;
    rows.topDown = true;
    rows.stride = static_cast<LONG>(AlignedStride(visible.width, format));
    rows.bitsPerPixel = grey ? 8 : 24;
    rows.palette = palette;
    const bool printed =
        printer.StartPage(error) &&
        (visible.height == 0 ||
         printer.DrawBitmapRows(pages[static_cast<size_t>(n)].at, rows, strips.Rows(n), halftone) ||
         (*error = printer.lastError(), false)) &&
        printer.EndPage(error);
    strips.FinishPage(n);
    if (!printed) {
      // A page that cannot be rendered says so, rather than which band it stopped in.
      const std::string failure = strips.PageError(n);
      *error = failure.empty() ? where + *error : failure;
      return false;
    }
    if (done && !done(n + 1, total)) return true;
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
