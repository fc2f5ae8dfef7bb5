#include "bands/toner_save.h"

#include <algorithm>
#include <cstring>

const DWORD dwTonnerSave[8] = {0xCCCCCCCC, 0x33333333, 0xCCCCCCCC, 0x33333333,
                               0xCCCCCCCC, 0x33333333, 0xCCCCCCCC, 0x33333333};

BOOL TonnerSave1BPP(BYTE* band, DWORD stride, const BandExtent& rect) {
  if (band == nullptr || rect.left < 0 || rect.right <= rect.left) return TRUE;
  const size_t from = static_cast<size_t>(rect.left) & ~size_t{3};
  const size_t to = std::min<size_t>(static_cast<size_t>(rect.right), stride & ~DWORD{3});
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    const DWORD pattern = dwTonnerSave[((y % 8) + 8) % 8];
    BYTE* row = band + static_cast<size_t>(y - rect.top) * stride;
    for (size_t at = from; at < to; at += 4) {
      DWORD word;
      std::memcpy(&word, row + at, sizeof word);
      word |= pattern;
      std::memcpy(row + at, &word, sizeof word);
    }
  }
  return TRUE;
}
