// The frame shared by the three colour coders: one call codes a group of block rows of a
// 24-bit band, block by block from left to right, row by row. A coder supplies its block
// height, its coded block size, its source limit, its cache and the coding of one block that
// is neither all white nor all black. `fast` (CoderFastPaths) chooses the fast forms of the
// white-row check and of the pixel statistics; both forms give the same bytes.
#pragma once

#include <cstring>

#include "bands/band_geometry.h"
#include "coders/block_coders.h"
#include "coders/block_reader.h"
#include "coders/block_reader_ssse3.h"
#include "coders/coder_paths.h"
#include "coders/colour_correction_cache.h"
#include "coders/pixel_ops.h"

struct ColorBandCall {
  DWORD padColumns;
  BYTE* blockFlags;
  BYTE* planeFlags;
  BYTE* band;
  LONG colorTableValid;
  BYTE* output;
  DWORD bandBytes;
  DWORD stride;
  DWORD width;
  DWORD* linesConsumed;
  const BYTE* colorTable;
};

// The correction a block's colours go through, or none.
struct BlockCorrection {
  ColorCorrectionCache* cache;  // null: no colour table
  LONG colorTableValid;

  void Apply(Rgb& color) const {
    if (cache != nullptr) CorrectColor(*cache, colorTableValid, color.data());
  }
};

namespace colour_block_rows_detail {

// A whole block, through byte shuffles when `shuffled` (8 x 8 blocks only).
template <int H>
bool ReadWholeBlock(BYTE* at, size_t stride, BlockPixels<H * H>& pixels, bool shuffled) {
  if constexpr (H == 8) {
    if (shuffled) return ReadBlock8Shuffled(at, stride, pixels);
  }
  return ReadBlock<H>(at, stride, pixels);
}

inline bool LinesAreWhite(const BYTE* lines, size_t stride, DWORD count, size_t lineBytes) {
  for (DWORD line = 0; line < count; ++line) {
    const BYTE* at = lines + line * stride;
    size_t n = 0;
    uint64_t all = ~uint64_t{0};
    for (; n + 8 <= lineBytes; n += 8) {
      uint64_t word;
      std::memcpy(&word, at + n, sizeof word);
      all &= word;
    }
    for (; n < lineBytes; ++n) all &= 0xFFFFFFFFFFFFFF00u | at[n];
    if (all != ~uint64_t{0}) return false;
  }
  return true;
}

// Codes one block row; returns its flag. `lines` points at the row's first line, of which
// `linesPresent` lie in the band.
template <class Coder>
BYTE CodeBlockRow(const ColorBandCall& call, BYTE* lines, DWORD linesPresent, BYTE* rowOutput,
                  const BlockCorrection& correction, bool fast, BYTE& inks) {
  constexpr int kHeight = Coder::kHeight;
  constexpr DWORD kBytes = Coder::kBlockBytes;
  if (linesPresent == 0) return BlockRowFlag::Blank;
  const size_t lineBytes = 3 * static_cast<size_t>(call.width);
  if (fast && LinesAreWhite(lines, call.stride, linesPresent, lineBytes))
    return BlockRowFlag::Blank;

  const DWORD columns = (call.width + kHeight - 1) / kHeight;
  const DWORD fullColumns = linesPresent == kHeight ? call.width / kHeight : 0;
  BYTE* out = rowOutput;
  size_t pendingWhite = 0;
  const bool shuffled = fast && BlockShufflesAvailable();
  BlockPixels<kHeight * kHeight> pixels;
  for (DWORD column = 0; column < columns; ++column) {
    BYTE* at = lines + 3 * static_cast<size_t>(kHeight) * column;
    const bool inked =
        column < fullColumns
            ? ReadWholeBlock<kHeight>(at, call.stride, pixels, shuffled)
            : ReadPartialBlock<kHeight>(
                  at, call.stride, static_cast<int>(linesPresent),
                  static_cast<int>(std::min<DWORD>(kHeight, call.width - column * kHeight)),
                  pixels);
    if (!inked) {
      pendingWhite += kBytes;
      continue;
    }
    std::memset(out, 0xFF, pendingWhite);
    out += pendingWhite;
    pendingWhite = 0;
    const PixelClasses classes =
        fast ? VectorPixelOps::Classify(pixels) : PlainPixelOps::Classify(pixels);
    const int mix = MixOf(classes);
    if (mix == BlockMix::Black) {
      std::memset(out, 0x00, kBytes);
      inks |= PlaneFlag::NoBlack;
    } else {
      Coder::CodeBlock(pixels, classes, mix, correction, fast, out, inks);
    }
    out += kBytes;
  }
  if (out == rowOutput) return BlockRowFlag::Blank;
  std::memset(out, 0xFF, pendingWhite + static_cast<size_t>(call.padColumns) * kBytes);
  return BlockRowFlag::Coded;
}

}  // namespace colour_block_rows_detail

template <class Coder>
LONG CodeColorBlockRows(const ColorBandCall& call) {
  constexpr DWORD kHeight = Coder::kHeight;
  constexpr DWORD kBytes = Coder::kBlockBytes;
  if (call.blockFlags == nullptr) return 0;
  call.blockFlags[0] = BlockRowFlag::End;
  if (call.planeFlags == nullptr || call.band == nullptr || call.output == nullptr ||
      call.linesConsumed == nullptr || call.width == 0 || call.stride / 3 < call.width) {
    return 0;
  }
  ColorCorrectionCache& cache = Coder::Cache();
  const bool correct = call.colorTableValid != ColorTableState::None && call.colorTable != nullptr;
  if (correct) ResetColorCorrectionCache(cache, call.colorTable);
  const BlockCorrection correction{correct ? &cache : nullptr, call.colorTableValid};

  const BandGeometry geometry{call.bandBytes, call.stride, 3 * uint64_t{call.width}};
  const uint64_t firstLine = *call.linesConsumed;
  const uint64_t columns = (call.width + kHeight - 1) / kHeight + call.padColumns;
  const uint64_t rowBytes = columns * kBytes;
  // As many rows as the source limit allows, but never more coded bytes than the limit.
  const uint64_t rows = std::min(geometry.BlockRowsFor(firstLine, kHeight, Coder::kSourceLimit),
                                 kColorCodedLimit / rowBytes);
  if (rows == 0) return 0;
  *call.linesConsumed += static_cast<DWORD>(rows * kHeight);

  const bool fast = CoderFastPaths();
  BYTE inks = 0;
  for (uint64_t row = 0; row < rows; ++row) {
    const uint64_t line = firstLine + row * kHeight;
    const DWORD present = geometry.LinesPresentFrom(line, kHeight);
    BYTE* lines = present == 0 ? nullptr : call.band + line * call.stride;
    call.blockFlags[row] = colour_block_rows_detail::CodeBlockRow<Coder>(
        call, lines, present, call.output + row * rowBytes, correction, fast, inks);
  }
  call.blockFlags[rows] = BlockRowFlag::End;
  *call.planeFlags = ClearUsedPlanes(*call.planeFlags, inks);
  return static_cast<LONG>(rows);
}
