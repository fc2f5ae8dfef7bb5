/*
 * Feeds the CUPS raster reader from a descriptor through the Read callback; the caller takes a
 * header, then that page's lines, in stream order.
 */
#include "raster_input.h"

#include <unistd.h>

#include <cerrno>

namespace qdcups {

volatile std::sig_atomic_t g_jobCancelled = 0;

RasterInput::RasterInput(int fd) : fd_(fd) {
  raster_ = cupsRasterOpenIO(&RasterInput::Read, this, CUPS_RASTER_READ);
}

RasterInput::~RasterInput() {
  if (raster_ != nullptr) cupsRasterClose(raster_);
}

ssize_t RasterInput::Read(void* context, unsigned char* buffer, size_t bytes) {
  const int fd = static_cast<RasterInput*>(context)->fd_;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, bytes);
    if (n >= 0 || errno != EINTR) return n;
    // Other signals just retry the read. After a cancellation the interrupted read fails instead,
    // so ReadLine returns false rather than waiting for data.
    if (g_jobCancelled) return -1;
  }
}

bool RasterInput::NextHeader(cups_page_header2_t* header) {
  return raster_ != nullptr && !g_jobCancelled && cupsRasterReadHeader2(raster_, header) != 0;
}

bool RasterInput::ReadLine(unsigned char* line, unsigned bytes) {
  return raster_ != nullptr && cupsRasterReadPixels(raster_, line, bytes) == bytes;
}

}  // namespace qdcups
