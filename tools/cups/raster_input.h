// CUPS raster read from a file descriptor through the raster API, with reads that give up
// when the job is cancelled (a termination request interrupts a read that waits for data),
// so that the filter can finish the page it is on instead of hanging on its input.
#pragma once

#include <cups/raster.h>

#include <csignal>

namespace qdcups {

// Set by the filter's signal handler.
extern volatile std::sig_atomic_t g_jobCancelled;

class RasterInput {
 public:
  explicit RasterInput(int fd);
  ~RasterInput();
  RasterInput(const RasterInput&) = delete;
  RasterInput& operator=(const RasterInput&) = delete;

  // False when the stream cannot be read as CUPS raster (not raster, or empty).
  bool open() const { return raster_ != nullptr; }
  // The next page's header; false at the end of the stream, on a damaged header or when the
  // job was cancelled.
  bool NextHeader(cups_page_header2_t* header);
  // One line of bytes; false when the stream ends or breaks before the line is whole.
  bool ReadLine(unsigned char* line, unsigned bytes);

 private:
  static ssize_t Read(void* context, unsigned char* buffer, size_t bytes);
  int fd_;
  cups_raster_t* raster_ = nullptr;
};

}  // namespace qdcups
