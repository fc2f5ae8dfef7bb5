// The grey output path: 8-bit bands screened to black, then sent as a black plane.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bands/band_image.h"
#include "bands/image_runs.h"
#include "bands/null_search.h"
#include "coders/block_coders.h"
#include "output/output_paths.h"

namespace {

// 1-bit rows of one chunk, at most this many bytes of the work buffer.
constexpr DWORD SCREENED_CHUNK_BYTES = 65536;
static_assert(WORK_BUFFER_SIZE >= SCREENED_CHUNK_BYTES);

// Screens the inked part of each of the `count` grey rows at `rows` (page line `firstLine`
// first) into the work buffer, white elsewhere; false when no row has ink.
bool ScreenChunk(SplContext* context, const BYTE* rows, DWORD sourceStride, DWORD width,
                 DWORD screenedStride, DWORD count, LONG firstLine) {
  BYTE* screened = context->workBuffer;
  std::memset(screened, 0xFF, SCREENED_CHUNK_BYTES);
  const SHORT orientation = context->settings.dmPublic.dmOrientation;
  bool inked = false;
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* row = rows + static_cast<size_t>(i) * sourceStride;
    BandExtent extent{0, 0, static_cast<LONG>(width), 0};
    if (!NullSearch8BPP(row, width, &extent)) continue;
    inked = true;
    const DWORD from = static_cast<DWORD>(extent.left) & ~DWORD{7};
    const DWORD to = std::min(width, (static_cast<DWORD>(extent.right) + 7) & ~DWORD{7});
    ZHHalftone(screened + static_cast<size_t>(i) * screenedStride, row, context->gammaTable, from,
               firstLine + static_cast<LONG>(i), to, orientation);
  }
  return inked;
}

}  // namespace

BOOL Output8BPPImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD* written) {
  *written = 0;
  if (band == nullptr || bandBytes == 0) return TRUE;
  const DWORD width = static_cast<DWORD>(context->paper.SurfaceWidth) + context->padPixels;
  const DWORD sourceStride = BandRowStride(SpoolRecord::GrayImage, width);
  const DWORD screenedStride = BandRowStride(SpoolRecord::BlackImage, width);
  const DWORD chunkRows = SCREENED_CHUNK_BYTES / screenedStride & ~DWORD{7};
  const int64_t firstLine = int64_t{context->paper.BandIndex} * context->paper.BandHeight;
  const DWORD lines = bandBytes / sourceStride;
  // A line wider than the screened chunk can hold eight of, or lines beyond what an image
  // command can place, cannot be printed.
  if (width == 0 || chunkRows == 0 || firstLine < 0 || firstLine + lines > PAGE_LINE_LIMIT) {
    return FALSE;
  }
  for (DWORD done = 0; done < lines;) {
    const DWORD count = std::min(chunkRows, lines - done);
    const LONG y = static_cast<LONG>(firstLine + done);
    if (ScreenChunk(context, band + static_cast<size_t>(done) * sourceStride, sourceStride, width,
                    screenedStride, count, y)) {
      DWORD sent = 0;
      if (!OutputBlackImage(context, context->workBuffer, count * screenedStride,
                            static_cast<DWORD>(y), width, count, &sent)) {
        return FALSE;
      }
      *written += sent;
    }
    done += count;
  }
  return TRUE;
}
