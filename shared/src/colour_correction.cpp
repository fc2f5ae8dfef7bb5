// One colour through the correction: input curves, RGB to CIELAB, the lightness, contrast
// and chroma adjustments, then trilinear interpolation in a look-up record.
#include <cmath>

#include "shared/colour_math.h"
#include "shared/job_settings_values.h"

namespace {

// The chroma limit: a* and b* are held within +-120, keeping the hue.
constexpr double CHROMA_LIMIT = 120.0;

double LabFunction(double t) { return t > LAB_EPSILON ? std::cbrt(t) : LAB_SLOPE * t + LAB_OFFSET; }

// Cell n of an ascending axis with axis[n] <= value < axis[n + 1], after truncating the value
// toward zero and clamping it to the axis (at or above the last breakpoint: the last cell).
int AxisCell(double value, const LONG* axis) {
  double v = std::trunc(value);
  if (!(v >= axis[0])) v = axis[0];  // also a value that is not a number
  if (v >= axis[COLOR_GRID_POINTS - 1]) v = axis[COLOR_GRID_POINTS - 2];
  for (int n = 0; n < COLOR_GRID_POINTS - 1; ++n) {
    if (axis[n] <= v && v < axis[n + 1]) return n;
  }
  return 0;
}

// Weight of the lower breakpoint of cell n for the (unclamped) value. The cell's width is
// taken in double: two breakpoints of a file's axis may lie further apart than a LONG holds.
double LowerWeight(double value, const LONG* axis, int n) {
  return (axis[n + 1] - value) / (static_cast<double>(axis[n + 1]) - axis[n]);
}

BYTE LimitToByte(double sum) {
  if (sum > 255.0) return 255;
  if (!(sum > 0.0)) return 0;  // also a sum that is not a number
  return static_cast<BYTE>(sum);
}

int GridOffset(int l, int a, int b) {
  return 3 * ((l * COLOR_GRID_POINTS + a) * COLOR_GRID_POINTS + b);
}

}  // namespace

double _init_lightness(const DriverDevmode* settings) {
  SHORT step = settings->dmPrivate.CustomColor1.Lightness;
  return step < 0 ? 1.0 - 0.1 * step : 1.0 - 0.05 * step;
}

double _init_contrast(const DriverDevmode* settings) {
  return 0.9 - 0.1 * settings->dmPrivate.CustomColor1.Contrast;
}

double _init_chroma(const DriverDevmode* settings) {
  SHORT step = settings->dmPrivate.CustomColor1.Satruration;
  return step > 0 ? 1.1 + 0.07 * step : 1.1 + 0.1 * step;
}

BYTE ColourCurveStep(SHORT step) {
  if (step < -10) return 0;
  if (step > 10) return COLOR_STEP_COUNT - 1;
  return static_cast<BYTE>(step + 10);
}

BYTE ColourLutMode(const DriverDevmode* settings) {
  const PrivateDevmode& p = settings->dmPrivate;
  return p.CustomColorMode == CUSTOM_COLOR_MODE_UNREGISTERED ? p.CustomColor3.BaseColor
                                                             : p.CustomColor1.BaseColor;
}

BOOL LutAxisAscending(const LONG* axis) {
  for (int n = 0; n < COLOR_GRID_POINTS - 1; ++n) {
    if (!(axis[n] < axis[n + 1])) return FALSE;
  }
  return TRUE;
}

BYTE* CalColCorVal(BYTE* result, BYTE red, BYTE green, BYTE blue, BYTE stepRed, BYTE stepGreen,
                   BYTE stepBlue, double lightness, double contrast, double chroma,
                   double upperLimit, double lowerLimit, const LONG* lAxis, const LONG* aAxis,
                   const LONG* bAxis, const BYTE* grid) {
  const ColourPowTables& curves = GetColourPowTables();
  constexpr BYTE lastStep = COLOR_STEP_COUNT - 1;
  double r = curves.powtab2CR[stepRed < lastStep ? stepRed : lastStep][red];
  double g = curves.powtab2[stepGreen < lastStep ? stepGreen : lastStep][green];
  double b = curves.powtab2[stepBlue < lastStep ? stepBlue : lastStep][blue];

  double xyz[3];
  for (int row = 0; row < 3; ++row) {
    xyz[row] =
        (RGB_TO_XYZ[row][0] * r + RGB_TO_XYZ[row][1] * g + RGB_TO_XYZ[row][2] * b) * XYZ_SCALE[row];
  }
  double fx = LabFunction(xyz[0]);
  double fy = LabFunction(xyz[1]);
  double fz = LabFunction(xyz[2]);
  double L = 116.0 * fy - 16.0;
  double a = 500.0 * (fx - fy);
  double bb = 200.0 * (fy - fz);

  // Lightness: an exponent on L / 100 (a black that rounds below 0 stays 0).
  double L1 = L > 0.0 ? 100.0 * std::pow(L / 100.0, lightness) : 0.0;

  // Contrast: a blend of the straight line and the S-curve 3t^2 - 2t^3.
  double t = L1 / 100.0;
  double L2 = L1 * (contrast + (1.0 - contrast) * (3.0 * t - 2.0 * t * t));
  if (L2 > upperLimit) {
    L2 = 100.0;
  } else if (L2 < lowerLimit) {
    L2 = 0.0;
  }

  double a1 = chroma * a;
  double b1 = chroma * bb;
  if (a1 > CHROMA_LIMIT) {
    b1 = CHROMA_LIMIT * b1 / a1;
    a1 = CHROMA_LIMIT;
  } else if (a1 < -CHROMA_LIMIT) {
    b1 = -CHROMA_LIMIT * b1 / a1;
    a1 = -CHROMA_LIMIT;
  }
  if (b1 > CHROMA_LIMIT) {
    a1 = CHROMA_LIMIT * a1 / b1;
    b1 = CHROMA_LIMIT;
  } else if (b1 < -CHROMA_LIMIT) {
    a1 = -CHROMA_LIMIT * a1 / b1;
    b1 = -CHROMA_LIMIT;
  }

  int nL = AxisCell(L2, lAxis);
  int na = AxisCell(a1, aAxis);
  int nb = AxisCell(b1, bAxis);
  double wL[2], wa[2], wb[2];
  wL[0] = LowerWeight(L2, lAxis, nL);
  wa[0] = LowerWeight(a1, aAxis, na);
  wb[0] = LowerWeight(b1, bAxis, nb);
  wL[1] = 1.0 - wL[0];
  wa[1] = 1.0 - wa[0];
  wb[1] = 1.0 - wb[0];

  double sum[3] = {0.0, 0.0, 0.0};
  for (int dl = 0; dl < 2; ++dl) {
    for (int da = 0; da < 2; ++da) {
      for (int db = 0; db < 2; ++db) {
        double w = wL[dl] * wa[da] * wb[db];
        const BYTE* corner = grid + GridOffset(nL + dl, na + da, nb + db);
        for (int c = 0; c < 3; ++c) sum[c] += corner[c] * w;
      }
    }
  }
  for (int c = 0; c < 3; ++c) result[c] = LimitToByte(sum[c]);
  return result;
}
