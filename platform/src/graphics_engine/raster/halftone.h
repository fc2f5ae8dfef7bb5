// Halftoning: colours turned into grey levels under a colour adjustment, and the engine's
// screen that turns a level into black and white pixels.
//
// A colour's level: each primary's intensity i (0..1) is raised to its gamma (caRedGamma ...
// in 1/10000: 10000 keeps it, smaller values lighten the mid-tones), the three are weighed
// 30 : 59 : 11, intensities up to caReferenceBlack become black and from caReferenceWhite on
// white (both in 1/10000) with a straight line between, then caContrast and caBrightness
// (-100..100) stretch the result about mid-grey and shift it, and CA_NEGATIVE inverts it.
// An adjustment whose caSize is not the record's, or none, changes nothing; values outside
// their ranges count as their neutral ones.
#pragma once

#include <array>

#include "../color_translation.h"
#include "platform/winddi.h"

namespace engine {

// Levels run from 0 (black) to kWhiteLevel.
inline constexpr int kWhiteLevel = 256;

class ToneAdjustment {
 public:
  explicit ToneAdjustment(const COLORADJUSTMENT* pca);
  // Greys (red = green = blue), the colours of most halftoned pictures, come from a table
  // filled with the same computation.
  int LevelOf(const Rgb& colour) const {
    return colour.r == colour.g && colour.g == colour.b ? greyLevel_[colour.r] : Compute(colour);
  }

 private:
  int Compute(const Rgb& colour) const;

  std::array<std::array<float, 256>, 3> intensity_{};  // after gamma, per primary
  double black_ = 0;
  double white_ = 1;
  double contrast_ = 0;
  double brightness_ = 0;
  bool negative_ = false;
  std::array<short, 256> greyLevel_{};
};

// The screen: a 16 x 16 dispersed-dot (Bayer) threshold matrix whose cell (0, 0) lies at the
// halftone origin. Level L makes exactly L of every 256 pixels of a cell white.
inline constexpr int kScreenSize = 16;
bool ScreenIsWhite(LONG x, LONG y, const POINTL& origin, int level);

// The screen's thresholds along one row of pixels, from a first pixel on.
class ScreenRow {
 public:
  ScreenRow(LONG y, const POINTL& origin);
  // Whether pixel x0 + i of the row is white at the level, for i = 0, 1, ... in turn.
  void Start(LONG x0, const POINTL& origin);
  bool NextIsWhite(int level) {
    const bool white = row_[column_] < level;
    column_ = (column_ + 1) & (kScreenSize - 1);
    return white;
  }

 private:
  const BYTE* row_;
  int column_ = 0;
};

}  // namespace engine
