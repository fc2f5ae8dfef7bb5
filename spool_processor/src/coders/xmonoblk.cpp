// Black planes into blocks of 8 lines x 8 pixels: the 8 bytes of each byte column, top line
// first, inverted (1 = black).
#include <cstdint>
#include <cstring>

#include "bands/band_geometry.h"
#include "coders/block_coders.h"
#include "coders/coder_paths.h"

namespace {

// True when every byte of the group's lines inside the band is 0xFF.
bool GroupIsWhite(const BYTE* lines, const BandGeometry& geometry, uint64_t firstLine,
                  DWORD linesPresent) {
  for (DWORD line = 0; line < linesPresent; ++line) {
    const uint64_t start = (firstLine + line) * geometry.stride;
    const size_t bytes = static_cast<size_t>(std::min(geometry.stride, geometry.bandBytes - start));
    const BYTE* at = lines + line * geometry.stride;
    size_t n = 0;
    uint64_t all = ~uint64_t{0};
    for (; n + 8 <= bytes; n += 8) {
      uint64_t word;
      std::memcpy(&word, at + n, sizeof word);
      all &= word;
    }
    for (; n < bytes; ++n) all &= 0xFFFFFFFFFFFFFF00u | at[n];
    if (all != ~uint64_t{0}) return false;
  }
  return true;
}

// Byte columns [first, columns) of a group, one byte at a time; absent lines read as white.
void RegroupColumns(const BYTE* lines, size_t stride, DWORD linesPresent, DWORD first,
                    DWORD columns, BYTE* out) {
  for (DWORD column = first; column < columns; ++column) {
    for (DWORD line = 0; line < 8; ++line) {
      const BYTE value = line < linesPresent ? lines[line * stride + column] : 0xFF;
      out[8 * column + line] = static_cast<BYTE>(~value);
    }
  }
}

// Transposes the 8 x 8 bytes held in eight words (word i = line i, byte j = column j) so that
// word j holds column j, byte i = line i.
void TransposeBytes(uint64_t word[8]) {
  for (int i = 0; i < 8; i += 2) {
    const uint64_t swap = ((word[i] >> 8) ^ word[i + 1]) & 0x00FF00FF00FF00FFu;
    word[i + 1] ^= swap;
    word[i] ^= swap << 8;
  }
  for (int i : {0, 1, 4, 5}) {
    const uint64_t swap = ((word[i] >> 16) ^ word[i + 2]) & 0x0000FFFF0000FFFFu;
    word[i + 2] ^= swap;
    word[i] ^= swap << 16;
  }
  for (int i = 0; i < 4; ++i) {
    const uint64_t swap = ((word[i] >> 32) ^ word[i + 4]) & 0x00000000FFFFFFFFu;
    word[i + 4] ^= swap;
    word[i] ^= swap << 32;
  }
}

// Eight byte columns at a time for a group whose eight lines are all present.
DWORD RegroupColumnsByWords(const BYTE* lines, size_t stride, DWORD columns, BYTE* out) {
  DWORD column = 0;
  for (; column + 8 <= columns; column += 8) {
    uint64_t word[8];
    for (int line = 0; line < 8; ++line)
      std::memcpy(&word[line], lines + line * stride + column, 8);
    TransposeBytes(word);
    for (int j = 0; j < 8; ++j) {
      const uint64_t inverted = ~word[j];
      std::memcpy(out + 8 * (column + j), &inverted, 8);
    }
  }
  return column;
}

}  // namespace

LONG xmonoblk(DWORD padColumns, BYTE* blockFlags, BYTE* band, BYTE* output, DWORD bandBytes,
              DWORD stride, DWORD width, DWORD* linesConsumed) {
  if (blockFlags == nullptr) return 0;
  blockFlags[0] = BlockRowFlag::End;
  const DWORD columns = (width + 7) / 8;
  if (band == nullptr || output == nullptr || linesConsumed == nullptr || width == 0 ||
      stride < columns) {
    return 0;
  }
  const BandGeometry geometry{bandBytes, stride, columns};
  const uint64_t firstLine = *linesConsumed;
  const uint64_t blocksPerRow = uint64_t{columns} + padColumns;
  // One group fewer as soon as the coded bytes would reach the limit.
  const uint64_t groups = std::min(geometry.BlockRowsFor(firstLine, 8, kMonoSourceLimit),
                                   (kMonoCodedLimit / kMonoBlockBytes - 1) / blocksPerRow);
  if (groups == 0) return 0;
  *linesConsumed += static_cast<DWORD>(groups * 8);

  const bool fast = CoderFastPaths();
  for (uint64_t group = 0; group < groups; ++group) {
    const uint64_t line = firstLine + 8 * group;
    const DWORD present = geometry.LinesPresentFrom(line, 8);
    BYTE* lines = present == 0 ? nullptr : band + line * stride;
    if (present == 0 || GroupIsWhite(lines, geometry, line, present)) {
      blockFlags[group] = BlockRowFlag::Blank;
      continue;
    }
    blockFlags[group] = BlockRowFlag::Coded;
    BYTE* out = output + group * blocksPerRow * kMonoBlockBytes;
    const DWORD done =
        fast && present == 8 ? RegroupColumnsByWords(lines, stride, columns, out) : 0;
    RegroupColumns(lines, stride, present, done, columns, out);
    for (DWORD l = 0; l < present; ++l) std::memset(lines + l * stride, 0xFF, columns);
    std::memset(out + size_t{columns} * kMonoBlockBytes, 0x00,
                size_t{padColumns} * kMonoBlockBytes);
  }
  blockFlags[groups] = BlockRowFlag::End;
  return static_cast<LONG>(groups);
}
