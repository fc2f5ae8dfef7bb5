// The whole colour table: one corrected colour per grid point of the RGB cube.
#include "shared/colour_math.h"

namespace {

// Points lie 16 apart, so n = 3 gives 48, but the last one is pinned to 255 so that the grid
// reaches full intensity; 16 * 16 would be 256 and wrap to 0 in a BYTE.
BYTE GridValue(int n) { return n < COLOR_GRID_POINTS - 1 ? static_cast<BYTE>(16 * n) : 255; }

}  // namespace

// The table must hold 3 * N * N * N bytes, N being COLOR_GRID_POINTS. The third channel runs
// fastest: point (i, j, k) starts at byte 3 * ((i * N + j) * N + k).
void BuildColourTable(BYTE* table, const DriverDevmode* settings, double upperLimit,
                      double lowerLimit, const ColourLut& lut) {
  const CustomColorData& values = settings->dmPrivate.CustomColor1;
  double lightness = _init_lightness(settings);
  double contrast = _init_contrast(settings);
  double chroma = _init_chroma(settings);
  BYTE stepRed = ColourCurveStep(values.Red);
  BYTE stepGreen = ColourCurveStep(values.Green);
  BYTE stepBlue = ColourCurveStep(values.Blue);
  BYTE* entry = table;
  for (int i = 0; i < COLOR_GRID_POINTS; ++i) {
    for (int j = 0; j < COLOR_GRID_POINTS; ++j) {
      for (int k = 0; k < COLOR_GRID_POINTS; ++k) {
        CalColCorVal(entry, GridValue(i), GridValue(j), GridValue(k), stepRed, stepGreen, stepBlue,
                     lightness, contrast, chroma, upperLimit, lowerLimit, lut.L, lut.a, lut.b,
                     lut.grid);
        entry += 3;
      }
    }
  }
}
