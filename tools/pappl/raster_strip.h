// The layout of a raster page's rows as a device-independent bitmap, and rows of it collected
// a strip of a few hundred rows at a time (for a page drawn stretched, at another
// resolution than the job's). Grey and bi-level rows are kept as they arrive (the bitmap's
// palette gives their colours); RGB rows are turned into the bitmap's blue-green-red order.
#pragma once

#include <cups/raster.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing_api.h"
#include "raster_rows/line_rows.h"

namespace qdpappl {

class RasterStrip {
 public:
  // The page's pixel layout from its raster header; false with a message for a layout the
  // driver set is not given (anything but 8-bit RGB, 8-bit grey or 1-bit black or white).
  bool Setup(const cups_page_header2_t& header, std::string* error);

  // The page's rows as a bitmap of `rows` rows without pixels, for rows made as the page is
  // replayed; their line layout (one page of `rows` lines) and how a white line looks.
  platform::DeviceIndependentBitmap Format(LONG rows) const;
  rasterrows::LineLayout Lines(LONG rows) const;
  // A sheet row as it arrives (bytesPerLine bytes) in the bitmap's layout, and a white one.
  void Convert(const unsigned char* line, uint8_t* row) const;
  void White(uint8_t* row) const;

  // Keeps sheet row y (bytesPerLine bytes). Rows come in order; the first row of a strip
  // sets its top.
  void Add(unsigned y, const unsigned char* line);
  bool full() const { return rows_ == capacity_; }
  bool empty() const { return rows_ == 0; }
  LONG top() const { return top_; }
  // The collected rows as a bitmap (valid until the next Add or Clear).
  platform::DeviceIndependentBitmap bitmap() const;
  void Clear() { rows_ = 0; }

 private:
  LONG width_ = 0;
  LONG stride_ = 0;
  ULONG bitsPerPixel_ = 0;
  bool rgb_ = false;
  bool whiteIsOne_ = false;  // white space: 255 (1 in a bit) is white
  size_t lineBytes_ = 0;
  std::vector<platform::Rgb> palette_;
  std::vector<uint8_t> pixels_;
  LONG capacity_ = 0;
  LONG rows_ = 0;
  LONG top_ = 0;
};

}  // namespace qdpappl
