// Writes the gamma-table file: 42 tables of 256 bytes, 21 normal ones for the density steps
// -10..+10, then 21 toner-save ones in the same order.
//
// A table maps an 8-bit grey (0 black, 255 white) to the value that the grey screen compares
// with its 64 thresholds 3, 7, ..., 255: a dot stays white when its threshold is at most the
// value, so the value / 255 is the white share of the dots. The tone model:
//
//   1. The grey asks for the reflectance R = (v / 255)^g, with g = 2.2 * 2^(s / 20) for the
//      density step s: step 0 prints the luminance of the grey, +10 prints denser (g 3.11),
//      -10 lighter (g 1.56).
//   2. Solid toner reflects 3 %, so the printable reflectances run from 0.03 to 1; the
//      request is scaled onto that range (black point compensation, so shadows keep their
//      steps instead of all printing solid), and by Murray-Davies the effective coverage is
//      then 1 - R.
//   3. Dots grow on paper: a nominal coverage c prints as c + 4 G c (1 - c) with a mid-tone
//      dot gain G of 0.15; the nominal coverage is the root of that quadratic.
//   4. Toner save prints 60 % of the nominal coverage.
//   5. The value is 255 (1 - nominal coverage), rounded.
//
// White (255) always stays 255 (no toner); black (0) gives 0 in the normal tables.
#include <cmath>

#include "generator_output.h"

namespace {

constexpr int STEPS = 21;
constexpr int TABLE_SIZE = 256;
constexpr double DOT_GAIN = 0.15;
constexpr double TONER_SAVE_COVERAGE = 0.60;

double NominalCoverage(double effective) {
  double p = 1.0 + 4.0 * DOT_GAIN;
  return (p - std::sqrt(p * p - 16.0 * DOT_GAIN * effective)) / (8.0 * DOT_GAIN);
}

BYTE ToneValue(int grey, int step, bool tonerSave) {
  double exponent = 2.2 * std::pow(2.0, step / 20.0);
  double reflectance = std::pow(grey / 255.0, exponent);
  double coverage = NominalCoverage(1.0 - reflectance);
  if (tonerSave) coverage *= TONER_SAVE_COVERAGE;
  return static_cast<BYTE>(std::lround(255.0 * (1.0 - coverage)));
}

void Generate(const std::string& outputPath) {
  std::vector<BYTE> file;
  file.reserve(2 * STEPS * TABLE_SIZE);
  for (bool tonerSave : {false, true}) {
    for (int step = -10; step <= 10; ++step) {
      for (int grey = 0; grey < TABLE_SIZE; ++grey) {
        file.push_back(ToneValue(grey, step, tonerSave));
      }
    }
  }
  WriteGeneratedFile(outputPath, file);
}

}  // namespace

int main(int argc, char** argv) { return RunGenerator(argc, argv, Generate); }
