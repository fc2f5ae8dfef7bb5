// Colour correction: the 17 x 17 x 17 RGB colour table built from the printer's colour
// look-up file (RGB output for a CIELAB grid) and the job's colour adjustments.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings_values.h"

// Grid points per axis of the colour table and of a look-up record. Index n stands for the
// colour value 16 n for n <= 15 and 255 for n = 16.
inline constexpr int COLOR_GRID_POINTS = 17;
// The colour table: entry (red i, green j, blue k) at byte 3 * ((i * 17 + j) * 17 + k), holding
// the corrected red, green and blue bytes.
inline constexpr DWORD COLOR_TABLE_SIZE = 17 * 17 * 17 * 3;
static_assert(COLOR_TABLE_SIZE == 14739);

// One record of the colour look-up file: three axes of 17 little-endian int32 breakpoints
// (L*, a*, b*), then the grid of RGB triples, entry (l, a, b) at 3 * ((l * 17 + a) * 17 + b).
inline constexpr DWORD LUT_AXIS_SIZE = COLOR_GRID_POINTS * 4;
inline constexpr DWORD LUT_RECORD_SIZE = 3 * LUT_AXIS_SIZE + COLOR_TABLE_SIZE;
static_assert(LUT_AXIS_SIZE == 68);
static_assert(LUT_RECORD_SIZE == 14943);
// The file holds the records of base colours 1, 3, 4 and 2, in this order.
inline constexpr DWORD LUT_RECORD_COUNT = 4;
inline constexpr DWORD LUT_FILE_SIZE = LUT_RECORD_COUNT * LUT_RECORD_SIZE;
inline constexpr BYTE LUT_FILE_ORDER[LUT_RECORD_COUNT] = {1, 3, 4, 2};

// File offset of the record of base colour 1..4, or -1 for any other mode.
constexpr LONG LutRecordOffset(BYTE mode) {
  for (DWORD i = 0; i < LUT_RECORD_COUNT; ++i) {
    if (LUT_FILE_ORDER[i] == mode) return static_cast<LONG>(i * LUT_RECORD_SIZE);
  }
  return -1;
}
static_assert(LutRecordOffset(1) == 0 && LutRecordOffset(3) == 14943 &&
              LutRecordOffset(4) == 29886 && LutRecordOffset(2) == 44829);

// Linear RGB to XYZ under a D50 white: X, Y and Z are the rows of RGB_TO_XYZ applied to
// (r, g, b), each sum then multiplied by its XYZ_SCALE. Every scaled row sums to 1, so equal
// linear values give a neutral colour.
inline constexpr double RGB_TO_XYZ[3][3] = {
    {0.4361, 0.3851, 0.1431},
    {0.2225, 0.7169, 0.0606},
    {0.0139, 0.0971, 0.7141},
};
inline constexpr double XYZ_SCALE[3] = {1.0370216737529814, 1.0, 1.21197430614471};
// The CIELAB function: cube root above this, a straight line below it.
inline constexpr double LAB_EPSILON = 0.008856;
inline constexpr double LAB_SLOPE = 7.787;
inline constexpr double LAB_OFFSET = 16.0 / 116.0;

// Input curves, indexed [step + 10][value 0..256], rounded to six decimals:
// powtab2[s][v] = (v / 255)^(44 / (10 + s)) (green and blue), powtab2CR[s][v] =
// (v / 255)^(44 / (8 + s)) (red). Built once, on first use.
inline constexpr int COLOR_STEP_COUNT = 21;
struct ColourPowTables {
  double powtab2[COLOR_STEP_COUNT][257];
  double powtab2CR[COLOR_STEP_COUNT][257];
};
const ColourPowTables& GetColourPowTables();

// A look-up record in memory.
struct ColourLut {
  LONG L[COLOR_GRID_POINTS];
  LONG a[COLOR_GRID_POINTS];
  LONG b[COLOR_GRID_POINTS];
  BYTE grid[COLOR_TABLE_SIZE];
};

// Adjustment factors from CustomColor1 of the job settings: the lightness exponent, the
// contrast weight and the chroma factor.
double _init_lightness(const DriverDevmode* settings);
double _init_contrast(const DriverDevmode* settings);
double _init_chroma(const DriverDevmode* settings);

// Input-curve row of a red, green or blue adjustment: step + 10, kept within 0..20.
BYTE ColourCurveStep(SHORT step);

// The look-up record a job's colour table is built from: BaseColor of CustomColor3 when
// CustomColorMode is 255, else of CustomColor1.
BYTE ColourLutMode(const DriverDevmode* settings);

// One corrected colour through a look-up record whose axes are strictly ascending.
BYTE* CalColCorVal(BYTE* result, BYTE red, BYTE green, BYTE blue, BYTE stepRed, BYTE stepGreen,
                   BYTE stepBlue, double lightness, double contrast, double chroma,
                   double upperLimit, double lowerLimit, const LONG* lAxis, const LONG* aAxis,
                   const LONG* bAxis, const BYTE* grid);

// True when the 17 breakpoints of an axis are strictly ascending.
BOOL LutAxisAscending(const LONG* axis);

// Fills the whole colour table (red outer, blue inner) from a look-up record with the
// adjustments of the job settings and the given lightness limits.
void BuildColourTable(BYTE* table, const DriverDevmode* settings, double upperLimit,
                      double lowerLimit, const ColourLut& lut);

// User mode only. Reads the record of mode 1..4 (low byte of mode) of the printer's colour
// look-up file (the EPD's ColorLutModule beside the driver's data file) into the axes and the
// grid; any other mode reads nothing. TRUE only when the whole record was read.
BOOL ReadLut(HANDLE printer, LONG mode, const EpdInfo* epd, LONG* lAxis, LONG* aAxis, LONG* bAxis,
             BYTE* grid);

// User mode only. Clears the record, reads it and checks its axes: TRUE when the record can
// be interpolated in, FALSE for a missing or short file, a bad mode or axes that are not
// strictly ascending.
BOOL LoadColourLut(HANDLE printer, BYTE mode, const EpdInfo* epd, ColourLut* lut);
