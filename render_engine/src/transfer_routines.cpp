// The eighteen transfer routines and VXSpecialBlt. All have one shape: for each pixel of the
// clipped rectangle, in the traversal order, the source pixel is converted into the
// destination's format, the mask bit picks the foreground or background kernel and
// post-step, and the kernel combines destination, source and pattern in place. Which of
// these steps a routine takes is fixed at compile time, so the loop does nothing per pixel
// that the choice of routine already decided.
#include "bit_blt.h"
#include "memory.h"

namespace {

// kWhole sources have pixels of whole bytes and are walked by pointer; kSubByte sources pack
// several pixels in a byte and are walked by a pixel index.
enum class Source { kNone, kWhole, kSubByte };
// kNone hands the kernel a null pattern, kSolid the same pixel at p->Base each time, and kPattern
// a pixel from a tiled image.
enum class Brush { kNone, kSolid, kPattern };

// The column or row of an image where a traversal of count pixels from first starts.
LONG StartPhase(LONG first, LONG count, LONG step, LONG size) {
  if (step > 0) return first;
  // A backward walk starts on the last pixel: first 3, count 10 and size 8 give (3 + 10 - 1) % 8 =
  // 4. Only this branch wraps, so a forward first must already lie inside the image.
  return static_cast<LONG>((int64_t{first} + count - 1) % size);
}

// One step along a tiled image of size pixels.
inline LONG NextPhase(LONG phase, LONG step, LONG size) {
  // Two comparisons replace a modulo for every pixel. That is enough only for steps of 1 or -1 and
  // a phase already within 0..size - 1.
  phase += step;
  if (phase == size) return 0;
  if (phase < 0) return size - 1;
  return phase;
}

template <Source S, Brush B, bool Masked>
void Transfer(const BltInfo* info, const DibInfo* d, const DibInfo* s, const DibInfo* p,
              const DibInfo* m) {
  const LONG width = info->Width;
  const LONG height = info->Height;
  const LONG xStep = d->XStep;
  const LONG yStep = d->YStep;
  // Sizes are made signed before the multiplication, so a step of -1 gives a negative byte
  // distance instead of a huge unsigned one.
  const ptrdiff_t dX = xStep * static_cast<ptrdiff_t>(d->PixelSize);
  const ptrdiff_t dY = yStep * static_cast<ptrdiff_t>(d->Stride);
  const ULONG dStep = d->ChannelStep;
  const ConvertRoutine convert = info->Converter;
  XLATEOBJ* const xlate = info->Translation;

  ptrdiff_t sX = 0;
  ptrdiff_t sY = 0;
  ULONG shift = 0;
  LONG sFirst = 0;
  if constexpr (S != Source::kNone) {
    sX = xStep * static_cast<ptrdiff_t>(s->PixelSize);
    sY = yStep * static_cast<ptrdiff_t>(s->Stride);
    // For a sub-byte source PixelSize serves as a shift, not a byte count: with 3, eight pixels
    // share a byte and index 10 reads byte 10 >> 3 = 1.
    shift = s->PixelSize;
    // The index carries the whole horizontal position of a sub-byte source, so s->Current has to
    // stand at the start of the row. The right edge is exclusive, hence the - 1 for a backward
    // walk.
    sFirst = xStep > 0 ? s->ClipRect.left : s->ClipRect.right - 1;
  }
  LONG pColumn = 0;
  LONG pRow = 0;
  if constexpr (B == Brush::kPattern) {
    pColumn = StartPhase(p->ClipRect.left, width, xStep, p->Width);
    pRow = StartPhase(p->ClipRect.top, height, yStep, p->Height);
  }
  const BYTE* solid = B == Brush::kSolid ? p->Base : nullptr;
  // Read in every instantiation, so p must point to a DibInfo even for routines that use no brush.
  const ULONG pStep = p->ChannelStep;
  LONG mColumn = 0;
  LONG mRow = 0;
  if constexpr (Masked) {
    mColumn = StartPhase(m->ClipRect.left, width, xStep, m->Width);
    mRow = StartPhase(m->ClipRect.top, height, yStep, m->Height);
  }

  // One converted pixel, at most four bytes. The kernel reads it with a channel step of 1,
  // whatever the destination's own step is.
  BYTE converted[4] = {0, 0, 0, 0};
  for (LONG y = 0; y < height; ++y) {
    BYTE* dLine = d->Current + y * dY;
    const BYTE* sLine = nullptr;
    if constexpr (S != Source::kNone) sLine = s->Current + y * sY;
    const BYTE* pLine = nullptr;
    if constexpr (B == Brush::kPattern) pLine = p->Base + static_cast<ptrdiff_t>(pRow) * p->Stride;
    const BYTE* mLine = nullptr;
    if constexpr (Masked) mLine = m->Base + static_cast<ptrdiff_t>(mRow) * m->Stride;
    // Each row restarts at the same column phases; only pRow and mRow carry over from row to row.
    LONG pc = pColumn;
    LONG mc = mColumn;
    LONG index = sFirst;
    for (LONG x = 0; x < width; ++x) {
      BYTE* pixel = dLine + x * dX;
      if constexpr (S == Source::kWhole) {
        convert(converted, sLine + x * sX, xlate, 0);
      } else if constexpr (S == Source::kSubByte) {
        convert(converted, sLine + (index >> shift), xlate, static_cast<ULONG>(index));
        index += xStep;
      }
      const BYTE* pat = solid;
      if constexpr (B == Brush::kPattern) {
        pat = pLine + static_cast<ptrdiff_t>(pc) * p->PixelSize;
        pc = NextPhase(pc, xStep, p->Width);
      }
      Rop3Kernel kernel = info->ForegroundKernel;
      PostStep post = info->ForegroundPostStep;
      if constexpr (Masked) {
        // Mask bits run from the most significant down: mc 10 tests byte 1 with 0x80 >> 2 = 0x20.
        // A set bit keeps the foreground pair, a clear bit takes the background pair.
        if ((mLine[mc >> 3] & (0x80 >> (mc & 7))) == 0) {
          kernel = info->BackgroundKernel;
          post = info->BackgroundPostStep;
        }
        mc = NextPhase(mc, xStep, m->Width);
      }
      // The kernel stores its result in the pixel and the post-step then works on that stored
      // value, so the two calls cannot be swapped.
      kernel(pixel, dStep, S != Source::kNone ? converted : nullptr, 1, pat, pStep);
      post(pixel, dStep);
    }
    if constexpr (B == Brush::kPattern) pRow = NextPhase(pRow, yStep, p->Height);
    if constexpr (Masked) mRow = NextPhase(mRow, yStep, m->Height);
  }
}

}  // namespace

