// Paths as the engine's drawing code uses them: figures of points in pixel units, scan
// converted into row spans. Pixel (x, y) has its centre at the point (x, y): a figure from
// (0, 0) to (10, 10) covers pixels 0 to 9 on both axes.
#pragma once

#include <vector>

#include "platform/winddi.h"

namespace engine {

struct PointD {
  double x;
  double y;
};

struct Figure {
  std::vector<PointD> points;  // Bezier curves already flattened
  bool closed = false;
};

// The figures of a path the engine made; false for any other object.
bool FiguresOfPath(PATHOBJ* ppo, std::vector<Figure>* figures);

// The matrix of a transform the engine made (m11, m12, m21, m22); identity for none.
void MatrixOfXform(XFORMOBJ* pxo, double m[4]);

struct Span {
  LONG y;
  LONG x0;
  LONG x1;
};

// The pixels whose centres lie inside the polygons (each one closed) by the even-odd or the
// non-zero winding rule, as row spans in rows [top, bottom).
std::vector<Span> ScanPolygons(const std::vector<std::vector<PointD>>& polygons, bool winding,
                               LONG top, LONG bottom);

// The union of spans: each row's spans merged, rows in order.
std::vector<Span> MergeSpans(std::vector<Span> spans);

}  // namespace engine
