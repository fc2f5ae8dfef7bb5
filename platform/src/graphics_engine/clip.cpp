// Clip objects: trivial, one rectangle, or a region of rectangles enumerated in batches and
// in any of the four directions (so that a copy within one surface can walk the region in
// the order that never overwrites pixels it has still to read).
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "clip_region.h"
#include "platform/graphics_objects.h"

namespace {

// The caller holds the address of co, which is also the map key, so an instance must stay at one
// heap address for life. enumeration is a snapshot taken by CLIPOBJ_cEnumStart, and next is the
// index of the first rectangle not yet delivered.
struct EngineClip {
  CLIPOBJ co{};
  bool hasRegion = false;
  std::vector<RECTL> region;
  std::vector<RECTL> enumeration;
  size_t next = 0;
};

// Guards the map, the clips in it and g_nextUniq.
std::mutex g_mutex;
std::unordered_map<const CLIPOBJ*, std::unique_ptr<EngineClip>> g_clips;
ULONG g_nextUniq = 1;

// The caller must hold g_mutex, and the pointer is good only while it does. Clip objects not
// created here give null.
EngineClip* FindLocked(const CLIPOBJ* pco) {
  auto it = g_clips.find(pco);
  return it != g_clips.end() ? it->second.get() : nullptr;
}

// The rectangles of a clip object in the given order, cut to cut when given.
std::vector<RECTL> RectanglesOf(const EngineClip* clip, const CLIPOBJ& co, ULONG direction,
                                const RECTL* cut) {
  // Without a stored region the bounds stand in as the single rectangle. Empty parts are dropped,
  // so the result may be empty.
  std::vector<RECTL> out;
  if (co.iDComplexity == DC_COMPLEX && clip != nullptr && clip->hasRegion) {
    for (const RECTL& r : engine::OrderRegion(clip->region, direction)) {
      RECTL part = cut != nullptr ? engine::Intersect(r, *cut) : r;
      if (!engine::IsEmpty(part)) out.push_back(part);
    }
  } else {
    RECTL part = cut != nullptr ? engine::Intersect(co.rclBounds, *cut) : co.rclBounds;
    if (!engine::IsEmpty(part)) out.push_back(part);
  }
  return out;
}

// Compares the rectangles of a from aFrom to its end with b by left and right only; top and bottom
// are ignored.
bool SameExtents(const std::vector<RECTL>& a, size_t aFrom, const std::vector<RECTL>& b) {
  if (a.size() - aFrom != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (a[aFrom + i].left != b[i].left || a[aFrom + i].right != b[i].right) return false;
  }
  return true;
}

}  // namespace

