/*
 * Builds a dash pattern from line attributes and walks it along a line. Both factories gather the
 * element lengths, drop unusable ones and finish with Reset, which turns the stored start offset
 * into a position: an element, the distance within it and a drawn flag. Advance moves that
 * position on, and On and Left read it.
 */
#include "line_styles.h"

#include <cmath>

namespace engine {

namespace {

// The elements that have a length; none (solid) when nothing is left.
std::vector<double> UsableElements(std::vector<double> elements) {
  // Advance needs positive lengths: with nothing but zeros its loop would never use up the
  // distance.
  std::vector<double> out;
  for (double e : elements) {
    if (std::isfinite(e) && e > 0) out.push_back(e);
  }
  return out;
}

}  // namespace

LineStyle LineStyle::Cosmetic(const LINEATTRS& la, const StyleSteps& steps) {
  LineStyle style;
  std::vector<double> elements;
  if ((la.fl & LA_ALTERNATE) != 0) {
    // One pixel drawn, one left out, whatever the style steps.
    elements = {1, 1};
    // The two elements add up to 2, so only the lowest bit of the start matters.
    style.start_ = la.elStyleState.l & 1;
  } else if (la.pstyle != nullptr) {
    const double den = steps.den > 0 ? steps.den : 1;
    for (ULONG i = 0; i < la.cstyle; ++i) elements.push_back(la.pstyle[i].l * den);
    style.start_ = la.elStyleState.l;
  }
  style.elements_ = UsableElements(std::move(elements));
  style.startGap_ = (la.fl & LA_STARTGAP) != 0;
  style.Reset();
  return style;
}

LineStyle LineStyle::Geometric(const LINEATTRS& la, double scale) {
  LineStyle style;
  std::vector<double> elements;
  if (la.pstyle != nullptr) {
    for (ULONG i = 0; i < la.cstyle; ++i) elements.push_back(la.pstyle[i].e * scale);
    style.start_ = std::isfinite(la.elStyleState.e) ? la.elStyleState.e * scale : 0;
  }
  style.elements_ = UsableElements(std::move(elements));
  style.startGap_ = (la.fl & LA_STARTGAP) != 0;
  style.Reset();
  return style;
}

void LineStyle::Reset() {
  index_ = 0;
  within_ = 0;
  drawn_ = !startGap_;
  // Without elements the total would be 0 and fmod would give NaN.
  if (solid()) return;
  double total = 0;
  for (double e : elements_) total += e;
  Advance(std::fmod(std::fabs(start_), total));
}

bool LineStyle::On() const { return solid() || drawn_; }

void LineStyle::Advance(double length) {
  if (solid()) return;
  while (length > 0) {
    const double left = Left();
    if (length < left) {
      within_ += length;
      return;
    }
    // An element used up exactly counts as finished: with elements 3 and 1, Advance(3) from the
    // first one's start ends at the second.
    length -= left;
    within_ = 0;
    index_ = (index_ + 1) % elements_.size();
    drawn_ = !drawn_;
  }
}

}  // namespace engine
