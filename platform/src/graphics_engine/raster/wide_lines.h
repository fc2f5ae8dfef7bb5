// Geometric lines: a polyline widened into the shapes that cover it — one rectangle a
// segment, the joins at its inner points and the caps at its ends — whose union is the line.
#pragma once

#include <vector>

#include "../path_geometry.h"
#include "line_styles.h"

namespace engine {

struct Circle {
  PointD centre;
  double radius;
};

struct StrokeShapes {
  std::vector<std::vector<PointD>> polygons;  // each convex
  std::vector<Circle> circles;
};

// The shapes of a polyline (repeated points dropped) width pixels wide with the line
// attributes' joins and end caps. A closed polyline is joined at every point and has no caps.
void WidenPolyline(const std::vector<PointD>& points, bool closed, double width,
                   const LINEATTRS& la, StrokeShapes* out);

// The dashes of a figure under a style: the drawn stretches as open polylines, in order
// along the figure (a closed figure runs on through its closing segment). The style goes on
// from where it stands and is left where the figure ends. A solid style gives the figure.
void DashesOf(const Figure& figure, LineStyle* style,
              std::vector<std::pair<std::vector<PointD>, bool>>* dashes);

}  // namespace engine
