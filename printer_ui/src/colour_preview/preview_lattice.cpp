/*
 * Turns the preview's adjustments into a table of screen colours and reads pixels back out of it.
 * MakeLut resolves the adjustments once through MakeLutData, then sends each node through
 * RGBtorgb: input curves, XYZ, CIELAB, lightness and chroma changes, and the lookup in the base
 * table. MakeNewRGB sees only the finished lattice, so a changed adjustment shows only after
 * MakeLut has run again.
 */
#include "colour_preview/preview_lattice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNodes = PREVIEW_GRID_POINTS;
constexpr int kNodeStep = 16;
constexpr double kChromaLimit = 120.0;

// The forward transform: linear RGB to XYZ, each row scaled so that white is (1, 1, 1).
constexpr double kToX[3] = {0.4361, 0.3851, 0.1431};
constexpr double kToY[3] = {0.2225, 0.7169, 0.0606};
constexpr double kToZ[3] = {0.0139, 0.0971, 0.7141};
constexpr double kScaleX = 1.0370216737529814;
constexpr double kScaleZ = 1.21197430614471;

// The static is initialised on the first call and its curves are never freed, so the returned
// reference stays valid.
const PreviewCurves& BuildCurves() {
  static const PreviewCurves* curves = [] {
    auto* c = new PreviewCurves;
    for (int n = 0; n < ADJUSTMENT_STEPS; ++n) {
      for (int i = 0; i <= 256; ++i) {
        c->powtab2[n][i] = std::pow(i / 255.0, 44.0 / (n + 10));
        c->powtab2CR[n][i] = std::pow(i / 255.0, 44.0 / (n + 8));
      }
    }
    return c;
  }();
  return *curves;
}

const BYTE* BaseTableOf(BYTE baseColor) {
  switch (baseColor) {
    case 2: return LutStd;
    case 3: return LutPhoto;
    case 4: return LutGraph;
    default: return LutNormal;
  }
}

// The cell of value on a grid: the upper node u (1..16) and the lower node's weight.
void GridCell(const double* grid, double value, int* upper, double* lowerWeight) {
  // A value on a node belongs to the cell above it, with lower weight 1; in a cell from 10 to 20,
  // 12.5 gives 0.75. Values beyond the grid stay in an end cell and their weight leaves 0..1.
  int u = 1;
  while (u < kNodes - 1 && !(value < grid[u])) ++u;
  *upper = u;
  *lowerWeight = (grid[u] - value) / (grid[u] - grid[u - 1]);
}

}  // namespace

const PreviewCurves& GetPreviewCurves() { return BuildCurves(); }

int AdjustmentIndex(SHORT value) { return std::clamp(value + 10, 0, ADJUSTMENT_STEPS - 1); }

