#include "document_input/document_printer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <utility>

#include "document_input/bitmap.h"
#include "document_input/input_error.h"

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

// White gaps shorter than this many rows are drawn with the rows around them: fewer, larger
// drawing calls.
constexpr int32_t kShortestGap = 64;

// Rows [top, bottom) of a rendered bitmap that hold something besides white paper.
struct InkedRows {
  int32_t top;
  int32_t bottom;
};

// One page rendered for the printer, or why it could not be.
struct RenderedPage {
  PagePlacement placement;
  Bitmap bitmap;
  std::vector<InkedRows> inked;
  bool ok = false;
  std::string error;
};

bool WhiteRow(const uint8_t* row, size_t bytes) {
  uint64_t all = ~uint64_t{0};
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, row + i, 8);
    all &= word;
    if (all != ~uint64_t{0}) return false;
  }
  for (; i < bytes; ++i) {
    if (row[i] != 255) return false;
  }
  return true;
}

// The paper is white already: only the runs of rows with ink are drawn, so that white space
// costs neither a copy into the page nor the driver's work on it.
std::vector<InkedRows> FindInkedRows(const Bitmap& b) {
  std::vector<InkedRows> runs;
  const size_t bytes = static_cast<size_t>(b.width) * static_cast<size_t>(BytesPerPixel(b.format));
  for (int32_t y = 0; y < b.height; ++y) {
    if (WhiteRow(b.row(y), bytes)) continue;
    if (!runs.empty() && y - runs.back().bottom < kShortestGap) {
      runs.back().bottom = y + 1;
    } else {
      runs.push_back({y, y + 1});
    }
  }
  return runs;
}

RenderedPage Render(Document& document, int index, const PrintableArea& area,
                    const PrintRequest& request, Bitmap reuse) {
  RenderedPage page;
  page.bitmap = std::move(reuse);
  InputError error;
  page.ok = PlacePage(document.pageSize(index), area, request.placement, request.orientation,
                      &page.placement, &error) &&
            document.renderPage(index, page.placement,
                                request.grey ? PixelFormat::kGray8 : PixelFormat::kBgr24,
                                &page.bitmap, &error);
  page.error = std::move(error.message);
  if (page.ok) page.inked = FindInkedRows(page.bitmap);
  return page;
}

// Draws the rendered page where its placement puts it on the device surface.
bool Draw(platform::PrintDocument& printer, const RenderedPage& page, bool grey,
          std::string* error) {
  const Bitmap& b = page.bitmap;
  const PixelRect& visible = page.placement.visible;
  if (b.width == 0 || b.height == 0) return true;
  platform::DeviceIndependentBitmap dib;
  dib.width = b.width;
  dib.topDown = true;
  dib.stride = static_cast<LONG>(b.stride);
  dib.bitsPerPixel = grey ? 8 : 24;
  if (grey) dib.palette = GreyPalette();
  // One-bit devices get the driver's halftone, as a printer's grey needs.
  const bool halftone = printer.driver().gdiInfo().cBitsPixel == 1;
  for (const InkedRows& run : page.inked) {
    const int32_t rows = run.bottom - run.top;
    dib.height = rows;
    dib.bits = {b.row(run.top), static_cast<size_t>(b.stride) * static_cast<size_t>(rows)};
    const RECTL rect{visible.left, visible.top + run.top, visible.left + b.width,
                     visible.top + run.bottom};
    const bool drawn = halftone ? printer.StretchBitmap(rect, dib, {0, 0, b.width, rows},
                                                        platform::StretchMode::Halftone)
                                : printer.DrawBitmap(rect, dib, {0, 0});
    if (!drawn) {
      *error = printer.lastError();
      return false;
    }
  }
  return true;
}

}  // namespace

bool PrintDocumentPages(Document& document, platform::PrintDocument& printer,
                        const PrintRequest& request, const PrintProgress& progress,
                        std::string* error) {
  std::vector<int> pages = request.pages;
  if (pages.empty()) {
    for (int i = 0; i < document.pageCount(); ++i) pages.push_back(i);
  }
  for (int index : pages) {
    if (index < 0 || index >= document.pageCount()) {
      *error = document.name() + ": there is no page " + std::to_string(index + 1);
      return false;
    }
  }
  const SIZEL surface = printer.pageSize();
  const PrintableArea area{surface.cx, surface.cy, printer.dpiX()};
  const int total = static_cast<int>(pages.size());

  // The next page renders while the current one is printed; its bitmap memory is handed on
  // from page to page.
  auto start = [&](int n, Bitmap reuse) {
    return std::async(std::launch::async, Render, std::ref(document), pages[n], area,
                      std::cref(request), std::move(reuse));
  };
  std::future<RenderedPage> next = total > 0 ? start(0, Bitmap{}) : std::future<RenderedPage>{};
  for (int n = 0; n < total; ++n) {
    RenderedPage page = next.get();
    const std::string where = document.name() + ": page " + std::to_string(pages[n] + 1) + ": ";
    if (!page.ok) {
      *error = where + page.error;
      return false;
    }
    const bool drawn = printer.StartPage(error) && Draw(printer, page, request.grey, error);
    // The page's pixels were copied by the drawing call: the next render may reuse them.
    if (drawn && n + 1 < total) next = start(n + 1, std::move(page.bitmap));
    if (!drawn || !printer.EndPage(error)) {
      if (next.valid()) next.wait();
      *error = where + *error;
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
