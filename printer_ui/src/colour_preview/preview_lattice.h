// The colour preview's model of the colour correction: each adjustment applied in CIELAB and
// the result mapped back to the screen through the base colour's screen table
// (devicedata/preview_base_tables.h). The whole transformation is evaluated once per drawing
// on a 17 × 17 × 17 lattice of input colours; every pixel is then interpolated in the lattice.
#pragma once

#include "devicedata/preview_base_tables.h"
#include "platform/types.h"

// Adjustment tables, indexed by the adjustment value + 10 (the value held to -10..10).
inline constexpr int ADJUSTMENT_STEPS = 21;
inline constexpr double BRIGHT_CNV_TBL[ADJUSTMENT_STEPS] = {2.0, 1.9,  1.8, 1.7,  1.6,  1.5,  1.4,
                                                            1.3, 1.2,  1.1, 1.0,  0.95, 0.9,  0.85,
                                                            0.8, 0.75, 0.7, 0.65, 0.6,  0.55, 0.5};
inline constexpr double CONTRAST_CNV_TBL[ADJUSTMENT_STEPS] = {1.9, 1.8, 1.7, 1.6, 1.5, 1.4, 1.3,
                                                              1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.6,
                                                              0.5, 0.4, 0.3, 0.2, 0.1, 0.0, -0.1};
inline constexpr double FULLNESS_CNV_TBL[ADJUSTMENT_STEPS] = {
    0.1,  0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0, 1.1,
    1.17, 1.24, 1.31, 1.38, 1.45, 1.52, 1.59, 1.66, 1.73, 1.8};

// Input curves, [row n = 0..20][value i = 0..256]: powtab2 = (i / 255)^(44 / (n + 10)), gamma
// 2.2 at n = 10 (green and blue); powtab2CR = (i / 255)^(44 / (n + 8)), gamma 44/18 at n = 10
// (red). Entry 256 exceeds 1: the lattice's last node stands for the input 256.
struct PreviewCurves {
  double powtab2[ADJUSTMENT_STEPS][257];
  double powtab2CR[ADJUSTMENT_STEPS][257];
};
const PreviewCurves& GetPreviewCurves();

// The lattice: node (i, j, k) for the input colour (16 i, 16 j, 16 k) holds red, green and
// blue at byte offset 3 × (289 i + 17 j + k).
inline constexpr DWORD PREVIEW_LATTICE_SIZE = PREVIEW_TABLE_SIZE;

// The adjustments of the previewed colour setting.
struct PreviewAdjustments {
  BYTE BaseColor;
  SHORT Red;
  SHORT Green;
  SHORT Blue;
  SHORT Lightness;
  SHORT Contrast;
  SHORT Satruration;
};

struct PreviewCoefficients {
  double Lightness;  // exponent
  double Contrast;   // factor
  double Chroma;     // factor
  int RedRow;        // input-curve rows
  int GreenRow;
  int BlueRow;
};

// Builds the lattice for the adjustments.
void MakeLut(const PreviewAdjustments* adjustments, BYTE* lattice);
// The coefficients of the adjustments and the screen table of their base colour (base
// colours other than 1 to 4 take LutNormal).
void MakeLutData(const PreviewAdjustments* adjustments, PreviewCoefficients* coefficients,
                 const BYTE** baseTable);
// One lattice node: the input colour (each 0..256) through the curves, CIELAB and the
// adjustments, to the screen colour.
void RGBtorgb(int r, int g, int b, BYTE* out, const PreviewCoefficients* coefficients,
              const BYTE* baseTable);
// The screen colour of a CIELAB colour, trilinear in the base table (truncated).
void Lab_RGB(double L, double a, double b, BYTE* out, const BYTE* baseTable);
// The CIELAB function: cube root above 0.008856, a straight line below.
double Lab_f(double t);
// The contrast curve: L × (k + (1 - k)(3t - 2t²)) with t = L / 100, held to 0..100.
double Con_f(double L, double k);
// One pixel (each 0..255) interpolated in the lattice with integer weights.
void MakeNewRGB(BYTE R, BYTE G, BYTE B, BYTE* out, const BYTE* lattice);

// The lightness after the adjustments: 100 (L / 100)^exponent when the exponent is not 1,
// then Con_f with the contrast factor when that is not 1.
double AdjustLightness(double L, const PreviewCoefficients* coefficients);
// Beyond the screen tables' reach of ±120, a and b are scaled down together, first by a, then
// by b, so that their ratio (the hue) is kept.
void LimitChroma(double* a, double* b);

// The index of an adjustment value into the tables: value + 10, held to 0..20.
int AdjustmentIndex(SHORT value);
