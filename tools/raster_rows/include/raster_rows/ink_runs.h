// Rows handed to the replay only where they have ink: white rows are left undrawn, and the
// rows with ink are drawn in runs, white gaps shorter than kShortestGap rows going with the
// rows around them (fewer, larger drawing calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rasterrows {

inline constexpr int32_t kShortestGap = 64;

// Whether the `bytes` bytes from `row` are all `white`. Sixty-four bytes a step, eight words
// compared before one test (the compiler keeps them in vector registers): a text page's rows
// are mostly white and read whole.
bool AllBytesAre(const uint8_t* row, size_t bytes, uint8_t white);

// Calls take(first, count) for each run of rows with ink among rows [from, to) of `ink`;
// stops and gives false as soon as take does.
template <typename Take>
bool ForEachInkRun(const std::vector<bool>& ink, int32_t from, int32_t to, Take&& take) {
  for (int32_t y = from; y < to;) {
    while (y < to && !ink[static_cast<size_t>(y)]) ++y;
    if (y == to) break;
    int32_t end = y + 1;
    for (int32_t gap = 0; end + gap < to && gap < kShortestGap;) {
      if (ink[static_cast<size_t>(end + gap)]) {
        end += gap + 1;
        gap = 0;
      } else {
        ++gap;
      }
    }
    if (!take(y, end - y)) return false;
    y = end;
  }
  return true;
}

}  // namespace rasterrows
