// The printer colour model behind the colour look-up file and the built-in colour tables.
//
// A look-up record answers: which device RGB makes the printer show a given CIELAB colour?
// The printer is modelled as an RGB device with the primaries and D50 white of the colour
// correction's own forward transform (RGB_TO_XYZ, XYZ_SCALE) and the tone response
// linear = (v / 255)^2.2 on every channel. The four base colours are rendering intents that
// differ in tone and saturation:
//
//   base colour      lightness exponent   saturation
//   1 Normal               1.00              1.00     colorimetric
//   2 Standard             1.00              0.92     slightly muted, office documents
//   3 Photo                0.92              0.96     opened shadows, softer colours
//   4 Graphics             1.05              1.20     deeper and vivid, business graphics
//
// For each grid node (L*, a*, b*): L* becomes 100 (L* / 100)^exponent and a*, b* are scaled
// by the saturation; a colour outside the device gamut moves on the straight line toward the
// mid grey (50, 0, 0) until it fits (bisection), which keeps its hue (the a* : b* ratio) and
// brings the colours of the lightest and darkest rows onto the gamut surface rather than onto
// white or black; then CIELAB goes back to XYZ (inverse CIELAB function), to linear RGB
// (inverse of the forward matrix) and through the inverse tone response to bytes, rounded.
// Neutral nodes (a* = b* = 0) are computed from Y directly, so they give equal red, green and
// blue: greys stay grey in every record.
#pragma once

#include <vector>

#include "platform/types.h"
#include "shared/colour_math.h"

// The grid of every record. The device values change fastest in the shadows (they go with
// the 2.2nd root of the luminance), so L* steps are finest there; a* and b* steps grow
// outward from the neutral axis, and the outer ones lie beyond the device gamut, where the
// chroma adjustment's limit of 120 still needs nodes.
inline constexpr LONG LUT_L_AXIS[COLOR_GRID_POINTS] = {0,  4,  8,  13, 19, 26, 33, 40, 47,
                                                       54, 61, 68, 75, 82, 89, 95, 100};
inline constexpr LONG LUT_AB_AXIS[COLOR_GRID_POINTS] = {-120, -96, -76, -60, -46, -34, -22, -11, 0,
                                                        11,   22,  34,  46,  60,  76,  96,  120};

// The printer's tone response: linear = (v / 255)^DEVICE_TONE_EXPONENT.
inline constexpr double DEVICE_TONE_EXPONENT = 2.2;

struct BaseColourModel {
  BYTE mode;
  double lightnessExponent;
  double saturation;
};
// The model of base colour 1..4.
const BaseColourModel& BaseColourModelOf(BYTE mode);

// Device RGB (bytes) for one CIELAB colour under a base colour's model.
void LabToDeviceRgb(const BaseColourModel& model, double L, double a, double b, BYTE* rgb);

// The whole look-up record of base colour 1..4.
void BuildLutRecord(BYTE mode, ColourLut* record);

// The record as it is stored: three axes of little-endian int32, then the grid.
std::vector<BYTE> SerializeLutRecord(const ColourLut& record);