namespace engine {

// Cuts the plane into horizontal bands at every top and bottom edge and merges the spans inside
// each band. For (0,0,10,10) and (5,5,15,15) the edges are 0, 5, 10, 15, giving the rows 0..10,
// 0..15 and 5..15.
std::vector<RECTL> BuildRegion(const RECTL* rects, size_t count) {
  std::vector<RECTL> input;
  std::vector<LONG> edges;
  for (size_t i = 0; i < count; ++i) {
    if (IsEmpty(rects[i])) continue;
    input.push_back(rects[i]);
    edges.push_back(rects[i].top);
    edges.push_back(rects[i].bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::sort(input.begin(), input.end(),
            [](const RECTL& a, const RECTL& b) { return a.top < b.top; });

  std::vector<RECTL> region;
  size_t lastRow = 0;  // first rectangle of the previous row in region
  std::vector<const RECTL*> active;
  size_t nextInput = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    LONG top = edges[e];
    LONG bottom = edges[e + 1];
    // Bottom edges are exclusive, so a rectangle ending at this band's top no longer covers it.
    // The pointers in active stay valid because input does not grow any more.
    std::erase_if(active, [top](const RECTL* r) { return r->bottom <= top; });
    while (nextInput < input.size() && input[nextInput].top <= top) {
      active.push_back(&input[nextInput++]);
    }
    std::vector<std::pair<LONG, LONG>> spans;
    for (const RECTL* r : active) spans.emplace_back(r->left, r->right);
    std::sort(spans.begin(), spans.end());
    std::vector<RECTL> row;
    for (const auto& [left, right] : spans) {
      // The comparison includes equality, so spans that merely touch, such as 0..10 and 10..20,
      // become one.
      if (!row.empty() && left <= row.back().right) {
        row.back().right = std::max(row.back().right, right);
      } else {
        row.push_back({left, top, right, bottom});
      }
    }
    // A vertical gap between inputs yields no row. The next row then fails the touches test and
    // starts afresh.
    if (row.empty()) continue;
    bool touches = !region.empty() && region.back().bottom == top;
    if (touches && SameExtents(region, lastRow, row)) {
      // The previous row grows downwards and lastRow stays put, so a third matching band can
      // extend it again.
      for (size_t i = lastRow; i < region.size(); ++i) region[i].bottom = bottom;
    } else {
      lastRow = region.size();
      region.insert(region.end(), row.begin(), row.end());
    }
  }
  return region;
}

// Rows are recognised by a change of top, so the input must be in BuildRegion's order. Reversing
// the rows and reversing within a row are independent steps; other direction values leave the
// order right and down.
std::vector<RECTL> OrderRegion(const std::vector<RECTL>& region, ULONG direction) {
  bool up = direction == CD_RIGHTUP || direction == CD_LEFTUP;
  bool left = direction == CD_LEFTDOWN || direction == CD_LEFTUP;
  std::vector<std::vector<RECTL>> rows;
  for (const RECTL& r : region) {
    if (rows.empty() || rows.back().front().top != r.top) rows.emplace_back();
    rows.back().push_back(r);
  }
  if (up) std::reverse(rows.begin(), rows.end());
  std::vector<RECTL> out;
  out.reserve(region.size());
  for (auto& row : rows) {
    if (left) std::reverse(row.begin(), row.end());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// True with an empty out means that nothing of area is left to draw, which differs from false,
// where the clip cannot be resolved.
bool ClipRectanglesFor(CLIPOBJ* pco, const RECTL& area, ULONG direction, std::vector<RECTL>* out) {
  out->clear();
  if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) {
    if (!IsEmpty(area)) out->push_back(area);
    return true;
  }
  std::lock_guard lock(g_mutex);
  const EngineClip* clip = FindLocked(pco);
  if (pco->iDComplexity == DC_COMPLEX && (clip == nullptr || !clip->hasRegion)) return false;
  RECTL cut = Intersect(area, pco->rclBounds);
  *out = RectanglesOf(clip, *pco, direction, &cut);
  return true;
}

}  // namespace engine

CLIPOBJ* EngCreateClip() {
  auto clip = std::make_unique<EngineClip>();
  CLIPOBJ* pco = &clip->co;
  std::lock_guard lock(g_mutex);
  clip->co.iUniq = g_nextUniq++;
  clip->co.iMode = TC_RECTANGLES;
  g_clips[pco] = std::move(clip);
  return pco;
}

void EngDeleteClip(CLIPOBJ* pco) {
  // Declared before the lock, so the object is freed after the mutex has been released.
  std::unique_ptr<EngineClip> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_clips.find(pco);
  if (it == g_clips.end()) return;
  doomed = std::move(it->second);
  g_clips.erase(it);
}

// Starts an enumeration over a snapshot and rewinds the cursor. The result is the rectangle count,
// or 0xFFFFFFFF when it exceeds cLimit; the snapshot is complete even then and CLIPOBJ_bEnum can
// walk it.
ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection, ULONG cLimit) {
  std::lock_guard lock(g_mutex);
  EngineClip* clip = FindLocked(pco);
  if (clip == nullptr) return 0;
  clip->next = 0;
  clip->enumeration.clear();
  if (iType != CT_RECTANGLES) return 0;
  clip->enumeration =
      RectanglesOf(clip, clip->co, iDirection, bAll ? nullptr : &clip->co.rclBounds);
  ULONG count = static_cast<ULONG>(clip->enumeration.size());
  return count <= cLimit ? count : 0xFFFFFFFFu;
}

// TRUE means more rectangles remain, so the final batch arrives together with FALSE and the caller
// must use c before stopping. With five rectangles and a 36-byte buffer, room is 2 and the batches
// are 2, 2 and 1.
BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  if (pul == nullptr || cj < sizeof(ULONG)) return FALSE;
  std::lock_guard lock(g_mutex);
  EngineClip* clip = FindLocked(pco);
  auto* out = reinterpret_cast<ENUMRECTS*>(pul);
  if (clip == nullptr) {
    out->c = 0;
    return FALSE;
  }
  size_t room = (cj - sizeof(ULONG)) / sizeof(RECTL);
  size_t left = clip->enumeration.size() - clip->next;
  size_t n = std::min(room, left);
  out->c = static_cast<ULONG>(n);
  std::copy_n(clip->enumeration.begin() + static_cast<ptrdiff_t>(clip->next), n, out->arcl);
  clip->next += n;
  return clip->next < clip->enumeration.size() ? TRUE : FALSE;
}

namespace platform {

BOOL SetClipRegion(CLIPOBJ* pco, const RECTL* rects, ULONG count) {
  if (count != 0 && rects == nullptr) return FALSE;
  // Built before the lock is taken, so the sorting does not hold up other clips.
  std::vector<RECTL> region = engine::BuildRegion(rects, count);
  std::lock_guard lock(g_mutex);
  EngineClip* clip = FindLocked(pco);
  if (clip == nullptr) return FALSE;
  RECTL bounds{0, 0, 0, 0};
  for (size_t i = 0; i < region.size(); ++i) {
    const RECTL& r = region[i];
    bounds = i == 0 ? r
                    : RECTL{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                            std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
  }
  clip->co.rclBounds = bounds;
  // A region of one rectangle is fully described by its bounds. An empty region also becomes
  // DC_RECT, with zero bounds that leave nothing to draw.
  clip->co.iDComplexity = region.size() > 1 ? DC_COMPLEX : DC_RECT;
  clip->co.iFComplexity = region.size() > 1 ? FC_COMPLEX : FC_RECT;
  clip->hasRegion = region.size() > 1;
  clip->region = std::move(region);
  // A running enumeration belongs to the old region, so it ends here and must be started again.
  clip->enumeration.clear();
  clip->next = 0;
  return TRUE;
}

}  // namespace platform
