/*
 * Joins two threads by a line feed: the caller's thread converts lines into it, and the replay
 * thread draws them from it inside the driver's EndPage. The replay thread writes replayed_ and
 * error_, so they may be read only after the join.
 */
#include "streamed_page.h"

#include "raster_rows/line_rows.h"

namespace qdpappl {

StreamedPage::StreamedPage(DriverJob& driver, const RasterStrip& layout, LONG height)
    : driver_(driver),
      layout_(layout),
      height_(height),
      feed_(static_cast<size_t>(layout.Format(0).stride)) {}

std::unique_ptr<StreamedPage> StreamedPage::Start(DriverJob& driver, const RasterStrip& layout,
                                                  LONG height, std::string* error) {
  std::unique_ptr<StreamedPage> page(new StreamedPage(driver, layout, height));
  rasterrows::LineFeed& feed = page->feed_;
  // The row source refers to the page's own feed, so the page must outlive the replay; the
  // destructor's join sees to that.
  auto rows = std::make_shared<rasterrows::LineRows>(
      layout.Lines(height), [&feed](uint8_t* line) { return feed.Next(line); });
  if (!driver.DrawSheetRowSource(layout.Format(height), rows, error)) return nullptr;
  StreamedPage* self = page.get();
  self->replay_ = std::thread([self] {
    self->replayed_ = self->driver_.EndPage(&self->error_);
    // Lines after the last band (below the printable area) are not needed.
    self->feed_.Stop();
  });
  return page;
}

StreamedPage::~StreamedPage() {
  // Ending the feed must come before the join, as the replay may still want lines.
  feed_.End();
  if (replay_.joinable()) replay_.join();
}

void StreamedPage::Put(const unsigned char* line) {
  uint8_t* slot = feed_.Slot();
  if (slot == nullptr) return;
  if (line != nullptr) {
    layout_.Convert(line, slot);
  } else {
    layout_.White(slot);
  }
  feed_.Push();
}

void StreamedPage::Add(unsigned y, const unsigned char* line) {
  if (y < next_ || y >= static_cast<unsigned>(height_)) return;
  for (; next_ < y; ++next_) Put(nullptr);
  Put(line);
  next_ = y + 1;
}

bool StreamedPage::Finish(std::string* error) {
  feed_.End();
  if (replay_.joinable()) replay_.join();
  if (!replayed_) *error = error_;
  return replayed_;
}

}  // namespace qdpappl
