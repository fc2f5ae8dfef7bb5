// The four block-coded output paths: one frame, a table of the coder and block format of
// each.
#include <algorithm>
#include <cstdint>

#include "bands/band_image.h"
#include "bands/image_runs.h"
#include "bands/plane_flags.h"
#include "coders/block_coders.h"
#include "coders/ordered_work.h"
#include "output/output_paths.h"

namespace {

// One coding call: the next group of block rows of the band from *linesConsumed on, its
// block-row flags to `flags`, the inks it uses cleared in *planeFlags.
struct BlockCall {
  SplContext* context;
  DWORD padColumns;
  BYTE* band;
  BYTE* output;
  DWORD bandBytes;
  DWORD stride;
  DWORD width;
  DWORD* linesConsumed;
  BYTE* flags;
  BYTE* planeFlags;
};

using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);

template <ColourCoder coder>
LONG CodeColour(const BlockCall& c) {
  return coder(c.padColumns, c.flags, c.planeFlags, c.band,
               static_cast<LONG>(c.context->colorTableValid), c.output, c.bandBytes, c.stride,
               c.width, c.linesConsumed, c.context->colorTable);
}

LONG CodeBlack(const BlockCall& c) {
  return xmonoblk(c.padColumns, c.flags, c.band, c.output, c.bandBytes, c.stride, c.width,
                  c.linesConsumed);
}

struct BlockPath {
  DWORD imageKind;    // the band's pixel format, for its row stride
  DWORD blockSize;    // pixels and lines of a block
  DWORD blockBytes;   // coded bytes of a block
  DWORD planeFlag;    // the image command's plane: 0 colour, 9 black
  bool clearsPlanes;  // the coder clears the plane flags of the inks it uses
  LONG (*code)(const BlockCall&);
};

constexpr BlockPath kTwoColour300{SpoolRecord::ColorImage, 4, kQuickBlockBytes, 0, true,
                                  CodeColour<xbicolquick>};
constexpr BlockPath kFourColour300{SpoolRecord::ColorImage, 4, kFineBlockBytes, 0, true,
                                   CodeColour<xbicolfine>};
constexpr BlockPath kFourColour600{SpoolRecord::ColorImage, 8, kFine2BlockBytes, 0, true,
                                   CodeColour<xbicolfine2>};
constexpr BlockPath kBlack{SpoolRecord::BlackImage, 8, kMonoBlockBytes, 9, false, CodeBlack};

// The image commands of one coding call's rows: each run of coded block rows among `rows`
// flags, in commands of at most MAX_BLOCK_ROWS_PER_COMMAND block rows; visit(first block row,
// block rows) for each in order, until it returns false.
template <class Visit>
bool ForEachCommand(const BYTE* flags, LONG rows, Visit visit) {
  for (LONG r = 0; r < rows;) {
    if (flags[r] != BlockRowFlag::Coded) {
      ++r;
      continue;
    }
    LONG n = 1;
    while (r + n < rows && flags[r + n] == BlockRowFlag::Coded) ++n;
    for (LONG done = 0; done < n;) {
      const LONG count = std::min<LONG>(n - done, static_cast<LONG>(MAX_BLOCK_ROWS_PER_COMMAND));
      if (!visit(r + done, static_cast<DWORD>(count))) return false;
      done += count;
    }
    r += n;
  }
  return true;
}

// Sends the coded block rows of one coding call, the first block row at page line y.
BOOL SendCodedGroup(SplContext* context, const BlockRowFrame& frame, const BYTE* flags, BYTE* coded,
                    LONG rows, DWORD y, DWORD* written) {
  return ForEachCommand(
             flags, rows,
             [&](LONG row, DWORD count) {
               DWORD sent = 0;
               if (!SendBlockRows(context, frame, y + static_cast<DWORD>(row) * frame.blockHeight,
                                  coded + static_cast<size_t>(row) * frame.rowBytes, count,
                                  &sent)) {
                 return false;
               }
               *written += sent;
               return true;
             })
             ? TRUE
             : FALSE;
}

// A group slot of the context: the coded rows behind room for their image command, the
// packed form of each command's rows and its length, the block-row flags and the plane flags
// the group's inks leave.
struct GroupSlot {
  BYTE* coded;
  BYTE* packed;
  LONG* packedLengths;
  BYTE* flags;
  BYTE* planeFlags;
};

GroupSlot SlotOf(SplContext* context, const BlockRowFrame& frame, size_t slot) {
  BYTE* base = context->groupSlots + slot * GROUP_SLOT_SIZE;
  return {base + frame.header, base + GROUP_SLOT_PACKED,
          reinterpret_cast<LONG*>(base + GROUP_SLOT_LENGTHS), base + GROUP_SLOT_FLAGS,
          base + GROUP_SLOT_PLANES};
}

