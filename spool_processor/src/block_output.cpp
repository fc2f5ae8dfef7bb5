// The four block-coded output paths: one frame, a table of the coder and block format of
// each.
#include <cstdint>

#include "band_image.h"
#include "block_coders.h"
#include "image_runs.h"
#include "output_paths.h"

namespace {

// One coding call: the next group of block rows of the band from *linesConsumed on.
struct BlockCall {
  SplContext* context;
  DWORD padColumns;
  BYTE* band;
  BYTE* output;
  DWORD bandBytes;
  DWORD stride;
  DWORD width;
  DWORD* linesConsumed;
};

using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);

template <ColourCoder coder>
LONG CodeColour(const BlockCall& c) {
  return coder(c.padColumns, c.context->blockFlags, &c.context->paper.PlaneFlags, c.band,
               static_cast<LONG>(c.context->colorTableValid), c.output, c.bandBytes, c.stride,
               c.width, c.linesConsumed, c.context->colorTable);
}

LONG CodeBlack(const BlockCall& c) {
  return xmonoblk(c.padColumns, c.context->blockFlags, c.band, c.output, c.bandBytes, c.stride,
                  c.width, c.linesConsumed);
}

struct BlockPath {
  DWORD imageKind;   // the band's pixel format, for its row stride
  DWORD blockSize;   // pixels and lines of a block
  DWORD blockBytes;  // coded bytes of a block
  DWORD planeFlag;   // the image command's plane: 0 colour, 9 black
  LONG (*code)(const BlockCall&);
};

constexpr BlockPath kTwoColour300{SpoolRecord::ColorImage, 4, kQuickBlockBytes, 0,
                                  CodeColour<xbicolquick>};
constexpr BlockPath kFourColour300{SpoolRecord::ColorImage, 4, kFineBlockBytes, 0,
                                   CodeColour<xbicolfine>};
constexpr BlockPath kFourColour600{SpoolRecord::ColorImage, 8, kFine2BlockBytes, 0,
                                   CodeColour<xbicolfine2>};
constexpr BlockPath kBlack{SpoolRecord::BlackImage, 8, kMonoBlockBytes, 9, CodeBlack};

// Sends the runs of coded block rows of one coding call: `rows` flags from the block-flag
// buffer, the first block row at page line y.
BOOL SendCodedGroup(SplContext* context, const BlockRowFrame& frame, BYTE* coded, LONG rows,
                    DWORD y, DWORD* written) {
  const BYTE* flags = context->blockFlags;
  for (LONG r = 0; r < rows;) {
    if (flags[r] != BlockRowFlag::Coded) {
      ++r;
      y += frame.blockHeight;
      continue;
    }
    LONG n = 1;
    while (r + n < rows && flags[r + n] == BlockRowFlag::Coded) ++n;
    DWORD sent = 0;
    if (!SendBlockRows(context, frame, y, coded + static_cast<size_t>(r) * frame.rowBytes,
                       static_cast<DWORD>(n), &sent)) {
      return FALSE;
    }
    *written += sent;
    r += n;
    y += static_cast<DWORD>(n) * frame.blockHeight;
  }
  return TRUE;
}

BOOL OutputBlockCodedBand(SplContext* context, const BlockPath& path, BYTE* band, DWORD bandBytes,
                          DWORD firstLine, DWORD width, DWORD lines, DWORD* written) {
  *written = 0;
  if (band == nullptr || bandBytes == 0 || lines == 0) return TRUE;
  if (width == 0 || width % 8 != 0 || context->blockFlags == nullptr) return FALSE;
  const uint64_t width32 = (uint64_t{width} + 31) & ~uint64_t{31};
  const uint64_t rowBytes = width32 / path.blockSize * path.blockBytes;
  const DWORD header = ImageCommandRoom(context);
  if (header == 0 || rowBytes > MAX_IMAGE_COMMAND_DATA ||
      int64_t{firstLine} + lines > PAGE_LINE_LIMIT) {
    return FALSE;
  }
  const BlockRowFrame frame{header, path.planeFlag, static_cast<DWORD>(rowBytes), path.blockSize};
  const DWORD padColumns = static_cast<DWORD>((width32 - width) / path.blockSize);
  const DWORD stride = BandRowStride(path.imageKind, width);
  BYTE* coded = context->commandBuffer + header;
  DWORD consumed = 0;
  while (consumed < lines) {
    const DWORD groupLine = firstLine + consumed;
    const BlockCall call{context, padColumns, band, coded, bandBytes, stride, width, &consumed};
    const LONG rows = path.code(call);
    // A coder that codes nothing could never finish the band.
    if (rows <= 0) return FALSE;
    if (!SendCodedGroup(context, frame, coded, rows, groupLine, written)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL Output300BTC2ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                             DWORD width, DWORD lines, DWORD* written) {
  return OutputBlockCodedBand(context, kTwoColour300, band, bandBytes, firstLine, width, lines,
                              written);
}

BOOL Output300BTC4ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                             DWORD width, DWORD lines, DWORD* written) {
  return OutputBlockCodedBand(context, kFourColour300, band, bandBytes, firstLine, width, lines,
                              written);
}

BOOL Output600ColorImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                         DWORD width, DWORD lines, DWORD* written) {
  return OutputBlockCodedBand(context, kFourColour600, band, bandBytes, firstLine, width, lines,
                              written);
}

BOOL OutputBlackImage(SplContext* context, BYTE* band, DWORD bandBytes, DWORD firstLine,
                      DWORD width, DWORD lines, DWORD* written) {
  return OutputBlockCodedBand(context, kBlack, band, bandBytes, firstLine, width, lines, written);
}
