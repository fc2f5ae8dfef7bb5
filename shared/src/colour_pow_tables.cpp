// The input curves of the colour correction, computed from their rule on first use.
#include <cmath>

#include "shared/colour_math.h"

namespace {

double RoundToSixDecimals(double value) { return std::round(value * 1e6) / 1e6; }

ColourPowTables MakeTables() {
  ColourPowTables tables{};
  for (int s = 0; s < COLOR_STEP_COUNT; ++s) {
    for (int v = 0; v <= 256; ++v) {
      double x = v / 255.0;
      tables.powtab2[s][v] = RoundToSixDecimals(std::pow(x, 44.0 / (10 + s)));
      tables.powtab2CR[s][v] = RoundToSixDecimals(std::pow(x, 44.0 / (8 + s)));
    }
  }
  return tables;
}

}  // namespace

const ColourPowTables& GetColourPowTables() {
  static const ColourPowTables tables = MakeTables();
  return tables;
}
