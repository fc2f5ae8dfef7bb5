// Filling row spans of a path with a brush under a mix, shared by the fill and stroke
// services.
#pragma once

#include <vector>

#include "../path_geometry.h"
#include "platform/winddi.h"

namespace engine {

BOOL FillSpansWithBrush(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                        MIX mix, const std::vector<Span>& spans);

// The spans a path covers when filled, or false for a path the engine cannot read.
bool FillSpansOfPath(PATHOBJ* ppo, FLONG flOptions, LONG height, std::vector<Span>* spans);

// The spans a path covers when stroked with the line attributes.
bool StrokeSpansOfPath(PATHOBJ* ppo, XFORMOBJ* pxo, const LINEATTRS* attributes, LONG height,
                       std::vector<Span>* spans);

}  // namespace engine