// Gives each instantiation a plain function with the full parameter list, so that all of them fit
// BitBltRoutine and can stand in one table.
#define QD_TRANSFER_ROUTINE(name, source, brush, masked)                               \
  void name(const BltInfo* info, const DibInfo* d, const DibInfo* s, const DibInfo* p, \
            const DibInfo* m) {                                                        \
    Transfer<Source::source, Brush::brush, masked>(info, d, s, p, m);                  \
  }

// Here and in the table the brush varies fastest, then the source, then the mask, so an index is 9
// * masked + 3 * source + brush. VXMaskSrcSolidBlt is 9 + 3 + 1 = 13. Reordering either enum or
// the table breaks this relation.
QD_TRANSFER_ROUTINE(VXDestBlt, kNone, kNone, false)
QD_TRANSFER_ROUTINE(VXSolidBlt, kNone, kSolid, false)
QD_TRANSFER_ROUTINE(VXPatternBlt, kNone, kPattern, false)
QD_TRANSFER_ROUTINE(VXSrcBlt, kWhole, kNone, false)
QD_TRANSFER_ROUTINE(VXSrcSolidBlt, kWhole, kSolid, false)
QD_TRANSFER_ROUTINE(VXSrcPatternBlt, kWhole, kPattern, false)
QD_TRANSFER_ROUTINE(VXSrcBlt2, kSubByte, kNone, false)
QD_TRANSFER_ROUTINE(VXSrcSolidBlt2, kSubByte, kSolid, false)
QD_TRANSFER_ROUTINE(VXSrcPatternBlt2, kSubByte, kPattern, false)
QD_TRANSFER_ROUTINE(VXMaskDestBlt, kNone, kNone, true)
QD_TRANSFER_ROUTINE(VXMaskSolidBlt, kNone, kSolid, true)
QD_TRANSFER_ROUTINE(VXMaskPatternBlt, kNone, kPattern, true)
QD_TRANSFER_ROUTINE(VXMaskSrcBlt, kWhole, kNone, true)
QD_TRANSFER_ROUTINE(VXMaskSrcSolidBlt, kWhole, kSolid, true)
QD_TRANSFER_ROUTINE(VXMaskSrcPatternBlt, kWhole, kPattern, true)
QD_TRANSFER_ROUTINE(VXMaskSrcBlt2, kSubByte, kNone, true)
QD_TRANSFER_ROUTINE(VXMaskSrcSolidBlt2, kSubByte, kSolid, true)
QD_TRANSFER_ROUTINE(VXMaskSrcPatternBlt2, kSubByte, kPattern, true)

#undef QD_TRANSFER_ROUTINE

const BitBltRoutine pfnBitBltTable[kBitBltRoutines] = {
    VXDestBlt,          VXSolidBlt,           VXPatternBlt,        VXSrcBlt,
    VXSrcSolidBlt,      VXSrcPatternBlt,      VXSrcBlt2,           VXSrcSolidBlt2,
    VXSrcPatternBlt2,   VXMaskDestBlt,        VXMaskSolidBlt,      VXMaskPatternBlt,
    VXMaskSrcBlt,       VXMaskSrcSolidBlt,    VXMaskSrcPatternBlt, VXMaskSrcBlt2,
    VXMaskSrcSolidBlt2, VXMaskSrcPatternBlt2,
};

// Computes the first row only and copies it to the others. This holds only when all rows come out
// alike: a solid brush, no source or mask, and a result that does not depend on what the
// destination held.
void VXSpecialBlt(const BltInfo* info, const DibInfo* d, const DibInfo*, const DibInfo* p,
                  const DibInfo*) {
  BYTE* first = d->Current;
  const ptrdiff_t dX = d->XStep * static_cast<ptrdiff_t>(d->PixelSize);
  for (LONG x = 0; x < info->Width; ++x) {
    BYTE* pixel = first + x * dX;
    info->ForegroundKernel(pixel, d->ChannelStep, nullptr, 1, p->Base, p->ChannelStep);
    info->ForegroundPostStep(pixel, d->ChannelStep);
  }
  // The row's bytes start at its leftmost pixel whichever way it was painted.
  BYTE* left = d->XStep > 0 ? first : first + (info->Width - 1) * dX;
  ULONG bytes = static_cast<ULONG>(info->Width) * d->PixelSize;
  for (LONG y = 1; y < info->Height; ++y) {
    // Every row is copied from the first one. A YStep of -1 makes the offset negative, so the same
    // loop also fills rows in the opposite direction.
    VXmemcpy(left + static_cast<ptrdiff_t>(y) * d->YStep * d->Stride, left, bytes);
  }
}