// Codes `groups` whole groups of `rows` block rows each, the first from line `from` of the
// band on, side by side in the context's group slots (coded and packed there), and sends them
// in order as the calls one after the other would. A call's block rows depend only on the
// band bytes left from its first line and on fixed limits, so a call from a whole group's
// first line with a whole group left codes that group; a call that codes another number of
// rows fails the band.
BOOL CodeGroupsSideBySide(SplContext* context, const BlockPath& path, const BlockRowFrame& frame,
                          const BlockCall& band, DWORD firstLine, DWORD from, LONG rows,
                          DWORD groups, DWORD* written) {
  const DWORD groupLines = static_cast<DWORD>(rows) * path.blockSize;
  auto work = [&](size_t i, size_t slot) {
    const GroupSlot s = SlotOf(context, frame, slot);
    DWORD consumed = from + static_cast<DWORD>(i) * groupLines;
    *s.planeFlags = PlaneFlag::All;
    BlockCall call = band;
    call.output = s.coded;
    call.linesConsumed = &consumed;
    call.flags = s.flags;
    call.planeFlags = s.planeFlags;
    if (path.code(call) != rows) return false;
    size_t command = 0;
    BYTE* packed = s.packed;
    return ForEachCommand(s.flags, rows, [&](LONG row, DWORD count) {
      const LONG length = PackCommandRows(
          context, frame, s.coded + static_cast<size_t>(row) * frame.rowBytes, count, packed);
      s.packedLengths[command++] = length;
      packed += length;
      return true;
    });
  };
  auto finish = [&](size_t i, size_t slot) {
    const GroupSlot s = SlotOf(context, frame, slot);
    // The plane flags as the calls one after the other leave them when this group is sent.
    if (path.clearsPlanes) context->paper.PlaneFlags &= *s.planeFlags;
    const DWORD line = firstLine + from + static_cast<DWORD>(i) * groupLines;
    size_t command = 0;
    const BYTE* packed = s.packed;
    return ForEachCommand(s.flags, rows, [&](LONG row, DWORD count) {
      const LONG length = s.packedLengths[command++];
      DWORD sent = 0;
      if (!SendPackedRows(context, frame, line + static_cast<DWORD>(row) * frame.blockHeight,
                          s.coded + static_cast<size_t>(row) * frame.rowBytes, count, packed,
                          length, &sent)) {
        return false;
      }
      packed += length;
      *written += sent;
      return true;
    });
  };
  return RunInOrder(groups, context->groupSlotCount, work, finish) ? TRUE : FALSE;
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
  const BlockCall whole{context,
                        padColumns,
                        band,
                        coded,
                        bandBytes,
                        stride,
                        width,
                        &consumed,
                        context->blockFlags,
                        &context->paper.PlaneFlags};
  // The lines whose bytes all lie in the band.
  const DWORD bandLines =
      stride == 0 ? 0 : static_cast<DWORD>(std::min<uint64_t>(lines, bandBytes / stride));
  // The block rows of a whole group, once known for this path and width (from an earlier
  // band): all of the band's whole groups are coded side by side, then the rest one call after
  // the other.
  GroupSize& known = context->groupSize;
  const bool sameBands = known.path == &path && known.width == width && known.stride == stride;
  LONG wholeRows = sameBands ? known.rows : 0;
  bool sideBySide = context->groupSlotCount > 1;
  while (consumed < lines) {
    if (sideBySide && wholeRows > 0) {
      sideBySide = false;
      const DWORD groupLines = static_cast<DWORD>(wholeRows) * path.blockSize;
      const DWORD groups = consumed < bandLines ? (bandLines - consumed) / groupLines : 0;
      if (groups >= 2 && static_cast<DWORD>(wholeRows) < GROUP_SLOT_ROWS) {
        if (!CodeGroupsSideBySide(context, path, frame, whole, firstLine, consumed, wholeRows,
                                  groups, written)) {
          return FALSE;
        }
        consumed += groups * groupLines;
        continue;
      }
    }
    const DWORD groupLine = firstLine + consumed;
    const LONG rows = path.code(whole);
    // A coder that codes nothing could never finish the band.
    if (rows <= 0) return FALSE;
    if (!SendCodedGroup(context, frame, context->blockFlags, coded, rows, groupLine, written)) {
      return FALSE;
    }
    // A call coded a whole group when a whole group's lines are left after it.
    const DWORD groupLines = static_cast<DWORD>(rows) * path.blockSize;
    if (wholeRows == 0 && consumed < bandLines && bandLines - consumed >= groupLines) {
      wholeRows = rows;
      known = {&path, width, stride, rows};
    }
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
