#include "raster_rows/line_rows.h"

#include <algorithm>
#include <cstring>

namespace rasterrows {
namespace {

// Lines read at a time: a few megabytes (a band of the driver set at 600 dpi colour is
// 140 lines, 2 MB).
constexpr size_t kChunkBytes = size_t{4} << 20;
// White gaps shorter than this many lines are drawn with the lines around them.
constexpr LONG kShortestGap = 64;

}  // namespace

LineRows::LineRows(const LineLayout& layout, NextLine next)
    : layout_(layout), next_(std::move(next)) {
  const size_t stride = std::max<size_t>(layout_.stride, 1);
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
  if (!layout_.white) return false;
  const uint8_t white = *layout_.white;
  const uint64_t all = uint64_t{white} * 0x0101010101010101u;
  // 64 bytes a step: eight words compared at once, one branch.
  size_t i = 0;
  for (; i + 64 <= layout_.pixelBytes; i += 64) {
    uint64_t words[8];
    std::memcpy(words, line + i, sizeof words);
    uint64_t differ = 0;
    for (uint64_t word : words) differ |= word ^ all;
    if (differ != 0) return false;
  }
  for (; i < layout_.pixelBytes; ++i) {
    if (line[i] != white) return false;
  }
  return true;
}

bool LineRows::Rows(LONG top, LONG bottom, const Take& take, std::string* error) {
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
    for (LONG y = 0; y < count;) {
      while (y < count && !ink[static_cast<size_t>(y)]) ++y;
      if (y == count) break;
      LONG end = y + 1;
      for (LONG gap = 0; end + gap < count && gap < kShortestGap;) {
        if (ink[static_cast<size_t>(end + gap)]) {
          end += gap + 1;
          gap = 0;
        } else {
          ++gap;
        }
      }
      if (!take(first + y, end - y, lines + static_cast<size_t>(y) * layout_.stride)) return false;
      y = end;
    }
  }
  return true;
}

void LineRows::ReadRest() {
  while (Read(lines_.data())) {
  }
}

}  // namespace rasterrows
