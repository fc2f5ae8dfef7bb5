// Writes the C++ source of the colour preview's four screen tables LutNormal, LutStd,
// LutPhoto and LutGraph (devicedata/include/devicedata/preview_base_tables.h): the screen colour of
// each node of the preview's CIELAB grid.
//
// The screen model. The preview turns screen RGB into CIELAB with the colour correction's
// forward transform (RGB_TO_XYZ, XYZ_SCALE: the primaries and D50 white of a standard
// display, tone (v / 255)^2.2), so the screen is taken as that same RGB device going back:
// CIELAB → XYZ → linear RGB by the inverse matrix → (linear)^(1 / 2.2) → bytes. A colour
// outside the screen gamut moves on the straight line toward the mid grey (50, 0, 0) until it
// fits, which keeps its hue. This is LabToDeviceRgb of printer_colour_model.h with lightness
// exponent 1, so every table has the same neutral axis; the base colours differ only in the
// chroma they give the saturated regions:
//
//   base colour   chroma factor
//   1 Normal          1.00
//   2 Standard        0.92     slightly muted, office documents
//   3 Photo           0.96     softer colours
//   4 Graphics        1.20     vivid, business graphics
//
// The calibration. The screen this preview was tuned on shows a few telling colours of the
// Normal table differently from the model: black (L 0) as (1, 0, 0), the mid grey (L 52) as
// (132, 122, 134), white as (255, 255, 255), and the four hues at L 52 and chroma 60 as
// (235, 40, 165) for a +60, (165, 121, 0) for b +60, (39, 216, 112) for a -60 and
// (83, 142, 255) for b -60. The differences d (telling value - model value of the Normal
// table) are spread over the grid as one smooth correction added to every table:
//
//   correction(L, a, b) = N(L) + T(L) × min(C / 60, 1) × Σ_h max(0, cos(θ - θ_h))² × R_h
//
// where N(L) interpolates the grey differences linearly between L 0, 52 and 100, T(L) is the
// tent that is 1 at L 52 and 0 at L 0 and 100, C and θ are the chroma and hue angle of (a, b),
// the four hue directions θ_h are those of +a, +b, -a and -b, and R_h is the difference of
// hue h less N(52). The squared cosines of two neighbouring directions add up to 1, so the
// hue corrections blend around the hue circle. At every telling node the correction is
// exactly its difference, so the Normal table holds the telling values exactly; on the
// neutral axis (C = 0) only N(L) acts, so the four tables agree there. The values are rounded
// and held to 0..255.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <vector>

#include "devicedata/preview_base_tables.h"
#include "generator_output.h"
#include "printer_colour_model.h"

