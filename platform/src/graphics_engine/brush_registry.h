// The pattern behind a brush object, as the engine's drawing code reads it.
#pragma once

#include "platform/winddi.h"

namespace engine {

struct BrushPattern {
  SURFOBJ* pattern = nullptr;  // an engine bitmap of the pattern's size
  SURFOBJ* mask = nullptr;     // 1 bpp, the pattern's size; null when the brush has none
  XLATEOBJ* xlate = nullptr;   // pattern values → target values; null: identity
};

// The pattern of a pattern brush the engine made; false for solid and unknown brushes.
bool PatternOfBrush(BRUSHOBJ* pbo, BrushPattern* out);

}  // namespace engine
