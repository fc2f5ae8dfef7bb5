// Where the lines of a band lie: a band of `bandBytes` bytes holds its lines `stride` bytes
// apart, and a line counts as present when its `lineBytes` bytes of pixels lie inside the band.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct BandGeometry {
  uint64_t bandBytes;
  uint64_t stride;
  uint64_t lineBytes;

  uint64_t LinesPresent() const {
    return bandBytes < lineBytes ? 0 : (bandBytes - lineBytes) / stride + 1;
  }

  // Lines of the group of `height` lines starting at `firstLine` that are present.
  DWORD LinesPresentFrom(uint64_t firstLine, DWORD height) const {
    const uint64_t present = LinesPresent();
    return firstLine >= present
               ? 0
               : static_cast<DWORD>(std::min<uint64_t>(height, present - firstLine));
  }

  // Block rows of `height` lines for one call that starts `linesConsumed` lines into the
  // band: the source bytes left, capped at `sourceLimit`, in whole lines and block rows, at
  // least one.
  uint64_t BlockRowsFor(uint64_t linesConsumed, DWORD height, DWORD sourceLimit) const {
    const uint64_t used = linesConsumed * stride;
    const uint64_t left = std::min<uint64_t>(bandBytes > used ? bandBytes - used : 0, sourceLimit);
    return std::max<uint64_t>(1, left / stride / height);
  }
};
