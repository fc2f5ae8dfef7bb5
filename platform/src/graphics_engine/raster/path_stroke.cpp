// EngStrokePath and EngStrokeAndFillPath. A cosmetic line is one pixel wide, drawn from
// point to point with each segment's last pixel left to the next one (an open figure's last
// point is not drawn). A geometric line is the union of one rectangle a segment, the joins
// at its inner points and the caps at its ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "../path_geometry.h"
#include "../engine_internal.h"
#include "path_drawing.h"

namespace engine {

namespace {

LONG Round(double v) { return static_cast<LONG>(std::floor(std::clamp(v, -1e9, 1e9) + 0.5)); }

void CosmeticSegment(LONG x1, LONG y1, LONG x2, LONG y2, std::vector<Span>* spans) {
  int64_t dx = std::llabs(int64_t{x2} - x1);
  int64_t dy = std::llabs(int64_t{y2} - y1);
  LONG sx = x2 >= x1 ? 1 : -1;
  LONG sy = y2 >= y1 ? 1 : -1;
  int64_t steps = std::max(dx, dy);
  int64_t error = 0;
  LONG x = x1;
  LONG y = y1;
  for (int64_t i = 0; i < steps; ++i) {
    spans->push_back({y, x, x + 1});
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

std::vector<PointD> Circle(const PointD& c, double radius) {
  int steps = std::clamp(static_cast<int>(radius * 2), 8, 256);
  std::vector<PointD> points;
  for (int i = 0; i < steps; ++i) {
    double a = 2 * std::numbers::pi * i / steps;
    points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return points;
}

struct Direction {
  double ux;
  double uy;
};

Direction UnitOf(const PointD& a, const PointD& b) {
  double length = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

void AddJoin(const PointD& v, const Direction& in, const Direction& out, double half,
             const LINEATTRS& la, std::vector<std::vector<PointD>>* polygons) {
  if (la.iJoin == JOIN_ROUND) {
    polygons->push_back(Circle(v, half));
    return;
  }
  double cross = in.ux * out.uy - in.uy * out.ux;
  if (cross == 0) return;
  // The outer side is the one the line turns away from.
  double side = cross > 0 ? -1 : 1;
  PointD a{v.x - side * in.uy * half, v.y + side * in.ux * half};
  PointD b{v.x - side * out.uy * half, v.y + side * out.ux * half};
  polygons->push_back({v, a, b});
  if (la.iJoin != JOIN_MITER) return;
  double cosine = std::clamp(in.ux * out.ux + in.uy * out.uy, -1.0, 1.0);
  double miter = 1 / std::sqrt((1 + cosine) / 2);  // miter length over line width
  if (!(miter <= std::max<double>(la.eMiterLimit, 1.0))) return;
  double mx = (a.x + b.x) / 2 - v.x;
  double my = (a.y + b.y) / 2 - v.y;
  double scale = half * miter / std::max(std::hypot(mx, my), 1e-9);
  polygons->push_back({a, {v.x + mx * scale, v.y + my * scale}, b, v});
}

void WideFigure(const Figure& f, double width, const LINEATTRS& la,
                std::vector<std::vector<PointD>>* polygons) {
  std::vector<PointD> pts;
  for (const PointD& p : f.points) {
    if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  }
  double half = width / 2;
  if (pts.size() == 1) {
    if (la.iEndCap == ENDCAP_ROUND) polygons->push_back(Circle(pts[0], half));
    return;
  }
  bool closed = f.closed && pts.size() > 2;
  size_t segments = closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    PointD a = pts[i];
    PointD b = pts[(i + 1) % pts.size()];
    Direction u = UnitOf(a, b);
    if (!closed && la.iEndCap == ENDCAP_SQUARE) {
      if (i == 0) a = {a.x - u.ux * half, a.y - u.uy * half};
      if (i + 1 == segments) b = {b.x + u.ux * half, b.y + u.uy * half};
    }
    double nx = -u.uy * half;
    double ny = u.ux * half;
    polygons->push_back({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny},
                         {a.x - nx, a.y - ny}});
  }
  for (size_t i = closed ? 0 : 1; i < (closed ? pts.size() : pts.size() - 1); ++i) {
    const PointD& prev = pts[(i + pts.size() - 1) % pts.size()];
    const PointD& next = pts[(i + 1) % pts.size()];
    AddJoin(pts[i], UnitOf(prev, pts[i]), UnitOf(pts[i], next), half, la, polygons);
  }
  if (!closed && la.iEndCap == ENDCAP_ROUND) {
    polygons->push_back(Circle(pts.front(), half));
    polygons->push_back(Circle(pts.back(), half));
  }
}

}  // namespace

bool StrokeSpansOfPath(PATHOBJ* ppo, XFORMOBJ* pxo, const LINEATTRS* la, LONG height,
                       std::vector<Span>* spans) {
  std::vector<Figure> figures;
  if (!FiguresOfPath(ppo, &figures)) return false;
  spans->clear();
  if (la == nullptr || (la->fl & LA_GEOMETRIC) == 0) {
    for (const Figure& f : figures) {
      for (size_t i = 0; i + 1 < f.points.size(); ++i) {
        CosmeticSegment(Round(f.points[i].x), Round(f.points[i].y), Round(f.points[i + 1].x),
                        Round(f.points[i + 1].y), spans);
      }
      if (f.closed && f.points.size() > 2) {
        CosmeticSegment(Round(f.points.back().x), Round(f.points.back().y),
                        Round(f.points.front().x), Round(f.points.front().y), spans);
      }
    }
    std::erase_if(*spans, [height](const Span& s) { return s.y < 0 || s.y >= height; });
    *spans = MergeSpans(std::move(*spans));
    return true;
  }
  double m[4];
  MatrixOfXform(pxo, m);
  double width = std::max(1.0, la->elWidth.e * std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2])));
  std::vector<Span> all;
  for (const Figure& f : figures) {
    std::vector<std::vector<PointD>> polygons;
    WideFigure(f, width, *la, &polygons);
    for (const auto& polygon : polygons) {
      std::vector<Span> part = ScanPolygons({polygon}, true, 0, height);
      all.insert(all.end(), part.begin(), part.end());
    }
  }
  *spans = MergeSpans(std::move(all));
  return true;
}

}  // namespace engine

BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                   POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  engine::BitmapView target;
  std::vector<engine::Span> spans;
  if (!engine::BitmapOf(pso, &target) ||
      !engine::StrokeSpansOfPath(ppo, pxo, plineattrs, target.height, &spans)) {
    return FALSE;
  }
  return engine::FillSpansWithBrush(pso, pco, pbo, pptlBrushOrg, mix, spans);
}

BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                          POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  return EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions) &&
                 EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, mixFill)
             ? TRUE
             : FALSE;
}
