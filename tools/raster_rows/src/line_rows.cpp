/*
 * Turns a forward-only source of lines into bands: Rows skips to the band's top, reads it in
 * chunks, marks the lines with ink and hands each run to take. The count of lines read only grows,
 * so bands must be asked for from top to bottom. Once the source gives false it is not called
 * again.
 */
#include "raster_rows/line_rows.h"

#include <algorithm>

#include "raster_rows/ink_runs.h"

namespace rasterrows {
namespace {

// Lines read at a time: a few megabytes (a band of the driver set at 600 dpi colour is
// 140 lines, 2 MB).
constexpr size_t kChunkBytes = size_t{4} << 20;

}  // namespace

LineRows::LineRows(const LineLayout& layout, NextLine next)
    : layout_(layout), next_(std::move(next)) {
  const size_t stride = std::max<size_t>(layout_.stride, 1);
  // At least one line, at most the page: a stride of 15000 bytes gives 4194304 / 15000 = 279
  // lines.
  capacity_ = static_cast<LONG>(std::clamp<size_t>(
      kChunkBytes / stride, 1, static_cast<size_t>(std::max(layout_.height, 1))));
  lines_.resize(static_cast<size_t>(capacity_) * layout_.stride);
}

bool LineRows::Read(uint8_t* line) {
  if (ended_ || read_ >= layout_.height) return false;
  if (!next_(line)) {
    ended_ = true;
    return false;
  }
  ++read_;
  return true;
}

bool LineRows::White(const uint8_t* line) const {
  return layout_.white && AllBytesAre(line, layout_.pixelBytes, *layout_.white);
}

bool LineRows::Rows(LONG top, LONG bottom, const Take& take, std::string* error) {
  // A band may start exactly where the last one ended, but lines already read are gone from the
  // buffer.
  if (top < read_) {
    *error = "lines " + std::to_string(top) + " to " + std::to_string(bottom) +
             " of the raster page were asked for again";
    return false;
  }
  uint8_t* const lines = lines_.data();
  while (read_ < top && Read(lines)) {
  }
  std::vector<bool> ink(static_cast<size_t>(capacity_));
  while (read_ < bottom && !ended_) {
    // One chunk of the band's lines, then its runs of lines with ink.
    const LONG first = read_;
    LONG count = 0;
    while (count < capacity_ && read_ < bottom &&
           Read(lines + static_cast<size_t>(count) * layout_.stride)) {
      ink[static_cast<size_t>(count)] = !White(lines + static_cast<size_t>(count) * layout_.stride);
      ++count;
    }
    // Runs are counted within the chunk, hence first + y for the page line. Only the first count
    // marks are fresh; later ones may be left from the chunk before.
    if (!ForEachInkRun(ink, 0, count, [&](int32_t y, int32_t rows) {
          return take(first + y, rows, lines + static_cast<size_t>(y) * layout_.stride);
        })) {
      return false;
    }
  }
  return true;
}

void LineRows::ReadRest() {
  while (Read(lines_.data())) {
  }
}

}  // namespace rasterrows
