// Row-wise fast paths of the bit-block transfer. Where the operands allow it (a destination
// of three or one packed bytes a pixel, a source that does not share the destination's
// memory), a transfer is drawn a row at a time: the source row converted in one go, the
// pattern row laid out, the raster operation applied to whole rows of bytes. The bytes are
// those the generic routine of pfnBitBltTable would write; the choice is made once per call.
#pragma once

#include "bit_blt.h"
#include "rop3_rows.h"

// Rows are worked through in pieces of this many pixels (buffers on the stack).
inline constexpr LONG kRowChunkPixels = 512;
inline constexpr size_t kRowChunkBytes = kRowChunkPixels * 3;

// Converts count pixels of a source row, from pixel column first, into the destination's
// format: bytes-per-pixel bytes each, side by side at out.
using RowConvert = void (*)(const RowPlan* plan, BYTE* out, const BYTE* row, LONG first,
                            LONG count);

// How the pattern of a row is laid out.
enum class RowPattern { kNone, kSolid, kTiled };

struct RowPlan {
  ULONG BytesPerPixel;  // of the destination: 3 on the colour band, 1 on the grey band
  RowPattern Pattern;
  bool Masked;           // the mask bit picks Foreground (1) or Background (0)
  bool ForegroundKeeps;  // the ROP3 is 0xAA: the destination stays as it is
  bool BackgroundKeeps;
  Rop3Row Foreground;  // the low byte of the ROP4, where the mask bit is 1
  Rop3Row Background;
  RowConvert Convert;        // null without a source
  bool ConvertsInPlace;      // Convert writes exactly BytesPerPixel bytes a pixel
  ConvertRoutine Converter;  // the per-pixel converter, for conversions without a row form
  XLATEOBJ* Translation;
  ULONG SourcePixelSize;
  BYTE Converted[256 * 4];     // an indexed source's values, converted
  BYTE Solid[kRowChunkBytes];  // a 1 × 1 pattern repeated over one piece of a row
};

// The row conversion giving the bytes of the per-pixel converter for this source; fills the
// plan's table of converted values for 1-, 4- and 8-bit sources.
RowConvert QueryRowConvert(RowPlan* plan, const DibInfo* source);

// The fast routine for a transfer whose generic routine, converter, kernels and post-steps
// info already holds, or none when the generic routine must draw it. plan receives what the
// fast routine needs; info->Rows must then point to it.
BitBltRoutine QueryFastBitBltFunction(const BltInfo* info, const DibInfo* destination,
                                      const DibInfo* source, const DibInfo* pattern,
                                      const DibInfo* mask, ULONG rop4, RowPlan* plan);

void FastSourceCopyBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                       const DibInfo*);
void FastFillRowsBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*,
                     const DibInfo*);
void FastRowBlt(const BltInfo*, const DibInfo*, const DibInfo*, const DibInfo*, const DibInfo*);
