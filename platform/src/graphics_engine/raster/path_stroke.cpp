// EngStrokePath and EngStrokeAndFillPath. A cosmetic line is one pixel wide, drawn from
// point to point (endpoints rounded to the nearest pixel) with each segment's last pixel
// left to the next one, so an open figure's last point is not drawn. A geometric line is the
// union of one rectangle a segment, the joins at its inner points and the caps at its ends.
// Styled lines are cut into dashes: cosmetic ones pixel by pixel by the device's style steps,
// geometric ones along their length, each dash with the line's end caps. The style goes on
// from figure to figure unless a figure starts with PD_RESETSTYLE.
#include <algorithm>
#include <cmath>

#include "../engine_internal.h"
#include "../path_geometry.h"
#include "device_punt.h"
#include "line_styles.h"
#include "path_drawing.h"
#include "wide_lines.h"

namespace engine {

namespace {

LONG Round(double v) { return static_cast<LONG>(std::floor(std::clamp(v, -1e9, 1e9) + 0.5)); }

// The pixels of a one-pixel line from (x1, y1) up to, not including, (x2, y2); a styled line
// keeps those its style draws.
void CosmeticSegment(LONG x1, LONG y1, LONG x2, LONG y2, LineStyle* style, const StyleSteps& steps,
                     std::vector<Span>* spans) {
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = std::llabs(int64_t{y2} - y1);
  const LONG sx = x2 >= x1 ? 1 : -1;
  const LONG sy = y2 >= y1 ? 1 : -1;
  const int64_t count = std::max(dx, dy);
  const double advance = (style->solid() || count == 0) ? 0 : dx >= dy ? steps.x : steps.y;
  int64_t error = 0;
  LONG x = x1;
  LONG y = y1;
  for (int64_t i = 0; i < count; ++i) {
    if (style->On()) spans->push_back({y, x, x + 1});
    style->Advance(advance);
    if (dx >= dy) {
      x += sx;
      error += 2 * dy;
      if (error > dx) {
        y += sy;
        error -= 2 * dx;
      }
    } else {
      y += sy;
      error += 2 * dx;
      if (error > dy) {
        x += sx;
        error -= 2 * dy;
      }
    }
  }
}

void CosmeticFigure(const Figure& f, LineStyle* style, const StyleSteps& steps,
                    std::vector<Span>* spans) {
  for (size_t i = 0; i + 1 < f.points.size(); ++i) {
    CosmeticSegment(Round(f.points[i].x), Round(f.points[i].y), Round(f.points[i + 1].x),
                    Round(f.points[i + 1].y), style, steps, spans);
  }
  if (f.closed && f.points.size() > 2) {
    CosmeticSegment(Round(f.points.back().x), Round(f.points.back().y), Round(f.points.front().x),
                    Round(f.points.front().y), style, steps, spans);
  }
}

void AppendShapeSpans(const StrokeShapes& shapes, LONG height, std::vector<Span>* all) {
  for (const auto& polygon : shapes.polygons) {
    std::vector<Span> part = ScanPolygons({polygon}, true, 0, height);
    all->insert(all->end(), part.begin(), part.end());
  }
  for (const Circle& c : shapes.circles) {
    std::vector<Span> part = ScanCircle(c.centre, c.radius, 0, height);
    all->insert(all->end(), part.begin(), part.end());
  }
}

}  // namespace

double GeometricWidth(XFORMOBJ* pxo, const LINEATTRS& la, double* scale) {
  double m[4];
  MatrixOfXform(pxo, m);
  *scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
  const double width = la.elWidth.e * *scale;
  return std::isfinite(width) ? std::max(1.0, width) : 1.0;
}

bool StrokeSpansOfPath(PATHOBJ* ppo, XFORMOBJ* pxo, const LINEATTRS* la, const StyleSteps& steps,
                       LONG height, std::vector<Span>* spans) {
  std::vector<Figure> figures;
  if (!FiguresOfPath(ppo, &figures)) return false;
  spans->clear();
  const LINEATTRS solid{};
  const LINEATTRS& attributes = la != nullptr ? *la : solid;
  if ((attributes.fl & LA_GEOMETRIC) == 0) {
    LineStyle style = LineStyle::Cosmetic(attributes, steps);
    for (const Figure& f : figures) {
      if (f.resetStyle) style.Reset();
      CosmeticFigure(f, &style, steps, spans);
    }
    std::erase_if(*spans, [height](const Span& s) { return s.y < 0 || s.y >= height; });
    *spans = MergeSpans(std::move(*spans));
    return true;
  }
  double scale = 1;
  const double width = GeometricWidth(pxo, attributes, &scale);
  LineStyle style = LineStyle::Geometric(attributes, scale);
  std::vector<Span> all;
  std::vector<std::pair<std::vector<PointD>, bool>> dashes;
  for (const Figure& f : figures) {
    if (f.resetStyle) style.Reset();
    DashesOf(f, &style, &dashes);
    StrokeShapes shapes;
    for (const auto& [points, closed] : dashes) {
      WidenPolyline(points, closed, width, attributes, &shapes);
    }
    AppendShapeSpans(shapes, height, &all);
  }
  *spans = MergeSpans(std::move(all));
  return true;
}

StyleSteps StyleStepsOf(const SURFOBJ* pso) {
  StyleSteps steps;
  StyleStepsOfDevice(pso != nullptr ? pso->hdev : nullptr, &steps.x, &steps.y, &steps.den);
  return steps;
}

}  // namespace engine

BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                   POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  if (engine::IsDeviceSurface(pso)) {
    return engine::PuntStrokePath(pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
  }
  engine::BitmapView target;
  std::vector<engine::Span> spans;
  if (!engine::BitmapOf(pso, &target) ||
      !engine::StrokeSpansOfPath(ppo, pxo, plineattrs, engine::StyleStepsOf(pso), target.height,
                                 &spans)) {
    return FALSE;
  }
  return engine::FillSpansWithBrush(pso, pco, pbo, pptlBrushOrg, mix, spans);
}

BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                          POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  if (engine::IsDeviceSurface(pso)) {
    return engine::PuntStrokeAndFillPath(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                                         pptlBrushOrg, mixFill, flOptions);
  }
  return EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions) &&
                 EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, mixFill)
             ? TRUE
             : FALSE;
}
