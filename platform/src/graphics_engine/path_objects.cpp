// Path objects and their transforms: records of points (lines or cubic Bezier control
// points, in 28.4 fixed point) enumerated one record at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "path_geometry.h"
#include "platform/graphics_objects.h"

namespace {

// Keeps its own copy of the points, so a record stays valid after the caller's PATHDATA array is
// gone.
struct PathRecord {
  FLONG flags;
  std::vector<POINTFIX> points;
};

// The address of po is what callers hold and the key in g_paths, so an EnginePath must stay at one
// heap address for its whole life. A path has a single cursor, next, shared by whoever enumerates
// it.
struct EnginePath {
  PATHOBJ po{};
  std::vector<PathRecord> records;
  size_t next = 0;
};

struct EngineXform {
  XFORMOBJ xo{};
  double m[4];
};

// Guards both maps and the objects they own, including the cursor of a path. It is not recursive:
// a function that holds it must not call another that locks it.
std::mutex g_mutex;
std::unordered_map<const PATHOBJ*, std::unique_ptr<EnginePath>> g_paths;
std::unordered_map<const XFORMOBJ*, std::unique_ptr<EngineXform>> g_xforms;

// Four fraction bits make 16 units to the pixel: 40 becomes 2.5.
engine::PointD ToPixels(const POINTFIX& p) { return {p.x / 16.0, p.y / 16.0}; }

double Length(double x, double y) { return std::hypot(x, y); }

// A cubic curve in chords that stay within 1/8 pixel of it: n chords of a curve whose
// control polygon bends by at most m (the larger second difference) stray by at most
// 3m / (4 n^2). Each point is p0 plus its offset from p0 on the geometry grid, so the chords
// move with the curve's points (p1 .. p3 by value: out may be the vector that holds p0).
void FlattenBezier(engine::PointD p0, engine::PointD p1, engine::PointD p2, engine::PointD p3,
                   std::vector<engine::PointD>* out) {
  const double bend = std::max(Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                               Length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
  // Solving 3m / (4 n^2) <= 1/8 for n gives n >= sqrt(6m): a bend of 6 pixels needs sqrt(36) = 6
  // chords, a straight, evenly spaced polygon bends by 0 and gets one.
  const double wanted = std::ceil(std::sqrt(6 * bend));
  // The range check comes before the cast because converting a non-finite or oversized double to
  // int is undefined. The cap bounds the points one curve can add.
  const int steps = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.0, 8192.0)) : 1;
  const engine::PointD d1{p1.x - p0.x, p1.y - p0.y};
  const engine::PointD d2{p2.x - p0.x, p2.y - p0.y};
  const engine::PointD d3{p3.x - p0.x, p3.y - p0.y};
  for (int i = 1; i < steps; ++i) {
    double t = static_cast<double>(i) / steps;
    double u = 1.0 - t;
    double b = 3 * u * u * t;
    double c = 3 * u * t * t;
    double d = t * t * t;
    out->push_back({p0.x + engine::OnGrid(b * d1.x + c * d2.x + d * d3.x),
                    p0.y + engine::OnGrid(b * d1.y + c * d2.y + d * d3.y)});
  }
  // The end point is added as given, not computed, so the next curve starts exactly on it. The
  // start point is not added, since out already ends with it.
  out->push_back(p3);
}

