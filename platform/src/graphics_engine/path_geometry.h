// Paths as the engine's drawing code uses them: figures of points in pixel units, scan
// converted into row spans. Pixel (x, y) has its centre at the point (x, y): a figure from
// (0, 0) to (10, 10) covers pixels 0 to 9 on both axes (a pixel whose centre lies on a left
// or top edge is inside, on a right or bottom edge outside).
//
// Every point the engine computes (flattened curves, widened lines, joins) lies on a grid of
// 1/256 pixel and is built from its figure's own points plus offsets that depend only on
// differences of points. Moving a path by whole pixels therefore moves every computed point
// by exactly as much, and a path drawn band by band covers the same pixels as in one pass.
#pragma once

#include <vector>

#include "platform/winddi.h"

namespace engine {

struct PointD {
  double x;
  double y;
};

// Sub-pixel steps of the engine's geometry grid.
inline constexpr double kGridSteps = 256.0;
// v rounded to the geometry grid (for |v| < 2^40 the result is exact).
double OnGrid(double v);

struct Figure {
  std::vector<PointD> points;  // Bezier curves already flattened
  bool closed = false;
  bool resetStyle = false;  // the figure's first record carried PD_RESETSTYLE
};

// The figures of a path the engine made; false for any other object.
bool FiguresOfPath(PATHOBJ* ppo, std::vector<Figure>* figures);

// A copy of a path the engine made, moved by (dx, dy) pixels; null for any other object.
PATHOBJ* TranslatedPath(PATHOBJ* ppo, LONG dx, LONG dy);

// The matrix of a transform the engine made (m11, m12, m21, m22); identity for none.
void MatrixOfXform(XFORMOBJ* pxo, double m[4]);

struct Span {
  LONG y;
  LONG x0;
  LONG x1;
};

// The pixels whose centres lie inside the polygons (each one closed) by the even-odd or the
// non-zero winding rule, as row spans in rows [top, bottom). Crossings are computed exactly
// on the geometry grid.
std::vector<Span> ScanPolygons(const std::vector<std::vector<PointD>>& polygons, bool winding,
                               LONG top, LONG bottom);

// The pixels whose centres lie inside the circle (on its left edge counts as inside, on its
// right edge as outside, as for polygons), in rows [top, bottom).
std::vector<Span> ScanCircle(const PointD& centre, double radius, LONG top, LONG bottom);

// The union of spans: each row's spans merged, rows in order.
std::vector<Span> MergeSpans(std::vector<Span> spans);

}  // namespace engine
