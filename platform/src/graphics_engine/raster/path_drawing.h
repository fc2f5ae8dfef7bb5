// Filling row spans of a path with a brush under a mix, shared by the fill and stroke
// services.
#pragma once

#include <vector>

#include "../path_geometry.h"
#include "line_styles.h"
#include "platform/winddi.h"

namespace engine {

BOOL FillSpansWithBrush(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                        const std::vector<Span>& spans);

// The spans a path covers when filled, or false for a path the engine cannot read.
bool FillSpansOfPath(PATHOBJ* ppo, FLONG flOptions, LONG height, std::vector<Span>* spans);

// The spans a path covers when stroked with the line attributes (cosmetic styles by the
// style steps).
bool StrokeSpansOfPath(PATHOBJ* ppo, XFORMOBJ* pxo, const LINEATTRS* attributes,
                       const StyleSteps& steps, LONG height, std::vector<Span>* spans);

// The width in pixels of a geometric line (at least one) and the transform's scale.
double GeometricWidth(XFORMOBJ* pxo, const LINEATTRS& la, double* scale);

// The style steps of the device a surface belongs to.
StyleSteps StyleStepsOf(const SURFOBJ* pso);

}  // namespace engine
