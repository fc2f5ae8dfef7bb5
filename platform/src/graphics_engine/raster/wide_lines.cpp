/*
 * Turns a polyline into convex polygons and circles that together cover the widened line, and cuts
 * a figure into dashes. WidenPolyline first drops repeated points so that every segment has a
 * direction, then emits the segment rectangles, the joins and any round caps; square caps only
 * lengthen the end segments. DashesOf moves the caller's style along as it walks, so the order in
 * which figures are passed decides where their dashes fall.
 */
#include "wide_lines.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Direction {
  double ux;
  double uy;
};

// The points must differ, or this divides by zero; WidenPolyline ensures that by dropping repeats.
Direction UnitOf(const PointD& a, const PointD& b) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

// p moved by (dx, dy) on the geometry grid.
PointD Offset(const PointD& p, double dx, double dy) {
  return {p.x + OnGrid(dx), p.y + OnGrid(dy)};
}

void AddJoin(const PointD& v, const Direction& in, const Direction& out, double half,
             const LINEATTRS& la, StrokeShapes* shapes) {
  if (la.iJoin == JOIN_ROUND) {
    shapes->circles.push_back({v, half});
    return;
  }
  const double cross = in.ux * out.uy - in.uy * out.ux;
  // Going straight on or doubling back exactly leaves no outer wedge to fill.
  if (cross == 0) return;
  // The outer side is the one the line turns away from.
  const double side = cross > 0 ? -1 : 1;
  const PointD a = Offset(v, -side * in.uy * half, side * in.ux * half);
  const PointD b = Offset(v, -side * out.uy * half, side * out.ux * half);
  // This bevel stays even when the miter is refused below. For in (1, 0), out (0, 1) and half 2, a
  // is v + (0, -2) and b is v + (2, 0).
  shapes->polygons.push_back({v, a, b});
  if (la.iJoin != JOIN_MITER) return;
  const double cosine = std::clamp(in.ux * out.ux + in.uy * out.uy, -1.0, 1.0);
  // A right angle gives 1.41, so a limit of 1 leaves the bevel. The clamp keeps rounding from
  // putting a negative number under the root.
  const double miter = 1 / std::sqrt((1 + cosine) / 2);  // miter length over line width
  if (!(miter <= std::max<double>(la.eMiterLimit, 1.0))) return;
  // The tip lies on the bisector of the outer offsets, half the miter length from v.
  const double mx = -side * (in.uy + out.uy);
  const double my = side * (in.ux + out.ux);
  const double length = std::hypot(mx, my);
  if (length == 0) return;
  // In the right-angle example (mx, my) is (1, -1) and scale is 2, so the tip is v + (2, -2).
  const double scale = half * miter / length;
  shapes->polygons.push_back({a, Offset(v, mx * scale, my * scale), b, v});
}

}  // namespace

void WidenPolyline(const std::vector<PointD>& points, bool closed, double width,
                   const LINEATTRS& la, StrokeShapes* out) {
  std::vector<PointD> pts;
  for (const PointD& p : points) {
    if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  }
  if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
    pts.pop_back();
  }
  const double half = width / 2;
  if (pts.empty()) return;
  // A single point has no direction, so only a round cap can show it, as one dot.
  if (pts.size() == 1) {
    if (la.iEndCap == ENDCAP_ROUND) out->circles.push_back({pts[0], half});
    return;
  }
  // Two points closed would run over the same segment twice; they are drawn as an open line with
  // caps.
  closed = closed && pts.size() > 2;
  const size_t segments = closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    PointD a = pts[i];
    PointD b = pts[(i + 1) % pts.size()];
    const Direction u = UnitOf(a, b);
    if (!closed && la.iEndCap == ENDCAP_SQUARE) {
      if (i == 0) a = Offset(a, -u.ux * half, -u.uy * half);
      if (i + 1 == segments) b = Offset(b, u.ux * half, u.uy * half);
    }
    const double nx = OnGrid(-u.uy * half);
    const double ny = OnGrid(u.ux * half);
    out->polygons.push_back(
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
  }
  // An open line has no join at its end points; a closed one wraps round through the modulo.
  const size_t firstJoin = closed ? 0 : 1;
  const size_t endJoin = closed ? pts.size() : pts.size() - 1;
  for (size_t i = firstJoin; i < endJoin; ++i) {
    const PointD& prev = pts[(i + pts.size() - 1) % pts.size()];
    const PointD& next = pts[(i + 1) % pts.size()];
    AddJoin(pts[i], UnitOf(prev, pts[i]), UnitOf(pts[i], next), half, la, out);
  }
  if (!closed && la.iEndCap == ENDCAP_ROUND) {
    out->circles.push_back({pts.front(), half});
    out->circles.push_back({pts.back(), half});
  }
}

void DashesOf(const Figure& figure, LineStyle* style,
              std::vector<std::pair<std::vector<PointD>, bool>>* dashes) {
  dashes->clear();
  if (style->solid()) {
    dashes->emplace_back(figure.points, figure.closed);
    return;
  }
  std::vector<PointD> pts = figure.points;
  // Repeating the first point makes the closing segment part of the walk.
  if (figure.closed && pts.size() > 2) pts.push_back(pts.front());
  std::vector<PointD> current;
  if (!pts.empty() && style->On()) current.push_back(pts.front());
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const PointD& a = pts[i];
    const PointD& b = pts[i + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0) continue;
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    double at = 0;
    // Strictly greater, so an element ending exactly at b is left to the code after the loop. With
    // 4 on and 4 off, a segment of 10 is cut at 4 and 8.
    while (length - at > style->Left()) {
      at += style->Left();
      // Measured from a, not from the last cut, so grid rounding does not add up.
      const PointD cut = Offset(a, ux * at, uy * at);
      current.push_back(cut);
      // The cut ends the running dash if the style is on, otherwise it stays in current as the
      // start of the next one.
      if (style->On()) {
        dashes->emplace_back(std::move(current), false);
        current.clear();
      }
      style->Advance(style->Left());
    }
    // The rest of the segment lies in one element, which may end exactly at b.
    const bool drawn = style->On();
    if (drawn) current.push_back(b);
    style->Advance(length - at);
    // The style changed right at b: a drawn dash is complete, or a new one starts there.
    if (style->On() != drawn) {
      if (drawn) {
        dashes->emplace_back(std::move(current), false);
        current.clear();
      } else {
        current = {b};
      }
    }
  }
  // A lone point is a dash that would begin at the very end of the figure; it has no length and is
  // dropped.
  if (current.size() > 1) dashes->emplace_back(std::move(current), false);
}

}  // namespace engine
