/*
 * Converts CIELAB colours to device RGB bytes and packs a full grid of them into a look-up record.
 * BuildLutRecord picks the model first, then sends each grid node through LabToDeviceRgb, which
 * adjusts tone and saturation, pulls a colour that does not fit toward the anchor, and encodes the
 * result. SerializeLutRecord is a separate step on a filled record. The only shared state is the
 * inverse matrix, computed on first use and constant afterwards.
 */
#include "printer_colour_model.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr BaseColourModel MODELS[] = {
    {1, 1.00, 1.00},
    {2, 1.00, 0.92},
    {3, 0.92, 0.96},
    {4, 1.05, 1.20},
};

// Out-of-gamut colours move toward this neutral.
constexpr double GAMUT_ANCHOR_L = 50.0;

// Inverse of the CIELAB function.
double LabInverse(double f) {
  double cube = f * f * f;
  return cube > LAB_EPSILON ? cube : (f - LAB_OFFSET) / LAB_SLOPE;
}

// The forward matrix with its scales applied, and its inverse.
struct Matrix3 {
  double m[3][3];
};

Matrix3 ScaledForwardMatrix() {
  Matrix3 f{};
  for (int r = 0; r < 3; ++r) {
    // Scales go by row because a row yields one of X, Y or Z.
    for (int c = 0; c < 3; ++c) f.m[r][c] = RGB_TO_XYZ[r][c] * XYZ_SCALE[r];
  }
  return f;
}

Matrix3 Inverse(const Matrix3& a) {
  const auto& m = a.m;
  // The input must be invertible, as every entry below is divided by this determinant.
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix3 inv{};
  inv.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  inv.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  inv.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  inv.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  inv.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  inv.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  inv.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  inv.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  inv.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return inv;
}

const Matrix3& XyzToLinearRgb() {
  // Computed once: a node outside the gamut needs 62 conversions, and each uses this matrix.
  static const Matrix3 inverse = Inverse(ScaledForwardMatrix());
  return inverse;
}

void LabToLinearRgb(double L, double a, double b, double* rgb) {
  double fy = (L + 16.0) / 116.0;
  double xyz[3] = {LabInverse(fy + a / 500.0), LabInverse(fy), LabInverse(fy - b / 200.0)};
  const Matrix3& inv = XyzToLinearRgb();
  for (int r = 0; r < 3; ++r) {
    rgb[r] = inv.m[r][0] * xyz[0] + inv.m[r][1] * xyz[1] + inv.m[r][2] * xyz[2];
  }
}

bool InGamut(const double* rgb) {
  // Keeps a rounding error such as 1.0000000000000002 from counting as outside.
  constexpr double tolerance = 1e-12;
  for (int c = 0; c < 3; ++c) {
    if (rgb[c] < -tolerance || rgb[c] > 1.0 + tolerance) return false;
  }
  return true;
}

BYTE Encode(double linear) {
  // Handling the ends first keeps pow away from negative bases, which would give NaN. Example:
  // linear 0.1842 gives 255 * 0.4635 = 118.2, stored as 118.
  if (linear <= 0.0) return 0;
  if (linear >= 1.0) return 255;
  return static_cast<BYTE>(std::lround(255.0 * std::pow(linear, 1.0 / DEVICE_TONE_EXPONENT)));
}

}  // namespace

const BaseColourModel& BaseColourModelOf(BYTE mode) {
  for (const BaseColourModel& m : MODELS) {
    if (m.mode == mode) return m;
  }
  throw std::invalid_argument("no colour model for base colour " + std::to_string(mode));
}

void LabToDeviceRgb(const BaseColourModel& model, double L, double a, double b, BYTE* rgb) {
  // A negative base would make pow return NaN. The ends 0 and 100 stay fixed under any exponent
  // here; L 50 with exponent 0.92 becomes about 52.9.
  double clamped = L < 0.0 ? 0.0 : L > 100.0 ? 100.0 : L;
  double lightness = 100.0 * std::pow(clamped / 100.0, model.lightnessExponent);
  double linear[3];
  if (a == 0.0 && b == 0.0) {
    double y = LabInverse((lightness + 16.0) / 116.0);
    linear[0] = linear[1] = linear[2] = y;
  } else {
    double as = a * model.saturation;
    double bs = b * model.saturation;
    LabToLinearRgb(lightness, as, bs, linear);
    if (!InGamut(linear)) {
      // The largest step in [0, 1] toward the anchor that fits; 0 (the anchor) always does.
      auto toward = [&](double t, double* out) {
        LabToLinearRgb(GAMUT_ANCHOR_L + t * (lightness - GAMUT_ANCHOR_L), as * t, bs * t, out);
      };
      // The loop keeps inside at a step that fits and outside at one that does not. Sixty halvings
      // exhaust double precision, and using inside at the end guarantees a colour that passed the
      // test.
      double inside = 0.0;
      double outside = 1.0;
      for (int i = 0; i < 60; ++i) {
        double t = 0.5 * (inside + outside);
        double trial[3];
        toward(t, trial);
        (InGamut(trial) ? inside : outside) = t;
      }
      toward(inside, linear);
    }
  }
  for (int c = 0; c < 3; ++c) rgb[c] = Encode(linear[c]);
}

void BuildLutRecord(BYTE mode, ColourLut* record) {
  // Looked up before the record is touched, so an unknown mode throws and leaves it unchanged.
  const BaseColourModel& model = BaseColourModelOf(mode);
  std::memset(record, 0, sizeof *record);
  for (int n = 0; n < COLOR_GRID_POINTS; ++n) {
    record->L[n] = LUT_L_AXIS[n];
    record->a[n] = LUT_AB_AXIS[n];
    record->b[n] = LUT_AB_AXIS[n];
  }
  BYTE* node = record->grid;
  // L varies slowest and b fastest: with N points per axis, a node starts at byte 3 * ((l * N + a)
  // * N + b).
  for (int l = 0; l < COLOR_GRID_POINTS; ++l) {
    for (int a = 0; a < COLOR_GRID_POINTS; ++a) {
      for (int b = 0; b < COLOR_GRID_POINTS; ++b) {
        LabToDeviceRgb(model, record->L[l], record->a[a], record->b[b], node);
        node += 3;
      }
    }
  }
}

std::vector<BYTE> SerializeLutRecord(const ColourLut& record) {
  std::vector<BYTE> bytes;
  bytes.reserve(LUT_RECORD_SIZE);
  for (const LONG* axis : {record.L, record.a, record.b}) {
    for (int n = 0; n < COLOR_GRID_POINTS; ++n) {
      // Unsigned shifts give two's complement bytes: -120 is stored as 88 FF FF FF.
      auto v = static_cast<uint32_t>(axis[n]);
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(v >> shift));
    }
  }
  bytes.insert(bytes.end(), record.grid, record.grid + COLOR_TABLE_SIZE);
  return bytes;
}
