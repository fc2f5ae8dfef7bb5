// Glyphs in one solid colour copied straight into the target: the fast form of drawing a
// glyph as a mask of a solid brush under PATCOPY, with the same pixels as the generic one.
#pragma once

#include <vector>

#include "../engine_internal.h"

namespace engine {

class SolidGlyphs {
 public:
  // rects: the parts of the target the clip object leaves (they do not overlap).
  SolidGlyphs(const BitmapView& target, ULONG value, std::vector<RECTL> rects)
      : target_(target), value_(value), rects_(std::move(rects)) {}
  void Draw(const GLYPHPOS& glyph) const;

 private:
  const BitmapView& target_;
  ULONG value_;
  std::vector<RECTL> rects_;
};

}  // namespace engine
