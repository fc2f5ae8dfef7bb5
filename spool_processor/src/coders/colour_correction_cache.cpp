#include "coders/colour_correction_cache.h"

#include <cstdint>
#include <cstring>

namespace {

// Steps between neighbouring grid points in the table, in bytes.
constexpr DWORD kBlueStep = 3;
constexpr DWORD kGreenStep = 3 * 17;
constexpr DWORD kRedStep = 3 * 17 * 17;

void LoadCell(ColorCorrectionCache& cache, BYTE red, BYTE green, BYTE blue) {
  cache.Id_r = red;
  cache.Id_g = green;
  cache.Id_b = blue;
  cache.Q = cache.lprdt + 3 * (289 * DWORD{red} + 17 * DWORD{green} + blue);
}

}  // namespace

bool IsUncorrectedColor(const BYTE* rgb, LONG colorTableValid) {
  const DWORD key = (DWORD{rgb[0]} << 16) | (DWORD{rgb[1]} << 8) | rgb[2];
  if (key == 0 || key == 0xFFFFFF) return true;
  // Otherwise a primary or secondary has every channel 0 or 255.
  auto extreme = [](BYTE value) { return ((value + 1u) & 0xFEu) == 0; };
  return colorTableValid == ColorTableState::StandardTable && extreme(rgb[0]) && extreme(rgb[1]) &&
         extreme(rgb[2]);
}

void ResetColorCorrectionCache(ColorCorrectionCache& cache, const BYTE* colorTable) {
  cache.lprdt = colorTable;
  std::memset(cache.s_color, 0, sizeof cache.s_color);
  LoadCell(cache, 0, 0, 0);
}

void CorrectColor(ColorCorrectionCache& cache, LONG colorTableValid, BYTE* rgb) {
  const BYTE red = rgb[0];
  const BYTE green = rgb[1];
  const BYTE blue = rgb[2];
  const BYTE input[3] = {red, green, blue};
  if (IsUncorrectedColor(input, colorTableValid)) return;
  BYTE* last = cache.s_color[0];
  BYTE* output = cache.s_color[1];
  if (red == last[0] && green == last[1] && blue == last[2]) {
    rgb[0] = output[0];
    rgb[1] = output[1];
    rgb[2] = output[2];
    return;
  }
  const BYTE cellRed = red >> 4;
  const BYTE cellGreen = green >> 4;
  const BYTE cellBlue = blue >> 4;
  if (cellRed != cache.Id_r || cellGreen != cache.Id_g || cellBlue != cache.Id_b) {
    LoadCell(cache, cellRed, cellGreen, cellBlue);
  }
  // Weights out of 16 per axis: the lower corner takes 16 - f, the upper f. Interpolating
  // blue, then green, then red keeps every product exact, so the sum equals the sum of the
  // corners times their three weights. The three channels ride side by side in 21-bit lanes
  // of one word: a lane never exceeds 255 x 4096 < 2^20, so one multiply serves all three.
  const uint64_t fr = red & 15u;
  const uint64_t fg = green & 15u;
  const uint64_t fb = blue & 15u;
  last[0] = red;
  last[1] = green;
  last[2] = blue;
  auto lanes = [&](DWORD at) {
    const BYTE* entry = cache.Q + at;
    return entry[0] | (uint64_t{entry[1]} << 21) | (uint64_t{entry[2]} << 42);
  };
  auto alongBlue = [&](DWORD at) { return lanes(at) * (16 - fb) + lanes(at + kBlueStep) * fb; };
  const uint64_t g0 = alongBlue(0) * (16 - fg) + alongBlue(kGreenStep) * fg;
  const uint64_t g1 = alongBlue(kRedStep) * (16 - fg) + alongBlue(kRedStep + kGreenStep) * fg;
  const uint64_t sum = g0 * (16 - fr) + g1 * fr;
  output[0] = static_cast<BYTE>(sum >> 12);
  output[1] = static_cast<BYTE>(sum >> (21 + 12));
  output[2] = static_cast<BYTE>(sum >> (42 + 12));
  rgb[0] = output[0];
  rgb[1] = output[1];
  rgb[2] = output[2];
}
