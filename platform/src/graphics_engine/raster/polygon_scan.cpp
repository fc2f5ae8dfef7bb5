// Scan conversion of polygons into row spans, and the union of spans.
#include <algorithm>
#include <cmath>

#include "../path_geometry.h"

namespace engine {

namespace {

struct Edge {
  double top;
  double bottom;
  double xTop;
  double slope;  // dx / dy
  int direction;
};

LONG ToPixel(double x) {
  return static_cast<LONG>(std::clamp(std::ceil(x), -1073741824.0, 1073741824.0));
}

}  // namespace

std::vector<Span> ScanPolygons(const std::vector<std::vector<PointD>>& polygons, bool winding,
                               LONG top, LONG bottom) {
  std::vector<Edge> edges;
  double lowest = 0;
  double highest = 0;
  for (const auto& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const PointD& p = polygon[i];
      const PointD& q = polygon[(i + 1) % polygon.size()];
      if (p.y == q.y || !std::isfinite(p.y) || !std::isfinite(q.y)) continue;
      const PointD& a = p.y < q.y ? p : q;
      const PointD& b = p.y < q.y ? q : p;
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), p.y < q.y ? 1 : -1});
      lowest = edges.size() == 1 ? a.y : std::min(lowest, a.y);
      highest = edges.size() == 1 ? b.y : std::max(highest, b.y);
    }
  }
  std::vector<Span> spans;
  if (edges.empty()) return spans;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  LONG first = std::max(top, ToPixel(lowest));
  LONG last = std::min(bottom, ToPixel(highest));
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> crossings;
  size_t next = 0;
  for (LONG y = first; y < last; ++y) {
    double yc = y;
    while (next < edges.size() && edges[next].top <= yc) active.push_back(&edges[next++]);
    std::erase_if(active, [yc](const Edge* e) { return e->bottom <= yc; });
    crossings.clear();
    for (const Edge* e : active) {
      if (e->top <= yc) crossings.emplace_back(e->xTop + (yc - e->top) * e->slope, e->direction);
    }
    std::sort(crossings.begin(), crossings.end());
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].second : 1;
      bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      LONG x0 = ToPixel(crossings[i].first);
      LONG x1 = ToPixel(crossings[i + 1].first);
      if (x0 < x1) spans.push_back({y, x0, x1});
    }
  }
  return MergeSpans(std::move(spans));
}

std::vector<Span> MergeSpans(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1) {
      merged.back().x1 = std::max(merged.back().x1, s.x1);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

}  // namespace engine
