// The block coders and the grey screen: they turn a band into the printer's block formats.
//
// Colour bands (24 bits, stored blue, green, red) are coded block by block into two or four
// representative colours and one index per pixel:
//   xbicolquick  4 x 4 pixels,  8 bytes: colour 1, colour 2 (R, G, B each), a 16-bit map low
//                byte first (pixel n = 4 row + column is bit 7 - n of byte 6 for n < 8, bit
//                15 - n of byte 7 for n >= 8; 1 = colour 2);
//   xbicolfine   4 x 4 pixels, 16 bytes: colours 0-3, a 32-bit map most significant byte
//                first (pixel n takes bits 31 - 2n and 30 - 2n);
//   xbicolfine2  8 x 8 pixels, 28 bytes: colours 0-3, four such maps of 16 pixels each
//                (n = 8 row + column; rows 0-1 in the first map).
// A white block is all 0xFF, an all-black block all 0x00. Black planes (1 bit a pixel, 1 =
// white) go through xmonoblk, which regroups them into blocks of 8 lines x 8 pixels: the 8
// bytes of one byte column, top line first, inverted. Grey lines are screened to black with
// ZHHalftone.
//
// The coders work on a band image that stays in the caller's buffer; every block they read is
// whitened there, so the band is clean afterwards. Each call codes a group of block rows into
// `output` (one full coded row per block row, whether written or not), writes one flag per
// block row to `blockFlags` (BlockRowFlag) closed by 0xFF, and returns the block rows coded.
// Lines past the end of the band (or pixels past its width) count as white. A call with
// missing buffers, a zero width or a stride shorter than a line returns 0 and writes only
// the closing flag.
//
// The colour coders keep their colour-correction caches in state of the calling thread
// (BlockCoderCaches): the groups of a band may be coded on several threads at once.
#pragma once

#include "coders/colour_correction_cache.h"
#include "platform/types.h"

namespace BlockRowFlag {
enum : BYTE {
  Coded = 0,   // the block row has ink and was written
  Blank = 1,   // the block row is all white and was not written
  End = 0xFF,  // closes the list
};
}  // namespace BlockRowFlag

// Per-call limits, sized for 66,560-byte coding buffers.
inline constexpr DWORD kQuickSourceLimit = 393216;  // xbicolquick: source bytes per call
inline constexpr DWORD kFineSourceLimit = 196608;   // xbicolfine
inline constexpr DWORD kFine2SourceLimit = 393216;  // xbicolfine2
inline constexpr DWORD kColorCodedLimit = 65535;    // coded bytes per colour call, at most
inline constexpr DWORD kMonoSourceLimit = 65536;    // xmonoblk: source bytes per call
inline constexpr DWORD kMonoCodedLimit = 65536;     // xmonoblk: coded bytes, always below

// Coded bytes of one block.
inline constexpr DWORD kQuickBlockBytes = 8;
inline constexpr DWORD kFineBlockBytes = 16;
inline constexpr DWORD kFine2BlockBytes = 28;
inline constexpr DWORD kMonoBlockBytes = 8;

// The colour-correction caches of the three colour coders.
struct BlockCoderState {
  ColorCorrectionCache quick;
  ColorCorrectionCache fine;
  ColorCorrectionCache fine2;
};

// The calling thread's set of caches. Only the coders (and tests) touch it.
BlockCoderState& BlockCoderCaches();

// The colour coders. Arguments: pad block columns (white blocks appended to every written
// block row, up to the next multiple of 32 pixels), block-row flags (out), PlaneFlags
// (in/out: bits are only cleared, bits above the four planes dropped), band image,
// colorTableValid (ColorTableState), output, band bytes, source stride, band width in
// pixels, lines consumed (in/out: grows by the lines of the block rows coded), colour table
// (17 x 17 x 17 x 3 bytes, or null: no correction).
LONG xbicolquick(DWORD padColumns, BYTE* blockFlags, BYTE* planeFlags, BYTE* band,
                 LONG colorTableValid, BYTE* output, DWORD bandBytes, DWORD stride, DWORD width,
                 DWORD* linesConsumed, const BYTE* colorTable);
LONG xbicolfine(DWORD padColumns, BYTE* blockFlags, BYTE* planeFlags, BYTE* band,
                LONG colorTableValid, BYTE* output, DWORD bandBytes, DWORD stride, DWORD width,
                DWORD* linesConsumed, const BYTE* colorTable);
LONG xbicolfine2(DWORD padColumns, BYTE* blockFlags, BYTE* planeFlags, BYTE* band,
                 LONG colorTableValid, BYTE* output, DWORD bandBytes, DWORD stride, DWORD width,
                 DWORD* linesConsumed, const BYTE* colorTable);

// The black-plane coder. Arguments: pad block columns (8 zero bytes each, appended to every
// written block row), block-row flags (out), band image, output, band bytes, stride, width in
// pixels, lines consumed (in/out). Returns the 8-line groups coded.
LONG xmonoblk(DWORD padColumns, BYTE* blockFlags, BYTE* band, BYTE* output, DWORD bandBytes,
              DWORD stride, DWORD width, DWORD* linesConsumed);

// Screens pixels [firstPixel, endPixel) of an 8-bit grey line into a 1-bit line (1 = white):
// a pixel is white when the threshold matrix entry [pageLine mod 8][x mod 8] is less than or
// equal to gamma[source[x]]. Pixel x is bit 7 - x mod 8 of output byte x / 8; the bytes from
// firstPixel / 8 to the byte of the last pixel are written whole, their bits outside the
// screened pixels 0. The matrix is Pattern1P for portrait (orientation 1), else Pattern1L.
void ZHHalftone(BYTE* output, const BYTE* source, const BYTE* gamma, DWORD firstPixel,
                LONG pageLine, DWORD endPixel, SHORT orientation);

// The grey screen's threshold matrices: each holds 3, 7, ..., 255 once. Pattern1L is
// Pattern1P turned by 90 degrees: Pattern1L[r][c] = Pattern1P[c][7 - r].
extern const BYTE Pattern1P[8][8];
extern const BYTE Pattern1L[8][8];
