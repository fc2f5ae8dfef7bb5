// Two representative colours per 4 x 4 block.
#include <cstring>

#include "coders/block_maps.h"
#include "coders/colour_block_rows.h"
#include "coders/two_colour_classes.h"

namespace {

// The 4 x 4 counterpart for the shared row coder, with a colour cache of its own.
struct QuickCoder {
  static constexpr int kHeight = 4;
  static constexpr DWORD kBlockBytes = kQuickBlockBytes;
  static constexpr DWORD kSourceLimit = kQuickSourceLimit;

  static ColorCorrectionCache& Cache() { return BlockCoderCaches().quick; }

  static void CodeBlock(const BlockPixels<16>& pixels, const PixelClasses& classes, int mix,
                        const BlockCorrection& correction, bool fast, BYTE* out, BYTE& inks) {
    // The mix must be one that has a routine, as the table entry is called untested. The routine
    // also sets the black flag, so nothing is added to the inks here.
    TwoColorBlock block = TwoColorClasses(fast)[mix](pixels, classes, inks);
    // Both colours are corrected even when the map leaves colour 2 unused.
    correction.Apply(block.color1);
    correction.Apply(block.color2);
    std::memcpy(out, block.color1.data(), 3);
    std::memcpy(out + 3, block.color2.data(), 3);
    // The block takes 8 bytes: colour 1 at 0, colour 2 at 3, then the map, from pixel 0 on in byte
    // 6 and from pixel 8 on in byte 7.
    out[6] = MapByte(block.map, 0);
    out[7] = MapByte(block.map, 8);
  }
};

}  // namespace

LONG xbicolquick(DWORD padColumns, BYTE* blockFlags, BYTE* planeFlags, BYTE* band,
                 LONG colorTableValid, BYTE* output, DWORD bandBytes, DWORD stride, DWORD width,
                 DWORD* linesConsumed, const BYTE* colorTable) {
  return CodeColorBlockRows<QuickCoder>({padColumns, blockFlags, planeFlags, band, colorTableValid,
                                         output, bandBytes, stride, width, linesConsumed,
                                         colorTable});
}
