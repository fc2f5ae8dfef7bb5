/*
 * Supplies the clip rectangles of a drawing call. BeginCliping has to run first, because in mode 0
 * it starts the enumeration that EnumClipingRegion then reads batch by batch.
 */
#include "clip_walk.h"

namespace {

// The enumeration order that goes with each traversal direction.
constexpr ULONG kEnumerationOrder[4] = {CD_RIGHTDOWN, CD_RIGHTUP, CD_LEFTDOWN, CD_LEFTUP};

}  // namespace

ULONG BeginCliping(CLIPOBJ* pco, ULONG mode, ULONG direction) {
  if (pco == nullptr) return 0;
  switch (pco->iDComplexity) {
    case DC_RECT: return 1;
    case DC_COMPLEX:
      if (mode == 0) {
        // The mask keeps the index inside the table: direction 5 would select entry 1, CD_RIGHTUP.
        CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, kEnumerationOrder[direction & 3], kClipBatch);
        return 1;
      }
      return mode == 2 ? 0 : 1;
    default: return 0;
  }
}

ULONG EnumClipingRegion(CLIPOBJ* pco, ULONG mode, ClipRegionBatch* out) {
  out->c = 0;
  if (pco == nullptr) return 0;
  if (pco->iDComplexity == DC_RECT) {
    out->c = 1;
    out->arcl[0] = pco->rclBounds;
    return 1;
  }
  if (pco->iDComplexity == DC_COMPLEX && mode == 0) {
    BOOL more = CLIPOBJ_bEnum(pco, sizeof *out, reinterpret_cast<ULONG*>(out));
    // Keeps a caller's loop over the count within arcl.
    if (out->c > kClipBatch) out->c = kClipBatch;
    return more ? 2 : 1;
  }
  return 0;
}
