// The dash pattern of a styled line, walked along the line: elements alternate between
// drawn and left out, starting with a drawn one (with LA_STARTGAP a left-out one); an odd
// count of elements swaps the two on every repetition.
#pragma once

#include <vector>

#include "platform/winddi.h"

namespace engine {

// How far a cosmetic line's style advances: xStep a pixel along an x-major line, yStep along
// a y-major one; one unit of a style element is den.
struct StyleSteps {
  LONG x = 1;
  LONG y = 1;
  LONG den = 1;
};

class LineStyle {
 public:
  // The style of cosmetic line attributes: elements of pstyle[i].l units (LA_ALTERNATE: one
  // pixel on, one off), starting at elStyleState.l.
  static LineStyle Cosmetic(const LINEATTRS& la, const StyleSteps& steps);
  // The style of geometric line attributes: elements of pstyle[i].e world units, scale
  // pixels each, starting at elStyleState.e.
  static LineStyle Geometric(const LINEATTRS& la, double scale);

  // A solid line has no pattern: everything is drawn.
  bool solid() const { return elements_.empty(); }
  // Back to the position the line attributes start at.
  void Reset();
  // Whether the line is drawn at the current position.
  bool On() const;
  // The length left before the next element starts.
  double Left() const { return elements_[index_] - within_; }
  void Advance(double length);

 private:
  std::vector<double> elements_;
  bool startGap_ = false;
  double start_ = 0;
  size_t index_ = 0;
  double within_ = 0;
  bool drawn_ = true;
};

}  // namespace engine
