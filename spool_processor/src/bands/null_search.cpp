#include "bands/null_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Whether bytes [at, at + count) of the row all equal `empty`.
bool IsEmpty(const BYTE* row, size_t at, size_t count, BYTE empty) {
  for (size_t n = 0; n < count; ++n) {
    if (row[at + n] != empty) return false;
  }
  return true;
}

// Byte offset of the first word (4 bytes, the last one shorter) that is not all `empty`, or
// rowBytes when there is none. Eight bytes at a time over empty stretches.
size_t FirstInkedWord(const BYTE* row, size_t rowBytes, BYTE empty) {
  const uint64_t emptyWord = empty == 0 ? 0 : ~uint64_t{0};
  size_t at = 0;
  for (; at + 8 <= rowBytes; at += 8) {
    uint64_t word;
    std::memcpy(&word, row + at, sizeof word);
    if (word != emptyWord) break;
  }
  for (; at < rowBytes; at += 4) {
    if (!IsEmpty(row, at, std::min<size_t>(4, rowBytes - at), empty)) return at;
  }
  return rowBytes;
}

// Byte offset of the last word that is not all `empty`, or rowBytes when there is none.
size_t LastInkedWord(const BYTE* row, size_t rowBytes, BYTE empty) {
  const uint64_t emptyWord = empty == 0 ? 0 : ~uint64_t{0};
  size_t end = rowBytes;
  if (end % 4 != 0) {
    const size_t tail = end & ~size_t{3};
    if (!IsEmpty(row, tail, end - tail, empty)) return tail;
    end = tail;
  }
  while (end >= 8) {
    uint64_t word;
    std::memcpy(&word, row + end - 8, sizeof word);
    if (word != emptyWord) break;
    end -= 8;
  }
  for (; end >= 4; end -= 4) {
    if (!IsEmpty(row, end - 4, 4, empty)) return end - 4;
  }
  return rowBytes;
}

BOOL SearchRow(const BYTE* row, DWORD rowBytes, BandExtent* extent, BYTE empty, LONG unit,
               LONG wordWidth) {
  if (row == nullptr || extent == nullptr) return FALSE;
  const size_t last = LastInkedWord(row, rowBytes, empty);
  if (last == rowBytes) return FALSE;
  const LONG right = static_cast<LONG>(last) * unit + wordWidth;
  if (right < extent->right) extent->right = right;
  extent->left = static_cast<LONG>(FirstInkedWord(row, rowBytes, empty)) * unit;
  return TRUE;
}

}  // namespace

BOOL NullSearch1BPP(const BYTE* row, DWORD rowBytes, BandExtent* extent) {
  return SearchRow(row, rowBytes, extent, 0x00, 8, 32);
}

BOOL NullSearch8BPP(const BYTE* row, DWORD rowBytes, BandExtent* extent) {
  return SearchRow(row, rowBytes, extent, 0xFF, 1, 4);
}
