// Colour correction of the block coders' representative colours through the job's colour
// table: 17 x 17 x 17 grid points of the RGB cube (grid index n stands for 16 n, index 16 for
// 255), each the corrected red, green and blue bytes; entry (i, j, k) at 3 (289 i + 17 j + k).
// Colours between grid points are interpolated trilinearly, with a grid spacing of 16 in
// every cell, the top one included.
#pragma once

#include "platform/types.h"

inline constexpr DWORD kColorTableGridPoints = 17;
inline constexpr DWORD kColorTableBytes = 17 * 17 * 17 * 3;  // 14,739

// What the job's colour table is (the colorTableValid value of the job context).
namespace ColorTableState {
enum : LONG {
  None = 0,           // no table: colours pass uncorrected
  Table = 1,          // a table
  StandardTable = 5,  // the standard table (or one built for base colour 2): the pure
                      // primaries and secondaries pass uncorrected too
};
}  // namespace ColorTableState

// The last colour corrected and the grid cell last loaded. One cache belongs to each block
// coder on each thread that codes; it is reset at the start of every coding call that has a
// table, so a call's colours never depend on the calls before it.
struct ColorCorrectionCache {
  const BYTE* lprdt;   // the colour table of the current call
  BYTE s_color[2][3];  // last input colour (R, G, B) and its corrected output
  BYTE Id_r;           // grid cell whose corners are loaded
  BYTE Id_g;
  BYTE Id_b;
  const BYTE* Q;  // the cell's lower corner entry in the table; the other seven
                  // corners follow at fixed offsets
};

// True when the colour is passed through uncorrected: pure black and pure white always; with
// the standard table also (255,0,0), (0,255,0), (0,0,255), (255,255,0), (255,0,255) and
// (0,255,255).
bool IsUncorrectedColor(const BYTE* rgb, LONG colorTableValid);

// Last colour and output to zero, cell (0, 0, 0) loaded from `colorTable`.
void ResetColorCorrectionCache(ColorCorrectionCache& cache, const BYTE* colorTable);

// Corrects the colour (R, G, B) in place through the cache's table, unless it is passed
// uncorrected. The cache must have been reset with the table of this call.
void CorrectColor(ColorCorrectionCache& cache, LONG colorTableValid, BYTE* rgb);