double Lab_f(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

// L = 50 stays put whatever k is; with k = 0.5, L = 25 falls to about 20.3. The clamp matters near
// black: k = -0.1 would take L = 1 below 0.
double Con_f(double L, double k) {
  const double t = L / 100.0;
  return std::clamp(L * (k + (1.0 - k) * (3.0 * t - 2.0 * t * t)), 0.0, 100.0);
}

void Lab_RGB(double L, double a, double b, BYTE* out, const BYTE* baseTable) {
  int ul = 0, ua = 0, ub = 0;
  double wl = 0, wa = 0, wb = 0;
  // Only L is held to its range here; a and b beyond their grids extrapolate, so the sums are
  // clamped before they become bytes.
  GridCell(L_tbl, std::clamp(L, 0.0, 100.0), &ul, &wl);
  GridCell(a_tbl, a, &ua, &wa);
  GridCell(b_tbl, b, &ub, &wb);
  const double weightL[2] = {wl, 1.0 - wl};
  const double weightA[2] = {wa, 1.0 - wa};
  const double weightB[2] = {wb, 1.0 - wb};
  double sum[3] = {0, 0, 0};
  for (int dl = 0; dl < 2; ++dl) {
    for (int da = 0; da < 2; ++da) {
      for (int db = 0; db < 2; ++db) {
        const double w = weightL[dl] * weightA[da] * weightB[db];
        const BYTE* node =
            baseTable + 3 * (289 * (ul - 1 + dl) + 17 * (ua - 1 + da) + (ub - 1 + db));
        for (int c = 0; c < 3; ++c) sum[c] += w * node[c];
      }
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>(std::clamp(sum[c], 0.0, 255.0));
}

double AdjustLightness(double L, const PreviewCoefficients* c) {
  // A negative base with a fractional exponent would give NaN, hence the floor at 0. An exponent
  // of 0.5 lifts L = 25 to 50.
  if (c->Lightness != 1.0) L = 100.0 * std::pow(std::max(L, 0.0) / 100.0, c->Lightness);
  if (c->Contrast != 1.0) L = Con_f(L, c->Contrast);
  return L;
}

void LimitChroma(double* a, double* b) {
  // The partner is scaled before the limited value is overwritten, since the ratio needs the old
  // one. (150, 200) becomes (120, 160), then (90, 120).
  if (*a > kChromaLimit) {
    *b = *b * kChromaLimit / *a;
    *a = kChromaLimit;
  } else if (*a < -kChromaLimit) {
    *b = *b * -kChromaLimit / *a;
    *a = -kChromaLimit;
  }
  if (*b > kChromaLimit) {
    *a = *a * kChromaLimit / *b;
    *b = kChromaLimit;
  } else if (*b < -kChromaLimit) {
    *a = *a * -kChromaLimit / *b;
    *b = -kChromaLimit;
  }
}

void MakeLutData(const PreviewAdjustments* p, PreviewCoefficients* c, const BYTE** baseTable) {
  c->Lightness = BRIGHT_CNV_TBL[AdjustmentIndex(p->Lightness)];
  c->Contrast = CONTRAST_CNV_TBL[AdjustmentIndex(p->Contrast)];
  c->Chroma = FULLNESS_CNV_TBL[AdjustmentIndex(p->Satruration)];
  c->RedRow = AdjustmentIndex(p->Red);
  c->GreenRow = AdjustmentIndex(p->Green);
  c->BlueRow = AdjustmentIndex(p->Blue);
  *baseTable = BaseTableOf(p->BaseColor);
}

void RGBtorgb(int r, int g, int b, BYTE* out, const PreviewCoefficients* c, const BYTE* baseTable) {
  const PreviewCurves& curves = BuildCurves();
  const double R = curves.powtab2CR[c->RedRow][std::clamp(r, 0, 256)];
  const double G = curves.powtab2[c->GreenRow][std::clamp(g, 0, 256)];
  const double B = curves.powtab2[c->BlueRow][std::clamp(b, 0, 256)];
  // Each scaled row sums to 1, so equal curve outputs give X = Y = Z and therefore a and b of
  // practically 0.
  const double X = kScaleX * (kToX[0] * R + kToX[1] * G + kToX[2] * B);
  const double Y = kToY[0] * R + kToY[1] * G + kToY[2] * B;
  const double Z = kScaleZ * (kToZ[0] * R + kToZ[1] * G + kToZ[2] * B);
  const double fx = Lab_f(X), fy = Lab_f(Y), fz = Lab_f(Z);
  const double L = AdjustLightness(116.0 * fy - 16.0, c);
  double A = 500.0 * (fx - fy) * c->Chroma;
  double Bb = 200.0 * (fy - fz) * c->Chroma;
  LimitChroma(&A, &Bb);
  Lab_RGB(L, A, Bb, out, baseTable);
}

void MakeLut(const PreviewAdjustments* adjustments, BYTE* lattice) {
  PreviewCoefficients c;
  const BYTE* baseTable = nullptr;
  MakeLutData(adjustments, &c, &baseTable);
  BYTE* node = lattice;
  // Red varies slowest and blue fastest; MakeNewRGB's offsets of 289, 17 and 1 nodes depend on
  // this order.
  for (int i = 0; i < kNodes; ++i) {
    for (int j = 0; j < kNodes; ++j) {
      for (int k = 0; k < kNodes; ++k) {
        RGBtorgb(kNodeStep * i, kNodeStep * j, kNodeStep * k, node, &c, baseTable);
        node += 3;
      }
    }
  }
}

void MakeNewRGB(BYTE R, BYTE G, BYTE B, BYTE* out, const BYTE* lattice) {
  // The high four bits pick the cell (0..15), so the upper neighbour is at most node 16; the low
  // four are the place inside it. 200 lies in cell 12 with weights 8 and 8.
  const int fr = R & 15, fg = G & 15, fb = B & 15;
  const BYTE* base = lattice + 3 * (289 * (R >> 4) + 17 * (G >> 4) + (B >> 4));
  const int wr[2] = {16 - fr, fr};
  const int wg[2] = {16 - fg, fg};
  const int wb[2] = {16 - fb, fb};
  int sum[3] = {0, 0, 0};
  for (int dr = 0; dr < 2; ++dr) {
    for (int dg = 0; dg < 2; ++dg) {
      for (int db = 0; db < 2; ++db) {
        const int w = wr[dr] * wg[dg] * wb[db];
        const BYTE* node = base + 3 * (289 * dr + 17 * dg + db);
        sum[0] += w * node[0];
        sum[1] += w * node[1];
        sum[2] += w * node[2];
      }
    }
  }
  // The eight weights sum to 16 × 16 × 16 = 4096, so the shift divides by their total and no
  // result exceeds 255.
  out[0] = static_cast<BYTE>(sum[0] >> 12);
  out[1] = static_cast<BYTE>(sum[1] >> 12);
  out[2] = static_cast<BYTE>(sum[2] >> 12);
}