namespace {

constexpr int N = PREVIEW_GRID_POINTS;

struct Rgb {
  double v[3];
};

struct ScreenTable {
  const char* name;
  BYTE baseColour;
  double chroma;
};

constexpr ScreenTable TABLES[] = {
    {"LutNormal", 1, 1.00},
    {"LutStd", 2, 0.92},
    {"LutPhoto", 3, 0.96},
    {"LutGraph", 4, 1.20},
};

constexpr double MID_L = 52.0;
constexpr double HUE_CHROMA = 60.0;

constexpr Rgb TELLING_BLACK = {{1, 0, 0}};
constexpr Rgb TELLING_GREY = {{132, 122, 134}};
constexpr Rgb TELLING_WHITE = {{255, 255, 255}};
// +a, +b, -a, -b at L 52, chroma 60, in the order of their hue angles 0°, 90°, 180°, 270°.
constexpr Rgb TELLING_HUES[4] = {
    {{235, 40, 165}}, {{165, 121, 0}}, {{39, 216, 112}}, {{83, 142, 255}}};
constexpr double HUE_A[4] = {HUE_CHROMA, 0, -HUE_CHROMA, 0};
constexpr double HUE_B[4] = {0, HUE_CHROMA, 0, -HUE_CHROMA};

int Offset(int i, int j, int k) { return 3 * ((i * N + j) * N + k); }

Rgb Model(double chroma, double L, double a, double b) {
  const BaseColourModel model{1, 1.0, chroma};
  BYTE rgb[3];
  LabToDeviceRgb(model, L, a, b, rgb);
  return {{double(rgb[0]), double(rgb[1]), double(rgb[2])}};
}

Rgb Difference(const Rgb& telling, const Rgb& model) {
  return {{telling.v[0] - model.v[0], telling.v[1] - model.v[1], telling.v[2] - model.v[2]}};
}

struct Calibration {
  Rgb black, grey, white;  // N at L 0, 52, 100
  Rgb hue[4];              // R_h
};

Calibration MakeCalibration() {
  const double normal = TABLES[0].chroma;
  Calibration c;
  c.black = Difference(TELLING_BLACK, Model(normal, 0, 0, 0));
  c.grey = Difference(TELLING_GREY, Model(normal, MID_L, 0, 0));
  c.white = Difference(TELLING_WHITE, Model(normal, 100, 0, 0));
  for (int h = 0; h < 4; ++h) {
    const Rgb d = Difference(TELLING_HUES[h], Model(normal, MID_L, HUE_A[h], HUE_B[h]));
    for (int ch = 0; ch < 3; ++ch) c.hue[h].v[ch] = d.v[ch] - c.grey.v[ch];
  }
  return c;
}

Rgb Correction(const Calibration& c, double L, double a, double b) {
  Rgb out;
  const bool low = L <= MID_L;
  const double t = low ? L / MID_L : (100.0 - L) / (100.0 - MID_L);
  for (int ch = 0; ch < 3; ++ch) {
    out.v[ch] = low ? c.black.v[ch] + t * (c.grey.v[ch] - c.black.v[ch])
                    : c.white.v[ch] + t * (c.grey.v[ch] - c.white.v[ch]);
  }
  const double chroma = std::hypot(a, b);
  if (chroma == 0.0) return out;
  const double radial = std::fmin(chroma / HUE_CHROMA, 1.0);
  const double theta = std::atan2(b, a);
  for (int h = 0; h < 4; ++h) {
    const double c0 = std::cos(theta - h * std::numbers::pi / 2.0);
    const double weight = c0 > 0.0 ? c0 * c0 : 0.0;
    for (int ch = 0; ch < 3; ++ch) out.v[ch] += t * radial * weight * c.hue[h].v[ch];
  }
  return out;
}

std::vector<BYTE> MakeTable(const ScreenTable& table, const Calibration& calibration) {
  std::vector<BYTE> bytes(PREVIEW_TABLE_SIZE);
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      for (int k = 0; k < N; ++k) {
        const Rgb model = Model(table.chroma, L_tbl[i], a_tbl[j], b_tbl[k]);
        const Rgb correction = Correction(calibration, L_tbl[i], a_tbl[j], b_tbl[k]);
        for (int ch = 0; ch < 3; ++ch) {
          const double v = std::round(model.v[ch] + correction.v[ch]);
          bytes[Offset(i, j, k) + ch] = static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
  }
  return bytes;
}

void WriteTable(std::ostringstream& out, const ScreenTable& table, const Calibration& c) {
  const std::vector<BYTE> bytes = MakeTable(table, c);
  out << "\nconst BYTE " << table.name << "[PREVIEW_TABLE_SIZE] = {\n";
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      out << "    // L " << L_tbl[i] << ", a " << a_tbl[j] << ", b -120..120\n   ";
      for (int k = 0; k < N; ++k) {
        const BYTE* e = &bytes[Offset(i, j, k)];
        char triple[24];
        std::snprintf(triple, sizeof triple, " %3d,%3d,%3d,", e[0], e[1], e[2]);
        out << triple;
      }
      out << "\n";
    }
  }
  out << "};\n";
}

void Generate(const std::string& outputPath) {
  const Calibration calibration = MakeCalibration();
  std::ostringstream out;
  out << "// Generated by devicedata/preview_table_generator.cpp; do not edit.\n"
      << "#include \"devicedata/preview_base_tables.h\"\n";
  for (const ScreenTable& table : TABLES) WriteTable(out, table, calibration);
  WriteGeneratedFile(outputPath, out.str());
}

}  // namespace

int main(int argc, char** argv) { return RunGenerator(argc, argv, Generate); }
