// Lines of a raster page handed from the thread that receives them to the thread that
// replays the page (LineRows reads them), through a few megabytes of lines: the receiving
// side waits while the replay is that far behind, so memory stays flat however large the
// page.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace rasterrows {

class LineFeed {
 public:
  explicit LineFeed(size_t stride);
  LineFeed(const LineFeed&) = delete;
  LineFeed& operator=(const LineFeed&) = delete;

  // The receiving side. Slot gives room for the next line (waiting while the feed is full),
  // which Push then hands over; null when the replay takes no more lines (it has drawn the
  // page, or failed): the line is not needed.
  uint8_t* Slot();
  void Push();
  // No more lines: the replay sees the page end after the lines pushed.
  void End();

  // The replaying side: copies the next line into `line`; false once the page has ended
  // and every line pushed has been taken.
  bool Next(uint8_t* line);
  // The replay takes no more lines; the receiving side is let go.
  void Stop();

 private:
  const size_t stride_;
  const size_t capacity_;  // lines
  std::vector<uint8_t> ring_;
  std::mutex lock_;
  std::condition_variable changed_;
  size_t first_ = 0;  // the oldest line not taken
  size_t count_ = 0;  // lines pushed and not taken
  bool ended_ = false;
  bool stopped_ = false;
};

}  // namespace rasterrows
