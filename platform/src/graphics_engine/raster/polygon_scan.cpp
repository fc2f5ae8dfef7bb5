// Scan conversion of polygons and circles into row spans, and the union of spans. Polygon
// points are taken on the geometry grid as integers, and each crossing of an edge with a
// row of pixel centres is rounded up to the next pixel exactly (a 128-bit quotient), so no
// floating-point error decides whether a pixel on an edge is in or out.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../path_geometry.h"

namespace engine {

namespace {

using Wide = __int128;

constexpr int64_t kGrid = static_cast<int64_t>(kGridSteps);
// Coordinates beyond 2^32 pixels are held there: no surface reaches that far.
constexpr double kFarthest = 4294967296.0 * kGridSteps;

int64_t GridUnits(double v) {
  return static_cast<int64_t>(std::llround(std::clamp(v * kGridSteps, -kFarthest, kFarthest)));
}

// The smallest integer not below a / b, for b > 0.
int64_t CeilDiv(Wide a, Wide b) {
  Wide q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return static_cast<int64_t>(q);
}

LONG ClampToLong(int64_t v) {
  return static_cast<LONG>(std::clamp<int64_t>(v, -1073741824, 1073741824));
}

struct Edge {
  int64_t xTop;  // grid units, at the upper end
  int64_t yTop;
  int64_t xBottom;
  int64_t yBottom;  // > yTop
  int direction;

  // The first pixel column at or right of the edge on the row of pixel centres y.
  LONG ColumnAt(LONG y) const {
    const Wide rowUnits = Wide{y} * kGrid;
    const Wide height = yBottom - yTop;
    const Wide numerator = Wide{xTop} * height + (rowUnits - yTop) * (xBottom - xTop);
    return ClampToLong(CeilDiv(numerator, height * kGrid));
  }
};

}  // namespace

std::vector<Span> ScanPolygons(const std::vector<std::vector<PointD>>& polygons, bool winding,
                               LONG top, LONG bottom) {
  std::vector<Edge> edges;
  for (const auto& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const PointD& p = polygon[i];
      const PointD& q = polygon[(i + 1) % polygon.size()];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) ||
          !std::isfinite(q.y)) {
        continue;
      }
      const int64_t py = GridUnits(p.y);
      const int64_t qy = GridUnits(q.y);
      if (py == qy) continue;
      const int64_t px = GridUnits(p.x);
      const int64_t qx = GridUnits(q.x);
      if (py < qy) {
        edges.push_back({px, py, qx, qy, 1});
      } else {
        edges.push_back({qx, qy, px, py, -1});
      }
    }
  }
  std::vector<Span> spans;
  if (edges.empty()) return spans;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  int64_t lowest = edges.front().yTop;
  int64_t highest = lowest;
  for (const Edge& e : edges) highest = std::max(highest, e.yBottom);
  // Rows y whose centre y * grid lies in [lowest, highest).
  const LONG first = std::max<LONG>(top, ClampToLong(CeilDiv(lowest, kGrid)));
  const LONG last = std::min<LONG>(bottom, ClampToLong(CeilDiv(highest, kGrid)));
  std::vector<const Edge*> active;
  std::vector<std::pair<LONG, int>> crossings;
  size_t next = 0;
  for (LONG y = first; y < last; ++y) {
    const int64_t row = int64_t{y} * kGrid;
    while (next < edges.size() && edges[next].yTop <= row) active.push_back(&edges[next++]);
    std::erase_if(active, [row](const Edge* e) { return e->yBottom <= row; });
    crossings.clear();
    for (const Edge* e : active) crossings.emplace_back(e->ColumnAt(y), e->direction);
    // Crossings that round to the same column bound only empty spans, so their order among
    // themselves does not matter.
    std::sort(crossings.begin(), crossings.end());
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].second : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (inside && crossings[i].first < crossings[i + 1].first) {
        spans.push_back({y, crossings[i].first, crossings[i + 1].first});
      }
    }
  }
  return MergeSpans(std::move(spans));
}

std::vector<Span> ScanCircle(const PointD& centre, double radius, LONG top, LONG bottom) {
  std::vector<Span> spans;
  if (!(radius > 0) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return spans;
  const LONG first = std::max<LONG>(
      top, ClampToLong(static_cast<int64_t>(std::floor(std::clamp(centre.y - radius, -2e9, 2e9)))));
  const LONG last = std::min<LONG>(
      bottom,
      ClampToLong(static_cast<int64_t>(std::ceil(std::clamp(centre.y + radius, -2e9, 2e9))) + 1));
  const double squared = radius * radius;
  for (LONG y = first; y < last; ++y) {
    const double dy = y - centre.y;
    if (dy * dy >= squared) continue;
    const double half = std::sqrt(squared - dy * dy);
    const LONG x0 = ClampToLong(static_cast<int64_t>(std::ceil(centre.x - half)));
    const LONG x1 = ClampToLong(static_cast<int64_t>(std::ceil(centre.x + half)));
    if (x0 < x1) spans.push_back({y, x0, x1});
  }
  return spans;
}

std::vector<Span> MergeSpans(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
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