// Works in 64 bits and clamps, so a far move pins the coordinate at the range's end instead of
// wrapping. Example: 24 (1.5 pixels) moved by 2 pixels is 24 + 32 = 56 (3.5 pixels).
FIX Moved(FIX v, LONG pixels) {
  int64_t moved = int64_t{v} + int64_t{pixels} * 16;
  return static_cast<FIX>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace engine {

double OnGrid(double v) { return std::round(std::clamp(v, -1e12, 1e12) * kGridSteps) / kGridSteps; }

// Rebuilds figures from the records: a record either opens a figure or continues the last one, and
// curves are flattened on the way. An unknown path gives false and leaves *figures untouched.
bool FiguresOfPath(PATHOBJ* ppo, std::vector<Figure>* figures) {
  std::lock_guard lock(g_mutex);
  auto it = g_paths.find(ppo);
  if (it == g_paths.end()) return false;
  figures->clear();
  for (const PathRecord& r : it->second->records) {
    size_t i = 0;
    // A first record without PD_BEGINSUBPATH still opens a figure, so figures->back() below has
    // something to refer to.
    if ((r.flags & PD_BEGINSUBPATH) != 0 || figures->empty()) {
      figures->emplace_back();
      figures->back().resetStyle = (r.flags & PD_RESETSTYLE) != 0;
      if (r.points.empty()) continue;
      figures->back().points.push_back(ToPixels(r.points[0]));
      i = 1;
    }
    Figure& f = figures->back();
    if ((r.flags & PD_BEZIERS) != 0) {
      // A curve takes three new points and starts at the figure's last one. A figure with no point
      // yet has no start, so its curves are skipped, as are one or two points left over at the
      // end.
      for (; i + 3 <= r.points.size() && !f.points.empty(); i += 3) {
        FlattenBezier(f.points.back(), ToPixels(r.points[i]), ToPixels(r.points[i + 1]),
                      ToPixels(r.points[i + 2]), &f.points);
      }
    } else {
      for (; i < r.points.size(); ++i) f.points.push_back(ToPixels(r.points[i]));
    }
    if ((r.flags & PD_CLOSEFIGURE) != 0) f.closed = true;
  }
  return true;
}

PATHOBJ* TranslatedPath(PATHOBJ* ppo, LONG dx, LONG dy) {
  std::vector<PathRecord> records;
  {
    // The records are copied and the lock released before CreatePathObject, which locks the same
    // mutex and would otherwise deadlock.
    std::lock_guard lock(g_mutex);
    auto it = g_paths.find(ppo);
    if (it == g_paths.end()) return nullptr;
    records = it->second->records;
  }
  std::vector<PATHDATA> moved;
  for (PathRecord& r : records) {
    for (POINTFIX& p : r.points) p = {Moved(p.x, dx), Moved(p.y, dy)};
    moved.push_back({r.flags, static_cast<ULONG>(r.points.size()), r.points.data()});
  }
  return platform::CreatePathObject(moved.data(), static_cast<ULONG>(moved.size()));
}

void MatrixOfXform(XFORMOBJ* pxo, double m[4]) {
  m[0] = 1;
  m[1] = 0;
  m[2] = 0;
  m[3] = 1;
  // The identity set above stays in place when pxo is null or not registered, so callers need no
  // separate case.
  std::lock_guard lock(g_mutex);
  auto it = g_xforms.find(pxo);
  if (it != g_xforms.end()) std::copy_n(it->second->m, 4, m);
}

}  // namespace engine

void PATHOBJ_vEnumStart(PATHOBJ* ppo) {
  std::lock_guard lock(g_mutex);
  auto it = g_paths.find(ppo);
  if (it != g_paths.end()) it->second->next = 0;
}

BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
  if (ppd == nullptr) return FALSE;
  *ppd = PATHDATA{};
  std::lock_guard lock(g_mutex);
  auto it = g_paths.find(ppo);
  if (it == g_paths.end()) return FALSE;
  EnginePath& p = *it->second;
  // Past the last record the result is FALSE with the zeroed *ppd, which tells it from the last
  // record, also returned with FALSE.
  if (p.next >= p.records.size()) return FALSE;
  PathRecord& r = p.records[p.next++];
  ppd->flags = r.flags;
  ppd->count = static_cast<ULONG>(r.points.size());
  // Points into the path's own storage, so it is valid only until the path is deleted.
  ppd->pptfx = r.points.data();
  // TRUE means more records follow. With two records the calls return TRUE, then FALSE with the
  // second record filled in, so a caller must use the data before testing the result.
  return p.next < p.records.size() ? TRUE : FALSE;
}

namespace platform {

PATHOBJ* CreatePathObject(const PATHDATA* records, ULONG count) {
  if (count != 0 && records == nullptr) return nullptr;
  auto path = std::make_unique<EnginePath>();
  for (ULONG i = 0; i < count; ++i) {
    const PATHDATA& r = records[i];
    if (r.count != 0 && r.pptfx == nullptr) return nullptr;
    path->records.push_back({r.flags, std::vector<POINTFIX>(r.pptfx, r.pptfx + r.count)});
    if ((r.flags & PD_BEZIERS) != 0) path->po.fl |= PO_BEZIERS;
    if ((r.flags & PD_BEGINSUBPATH) != 0) ++path->po.cCurves;
  }
  // Taken before the move empties path. The EnginePath itself stays where it is, so the pointer
  // remains good until DeletePathObject.
  PATHOBJ* ppo = &path->po;
  std::lock_guard lock(g_mutex);
  g_paths[ppo] = std::move(path);
  return ppo;
}

void DeletePathObject(PATHOBJ* ppo) {
  // Declared before the lock, so it is destroyed after it: the path's memory is freed with the
  // mutex already released.
  std::unique_ptr<EnginePath> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_paths.find(ppo);
  if (it == g_paths.end()) return;
  doomed = std::move(it->second);
  g_paths.erase(it);
}

PATHOBJ* CreateMovedPath(PATHOBJ* ppo, LONG dx, LONG dy) {
  return engine::TranslatedPath(ppo, dx, dy);
}

XFORMOBJ* CreateXformObj(FLOATL m11, FLOATL m12, FLOATL m21, FLOATL m22) {
  auto x = std::make_unique<EngineXform>();
  x->m[0] = m11;
  x->m[1] = m12;
  x->m[2] = m21;
  x->m[3] = m22;
  XFORMOBJ* pxo = &x->xo;
  std::lock_guard lock(g_mutex);
  g_xforms[pxo] = std::move(x);
  return pxo;
}

void DeleteXformObj(XFORMOBJ* pxo) {
  std::unique_ptr<EngineXform> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_xforms.find(pxo);
  if (it == g_xforms.end()) return;
  doomed = std::move(it->second);
  g_xforms.erase(it);
}

}  // namespace platform
