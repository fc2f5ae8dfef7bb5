// Four representative colours per 8 x 8 block.
#include <cstring>

#include "coders/block_maps.h"
#include "coders/colour_block_rows.h"
#include "coders/four_colour_classes.h"

namespace {

// What the shared row coder needs for this format: block height, size limits, colour cache and the
// coding of one block.
struct Fine2Coder {
  static constexpr int kHeight = 8;
  static constexpr DWORD kBlockBytes = kFine2BlockBytes;
  static constexpr DWORD kSourceLimit = kFine2SourceLimit;

  static ColorCorrectionCache& Cache() { return BlockCoderCaches().fine2; }

  static void CodeBlock(const BlockPixels<64>& pixels, const PixelClasses& classes, int mix,
                        const BlockCorrection& correction, bool fast, BYTE* out, BYTE& inks) {
    FourColorBlock block = FourColorClasses8x8(fast)[mix](pixels, classes, inks);
    // The four-colour routines leave this flag to the caller, so it is set here for any block that
    // holds a black pixel.
    if (classes.black != 0) inks |= PlaneFlag::NoBlack;
    for (int index = 0; index < 4; ++index) {
      // Correction comes after classification, so the splits and ink bits rest on the uncorrected
      // colours.
      correction.Apply(block.color[index]);
      std::memcpy(out + 3 * index, block.color[index].data(), 3);
    }
    for (int map = 0; map < 4; ++map) {
      // Four colours fill bytes 0 to 11; the maps follow at 12, 16, 20 and 24, for the pixels from
      // 0, 16, 32 and 48 on.
      PutIndexMap(out + 12 + 4 * map, block.indexHigh, block.indexLow, 16 * map);
    }
  }
};

}  // namespace

LONG xbicolfine2(DWORD padColumns, BYTE* blockFlags, BYTE* planeFlags, BYTE* band,
                 LONG colorTableValid, BYTE* output, DWORD bandBytes, DWORD stride, DWORD width,
                 DWORD* linesConsumed, const BYTE* colorTable) {
  // The braces fill the argument record by position, so their order must match its fields.
  return CodeColorBlockRows<Fine2Coder>({padColumns, blockFlags, planeFlags, band, colorTableValid,
                                         output, bandBytes, stride, width, linesConsumed,
                                         colorTable});
}
