/*
 * Corrects an RGB pixel in place by trilinear interpolation in a 17 x 17 x 17 table of 3-byte
 * colours. The cache holds the eight corners of the last cell and the last corrected input with
 * its result, so repeated or close colours skip the table. ResetColorCorrectionCache has to run
 * before the first CorrectColor and after any table change, because neither cached part is checked
 * against the table.
 */
#include "colour_correction_cache.h"

#include <cstring>

namespace {

bool IsPrimaryOrSecondary(const BYTE* rgb) {
  // Every channel 0 or 255, and neither black nor white.
  for (int channel = 0; channel < 3; ++channel) {
    if (rgb[channel] != 0 && rgb[channel] != 255) return false;
  }
  const int full = (rgb[0] == 255) + (rgb[1] == 255) + (rgb[2] == 255);
  return full == 1 || full == 2;
}

void LoadCell(ColorCorrectionCache& cache, BYTE red, BYTE green, BYTE blue) {
  cache.Id_r = red;
  cache.Id_g = green;
  cache.Id_b = blue;
  // Corner bits 2, 1 and 0 step red, green and blue, the same order as the weights in
  // CorrectColor. A cell index is at most 15, so the upper corner reaches grid point 16, the last
  // one.
  for (int corner = 0; corner < 8; ++corner) {
    const DWORD i = red + (corner >> 2);
    const DWORD j = green + ((corner >> 1) & 1);
    const DWORD k = blue + (corner & 1);
    std::memcpy(cache.Q[corner], cache.lprdt + 3 * (289 * i + 17 * j + k), 3);
  }
}

}  // namespace

bool IsUncorrectedColor(const BYTE* rgb, LONG colorTableValid) {
  const bool black = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
  const bool white = rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
  if (black || white) return true;
  return colorTableValid == ColorTableState::StandardTable && IsPrimaryOrSecondary(rgb);
}

void ResetColorCorrectionCache(ColorCorrectionCache& cache, const BYTE* colorTable) {
  cache.lprdt = colorTable;
  // This zeroed pair is never matched: black returns before the comparison.
  std::memset(cache.s_color, 0, sizeof cache.s_color);
  LoadCell(cache, 0, 0, 0);
}

void CorrectColor(ColorCorrectionCache& cache, LONG colorTableValid, BYTE* rgb) {
  if (IsUncorrectedColor(rgb, colorTableValid)) return;
  if (std::memcmp(rgb, cache.s_color[0], 3) == 0) {
    std::memcpy(rgb, cache.s_color[1], 3);
    return;
  }
  const BYTE red = rgb[0] >> 4;
  const BYTE green = rgb[1] >> 4;
  const BYTE blue = rgb[2] >> 4;
  if (red != cache.Id_r || green != cache.Id_g || blue != cache.Id_b) {
    LoadCell(cache, red, green, blue);
  }
  // Weights out of 16 per axis: the lower corner takes 16 - f, the upper f.
  const DWORD x[3] = {rgb[0] & 15u, rgb[1] & 15u, rgb[2] & 15u};
  DWORD xyz[8];
  for (int corner = 0; corner < 8; ++corner) {
    const DWORD wr = (corner & 4) ? x[0] : 16 - x[0];
    const DWORD wg = (corner & 2) ? x[1] : 16 - x[1];
    const DWORD wb = (corner & 1) ? x[2] : 16 - x[2];
    xyz[corner] = wr * wg * wb;
  }
  // The input is saved first because the loop below overwrites rgb.
  std::memcpy(cache.s_color[0], rgb, 3);
  for (int channel = 0; channel < 3; ++channel) {
    DWORD sum = 0;
    for (int corner = 0; corner < 8; ++corner) sum += cache.Q[corner][channel] * xyz[corner];
    // The eight weights sum to 16 * 16 * 16 = 4096, so the shift gives their mean, rounded down
    // and at most 255.
    rgb[channel] = static_cast<BYTE>(sum >> 12);
  }
  std::memcpy(cache.s_color[1], rgb, 3);
}
