// A raster page whose lines are read one after another (from a CUPS raster stream, or as a
// client sends them) made into a bitmap for DrawBitmapRows: each band's replay reads the
// lines it covers, so the page is never held whole. Lines above the first band asked for are
// read and passed over; lines of white paper are not drawn (white gaps under 64 lines are
// drawn with the lines around them: fewer, larger drawing calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing_api.h"

namespace rasterrows {

struct LineLayout {
  LONG height = 0;        // lines of the page
  size_t stride = 0;      // bytes from one line to the next
  size_t pixelBytes = 0;  // bytes of a line that hold pixels
  // The byte every pixel byte of a white line holds (255 for RGB and luminance, 0 for black);
  // none: every line is drawn.
  std::optional<uint8_t> white;
};

class LineRows final : public platform::BitmapRows {
 public:
  // Reads the page's next line into `line` (stride bytes, in the bitmap's pixel layout);
  // false once the page has no more lines: the lines after it stay white.
  using NextLine = std::function<bool(uint8_t* line)>;
  LineRows(const LineLayout& layout, NextLine next);

  bool Rows(LONG top, LONG bottom, const Take& take, std::string* error) override;
  // Reads the lines that no band asked for, up to the page's end (or the end of the input).
  void ReadRest();
  // Lines read so far.
  LONG linesRead() const { return read_; }

 private:
  bool Read(uint8_t* line);
  bool White(const uint8_t* line) const;

  LineLayout layout_;
  NextLine next_;
  std::vector<uint8_t> lines_;  // the lines of one run of a band
  LONG capacity_ = 0;           // lines that fit in lines_
  LONG read_ = 0;
  bool ended_ = false;
};

}  // namespace rasterrows
