#include "document_input/document_printer.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <utility>

#include "document_input/bitmap.h"
#include "document_input/input_error.h"

namespace docinput {
namespace {

// White gaps shorter than this many rows are drawn with the rows around them: fewer, larger
// drawing calls.
constexpr int32_t kShortestGap = 64;

std::vector<platform::Rgb> GreyPalette() {
  std::vector<platform::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    palette[i] = {level, level, level};
  }
  return palette;
}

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

// One page's render on its own thread, and the rows of it that are done so far. The main
// thread draws those while the rest is rendered.
struct PageRender {
  PagePlacement placement;
  Bitmap bitmap;
  std::mutex lock;
  std::condition_variable progress;
  int32_t rowsDone = 0;
  bool finished = false;
  bool ok = false;
  std::string error;
};

void Render(Document& document, int index, const PrintRequest& request, PageRender* page) {
  InputError error;
  const bool ok = document.renderPage(
      index, page->placement, request.grey ? PixelFormat::kGray8 : PixelFormat::kBgr24,
      &page->bitmap, &error, [page](int32_t rows) {
        std::lock_guard<std::mutex> hold(page->lock);
        page->rowsDone = rows;
        page->progress.notify_one();
      });
  std::lock_guard<std::mutex> hold(page->lock);
  page->finished = true;
  page->ok = ok;
  page->error = std::move(error.message);
  page->progress.notify_one();
}

// Draws rows [top, bottom) of the rendered page where its placement puts them; the paper is
// white already, so only the runs of rows with ink are drawn, and white space costs the
// driver no work. The drawing calls share the bitmap's own memory rather than copy it.
bool DrawRows(platform::PrintDocument& printer, const PageRender& page, int32_t top,
              int32_t bottom, bool grey, std::string* error) {
  const Bitmap& b = page.bitmap;
  const PixelRect& visible = page.placement.visible;
  platform::DeviceIndependentBitmap dib;
  dib.width = b.width;
  dib.topDown = true;
  dib.stride = static_cast<LONG>(b.stride);
  dib.bitsPerPixel = grey ? 8 : 24;
  dib.owner = b.storage;
  if (grey) dib.palette = GreyPalette();
  // One-bit devices get the driver's halftone, as a printer's grey needs.
  const bool halftone = printer.driver().gdiInfo().cBitsPixel == 1;
  const size_t rowBytes = static_cast<size_t>(b.width) * static_cast<size_t>(BytesPerPixel(b.format));
  int32_t y = top;
  while (y < bottom) {
    while (y < bottom && WhiteRow(b.row(y), rowBytes)) ++y;
    if (y == bottom) break;
    int32_t end = y + 1;
    for (int32_t gap = 0; end + gap < bottom && gap < kShortestGap;) {
      if (WhiteRow(b.row(end + gap), rowBytes)) {
        ++gap;
      } else {
        end += gap + 1;
        gap = 0;
      }
    }
    const int32_t rows = end - y;
    dib.height = rows;
    dib.bits = {b.row(y), static_cast<size_t>(b.stride) * static_cast<size_t>(rows)};
    const RECTL rect{visible.left, visible.top + y, visible.left + b.width, visible.top + end};
    const bool drawn = halftone ? printer.StretchBitmap(rect, dib, {0, 0, b.width, rows},
                                                        platform::StretchMode::Halftone)
                                : printer.DrawBitmap(rect, dib, {0, 0});
    if (!drawn) {
      *error = printer.lastError();
      return false;
    }
    y = end;
  }
  return true;
}

// Draws the page's rows as the render finishes them; false when the render or a drawing call
// fails (the render has ended either way).
bool DrawAsRendered(platform::PrintDocument& printer, PageRender& page, bool grey,
                    std::string* error) {
  int32_t drawn = 0;
  for (;;) {
    std::unique_lock<std::mutex> hold(page.lock);
    page.progress.wait(hold, [&] { return page.finished || page.rowsDone > drawn; });
    const int32_t ready = page.rowsDone;
    const bool finished = page.finished;
    hold.unlock();
    if (ready > drawn && !DrawRows(printer, page, drawn, ready, grey, error)) return false;
    drawn = ready;
    if (finished) break;
  }
  if (!page.ok) *error = page.error;
  return page.ok;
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
      *error = document.name() + ": page " + std::to_string(index + 1) + ": " +
               placeError.message;
      return false;
    }
  }
  const int total = static_cast<int>(pages.size());

  // Page n + 1 starts rendering as soon as page n's pixels have all been drawn, that is while
  // the driver set replays, codes and writes page n. The drawing calls hold page n's bitmap
  // until then, so page n + 1 renders into page n - 1's, printed by now.
  auto page = std::make_unique<PageRender>();
  Bitmap spare;
  std::future<void> rendering;
  auto start = [&](int n, Bitmap reuse) {
    auto next = std::make_unique<PageRender>();
    next->placement = placements[static_cast<size_t>(n)];
    next->bitmap = std::move(reuse);
    rendering = std::async(std::launch::async, Render, std::ref(document), pages[n],
                           std::cref(request), next.get());
    return next;
  };
  if (total > 0) page = start(0, Bitmap{});
  for (int n = 0; n < total; ++n) {
    const std::string where = document.name() + ": page " + std::to_string(pages[n] + 1) + ": ";
    const bool started = printer.StartPage(error);
    const bool drawn = started && DrawAsRendered(printer, *page, request.grey, error);
    rendering.wait();
    if (!drawn) {
      *error = where + *error;
      return false;
    }
    std::unique_ptr<PageRender> current = std::move(page);
    if (n + 1 < total) page = start(n + 1, std::move(spare));
    if (!printer.EndPage(error)) {
      if (rendering.valid()) rendering.wait();
      *error = where + *error;
      return false;
    }
    spare = std::move(current->bitmap);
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
