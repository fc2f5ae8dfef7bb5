// The walk over a drawing call's clip region, shared by every drawing routine of the engine:
// one rectangle for a rectangle clip, batches of rectangles for a complex one.
#pragma once

#include "platform/winddi.h"

inline constexpr ULONG kClipBatch = 50;

// What CLIPOBJ_bEnum fills for one batch: a count and up to fifty rectangles.
struct ClipRegionBatch {
  ULONG c;
  RECTL arcl[kClipBatch];
};
static_assert(sizeof(ClipRegionBatch) == 804);

// 1 when the rectangles come from EnumClipingRegion, 0 when the destination rectangle alone
// is used (no clip, a trivial clip, or a complex clip in mode 2). Mode 0 starts the
// enumeration of a complex clip in the order of the traversal direction (0..3).
ULONG BeginCliping(CLIPOBJ* pco, ULONG mode, ULONG direction);

// The next batch: 2 when more follow, 1 for the last batch, 0 for no rectangles.
ULONG EnumClipingRegion(CLIPOBJ* pco, ULONG mode, ClipRegionBatch* out);
