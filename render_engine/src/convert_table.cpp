// The converter table and the choice of a converter (and of its byte order) for a source
// and a destination.
#include "converters.h"

namespace {

// Rows and columns of pfnConvertTable follow this order, so a change here must be made in the
// table too. The -1 for other depths must be caught before it is used as a subscript.
int DepthIndex(BYTE bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 0;
    case 4: return 1;
    case 8: return 2;
    case 16: return 3;
    case 24: return 4;
    case 32: return 5;
    default: return -1;
  }
}

bool IsTrivial(const XLATEOBJ* xlate) {
  return xlate == nullptr || (xlate->flXlate & XO_TRIVIAL) != 0;
}

// For a 32-bit source: whether its translation keeps the three colour bytes in place, swaps
// the first and third, or does something else.
enum class ByteOrder { kSame, kSwapped, kOther };

// Probes the translation with one full byte at a time. The fourth probe must come back as 0 for
// the first two answers, so a translation that returns all 32 bits unchanged, 0xFF000000 included,
// counts as kOther.
ByteOrder ByteOrderOf(XLATEOBJ* xlate) {
  ULONG r0 = XLATEOBJ_iXlate(xlate, 0xFF);
  ULONG r1 = XLATEOBJ_iXlate(xlate, 0xFF00);
  ULONG r2 = XLATEOBJ_iXlate(xlate, 0xFF0000);
  ULONG r3 = XLATEOBJ_iXlate(xlate, 0xFF000000);
  if (r0 == 0xFF && r1 == 0xFF00 && r2 == 0xFF0000 && r3 == 0) return ByteOrder::kSame;
  if (r0 == 0xFF0000 && r1 == 0xFF00 && r2 == 0xFF && r3 == 0) return ByteOrder::kSwapped;
  return ByteOrder::kOther;
}

}  // namespace

// A null entry means that no converter exists. QueryConvertFunction hands it on as its result, so
// a destination of 1, 4, 16 or 32 bpp ends there unless an earlier return applies.
const ConvertRoutine pfnConvertTable[2][6][6] = {
    {
        {nullptr, nullptr, Convert1BPPtoGray8BPP, nullptr, Convert1BPPto24BPP, nullptr},
        {nullptr, nullptr, Convert4BPPtoGray8BPP, nullptr, Convert4BPPto24BPP, nullptr},
        {nullptr, nullptr, Convert8BPPtoGray8BPP, nullptr, Convert8BPPto24BPP, nullptr},
        {nullptr, nullptr, Convert16BPPtoGray8BPP, nullptr, Convert16BPPto24BPP, nullptr},
        {nullptr, nullptr, Convert24BPPtoGray8BPP, nullptr, Convert24BPPto24BPP, nullptr},
        {nullptr, nullptr, Convert32BPPtoGray8BPP, nullptr, Convert32BPPto24BPP, nullptr},
    },
    {
        {nullptr, nullptr, SwapConvert1BPPtoGray8BPP, nullptr, SwapConvert1BPPto24BPP, nullptr},
        {nullptr, nullptr, SwapConvert4BPPtoGray8BPP, nullptr, SwapConvert4BPPto24BPP, nullptr},
        {nullptr, nullptr, SwapConvert8BPPtoGray8BPP, nullptr, SwapConvert8BPPto24BPP, nullptr},
        {nullptr, nullptr, SwapConvert16BPPtoGray8BPP, nullptr, SwapConvert16BPPto24BPP, nullptr},
        {nullptr, nullptr, SwapConvert24BPPtoGray8BPP, nullptr, SwapConvert24BPPto24BPP, nullptr},
        {nullptr, nullptr, SwapConvert32BPPtoGray8BPP, nullptr, SwapConvert32BPPto24BPP, nullptr},
    },
};

// Picks the swap half first, then indexes by depth; a few formats return their own routine before
// the table is reached. For example, an unswapped 16-bpp source on a 24-bpp destination reads
// [0][3][4], Convert16BPPto24BPP.
ConvertRoutine QueryConvertFunction(const SurfaceStruct* destination, const SurfaceStruct* source,
                                    ULONG) {
  const PixelFormat& d = *destination->format;
  const PixelFormat& s = *source->format;
  if (d.planes > 1 || s.planes > 1) return nullptr;
  if (d.bitsPerPixel == 8 && d.channels > 1) return nullptr;
  int di = DepthIndex(d.bitsPerPixel);
  int si = DepthIndex(s.bitsPerPixel);
  if (di < 0 || si < 0) return nullptr;

  int swap = 0;
  // Indexed sources keep swap at 0, since their colours come from the translation vector. Only 1
  // and 4 bpp have an index-as-grey form; an 8-bpp one is weighed through the table even for
  // kBandCodeGrayIndices.
  if (source->kind == kKindIndexed) {
    if (d.bandCode == kBandCodeGrayIndices) {
      if (s.bitsPerPixel == 1) return ConvertIndexed1BPPtoGray8BPP;
      if (s.bitsPerPixel == 4) return ConvertIndexed4BPPtoGray8BPP;
    }
  } else {
    // The 24-bpp converters ignore the translation, so a translation that is not trivial is
    // expressed here as a swap: [1][4][4] instead of [0][4][4].
    if (s.bitsPerPixel == d.bitsPerPixel) swap = IsTrivial(s.xlate) ? 0 : 1;
    if (s.bitsPerPixel == 32) {
      // The band's own byte order decides what the probe means: on kBandCodeColor, kSame selects
      // the swapping routine and kSwapped the plain one.
      switch (ByteOrderOf(s.xlate)) {
        case ByteOrder::kSame: swap = d.bandCode == kBandCodeColor ? 1 : 0; break;
        case ByteOrder::kSwapped:
          swap = d.bandCode == kBandCodeColorRedLow || d.bandCode == kBandCodeGray ? 1 : 0;
          break;
        case ByteOrder::kOther: swap = 0; break;
      }
    }
    if (s.channels == 1 && (s.bandCode == kBandCodeGray || s.bandCode == kBandCodeGrayIndices)) {
      return ConvertGray8BPPtoGray8BPP;
    }
  }
  return pfnConvertTable[swap][si][di];
}
