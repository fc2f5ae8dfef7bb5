// Writes the C++ source of the spool-side processor's three built-in colour tables:
// std_rdt (the Standard base colour), pho_rdt (Photo) and ext_rdt (Graphics, the extended
// vivid gamut).
//
// Each table starts as the colour table that the colour correction builds from the look-up
// record of its base colour (printer_colour_model.h) with neutral adjustments: every input
// curve of gamma 2.2, contrast weight 1, chroma factor 1, lightness limits 100 and 0. Two
// smooth corrections then put the telling points of the table exactly where the printer wants
// them:
//
//   1. Corners: the differences at black, white and the three primaries (the secondaries
//      keep the model's values) are spread over the cube by trilinear interpolation.
//   2. Grey: what is left at the mid grey (8, 8, 8) is added with the weight
//      4 t (1 - t) (1 - chroma), t the mean and chroma the spread (max - min) of the grid
//      values / 255, so the weight is 1 near the mid grey and 0 at every corner.
//
// The values are rounded and held to 0..255. Each table is stored in 14,744 bytes: the
// 14,739 of the table and five zero bytes.
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "generator_output.h"
#include "printer_colour_model.h"

namespace {

constexpr int N = COLOR_GRID_POINTS;
constexpr DWORD STORED_SIZE = 14744;

struct Rgb {
  double v[3];
};

struct TellingPoints {
  Rgb red, green, blue, grey;
};

struct BuiltinTable {
  const char* name;
  BYTE baseColour;
  TellingPoints points;
};

constexpr BuiltinTable TABLES[] = {
    {"std_rdt", 2, {{{255, 11, 24}}, {{91, 255, 17}}, {{21, 65, 255}}, {{124, 127, 141}}}},
    {"ext_rdt", 4, {{{255, 11, 24}}, {{91, 255, 17}}, {{21, 65, 255}}, {{124, 127, 141}}}},
    {"pho_rdt", 3, {{{255, 11, 28}}, {{127, 255, 69}}, {{24, 100, 254}}, {{129, 136, 145}}}},
};

int Offset(int i, int j, int k) { return 3 * ((i * N + j) * N + k); }
double GridFraction(int n) { return (n < N - 1 ? 16.0 * n : 255.0) / 255.0; }

// Settings under which the colour correction changes nothing but the device model: red
// curve step +2 (gamma 44 / 20 = 2.2 like green and blue), contrast -1 (weight 1),
// saturation -1 (factor 1).
DriverDevmode NeutralSettings() {
  DriverDevmode settings{};
  CustomColorData& c = settings.dmPrivate.CustomColor1;
  c.Red = 2;
  c.Contrast = -1;
  c.Satruration = -1;
  return settings;
}

std::vector<double> ModelTable(BYTE baseColour) {
  auto record = std::make_unique<ColourLut>();
  BuildLutRecord(baseColour, record.get());
  std::vector<BYTE> table(COLOR_TABLE_SIZE);
  DriverDevmode settings = NeutralSettings();
  BuildColourTable(table.data(), &settings, 100.0, 0.0, *record);
  return std::vector<double>(table.begin(), table.end());
}

double GreyWeight(int i, int j, int k) {
  double x = GridFraction(i), y = GridFraction(j), z = GridFraction(k);
  double t = (x + y + z) / 3.0;
  double chroma = std::fmax(x, std::fmax(y, z)) - std::fmin(x, std::fmin(y, z));
  return 4.0 * t * (1.0 - t) * (1.0 - chroma);
}

std::vector<BYTE> MakeTable(const BuiltinTable& builtin) {
  std::vector<double> values = ModelTable(builtin.baseColour);

  // Corner differences, indexed by the corner's (red, green, blue) bits.
  Rgb corner[8] = {};
  const Rgb white = {{255, 255, 255}};
  const Rgb black = {{0, 0, 0}};
  auto setCorner = [&](int bits, const Rgb& target) {
    int i = bits & 4 ? N - 1 : 0, j = bits & 2 ? N - 1 : 0, k = bits & 1 ? N - 1 : 0;
    for (int c = 0; c < 3; ++c) corner[bits].v[c] = target.v[c] - values[Offset(i, j, k) + c];
  };
  setCorner(0, black);
  setCorner(7, white);
  setCorner(4, builtin.points.red);
  setCorner(2, builtin.points.green);
  setCorner(1, builtin.points.blue);

  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      for (int k = 0; k < N; ++k) {
        double w[3][2] = {{1 - GridFraction(i), GridFraction(i)},
                          {1 - GridFraction(j), GridFraction(j)},
                          {1 - GridFraction(k), GridFraction(k)}};
        for (int bits = 0; bits < 8; ++bits) {
          double weight = w[0][bits >> 2 & 1] * w[1][bits >> 1 & 1] * w[2][bits & 1];
          for (int c = 0; c < 3; ++c) values[Offset(i, j, k) + c] += weight * corner[bits].v[c];
        }
      }
    }
  }

  const int mid = 8;
  double midWeight = GreyWeight(mid, mid, mid);
  Rgb greyLeft;
  for (int c = 0; c < 3; ++c) {
    greyLeft.v[c] = (builtin.points.grey.v[c] - values[Offset(mid, mid, mid) + c]) / midWeight;
  }

  std::vector<BYTE> stored(STORED_SIZE, 0);
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      for (int k = 0; k < N; ++k) {
        double weight = GreyWeight(i, j, k);
        for (int c = 0; c < 3; ++c) {
          double v = std::round(values[Offset(i, j, k) + c] + weight * greyLeft.v[c]);
          stored[Offset(i, j, k) + c] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
  }
  return stored;
}

void WriteTable(std::ostringstream& out, const BuiltinTable& builtin) {
  std::vector<BYTE> table = MakeTable(builtin);
  out << "\nconst BYTE " << builtin.name << "[BUILTIN_COLOR_TABLE_SIZE] = {\n";
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      out << "    // red " << i << ", green " << j << ", blue 0..16\n   ";
      for (int k = 0; k < N; ++k) {
        const BYTE* e = &table[Offset(i, j, k)];
        char triple[24];
        std::snprintf(triple, sizeof triple, " %3d,%3d,%3d,", e[0], e[1], e[2]);
        out << triple;
      }
      out << "\n";
    }
  }
  out << "    // unused\n    0, 0, 0, 0, 0,\n};\n";
}

void Generate(const std::string& outputPath) {
  std::ostringstream out;
  out << "// Generated by builtin_colour_table_generator from the printer colour model.\n"
         "// Entry (red i, green j, blue k) at 3 * ((i * 17 + j) * 17 + k).\n"
         "#include \"devicedata/builtin_colour_tables.h\"\n";
  for (const BuiltinTable& builtin : TABLES) WriteTable(out, builtin);
  WriteGeneratedFile(outputPath, out.str());
}

}  // namespace

int main(int argc, char** argv) { return RunGenerator(argc, argv, Generate); }
