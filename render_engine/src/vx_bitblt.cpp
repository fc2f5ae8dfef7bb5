/*
 * Runs a block transfer by describing the four surfaces as DibInfos, choosing a routine, a
 * converter and kernels for the ROP4, and calling the routine for each clip rectangle. The choices
 * are gathered in one BltInfo before the clip walk, and CorrectFillRectangle then fits it and the
 * DibInfos to each rectangle in turn. A result of 1 includes calls with nothing to draw; 0 means
 * that no converter was found.
 */
#include "bit_blt.h"
#include "bitblt_fast_paths.h"
#include "brushes.h"
#include "clip_walk.h"
#include "converters.h"
#include "raster_ops.h"
#include "raster_paths.h"

ULONG VXBitBlt(RenderContext* context, const SurfaceStruct* destination,
               const SurfaceStruct* source, const SurfaceStruct* brush, const SurfaceStruct* mask,
               ULONG rop4, BYTE direction) {
  // 0xAA is the raster operation that keeps the destination, here for both foreground and
  // background.
  if ((rop4 & 0xFFFF) == 0xAAAA) return 1;
  DibInfo d;
  DibInfo s;
  DibInfo p;
  DibInfo m;
  InitDibInfo(destination, direction, &d);
  InitDibInfo(source, direction, &s);
  InitDibInfo(brush, direction, &p);

  BltInfo info{};
  info.Direction = direction;
  SurfaceStruct brushMask;
  if ((rop4 & 0xFF) != ((rop4 >> 8) & 0xFF) && mask == nullptr) {
    const SurfaceStruct* own = QueryMaskBitmap(brush);
    if (own != nullptr) {
      brushMask = *own;
      // The mask takes over the brush's rectangle so that its bits line up with the pattern's
      // pixels. It is changed in a local copy, which leaves the brush's own mask as it was.
      brushMask.rect = brush->rect;
      mask = &brushMask;
      info.ImplicitMask = 1;
    }
  }
  InitDibInfo(mask, direction, &m);

  BitBltRoutine routine = QueryBitBltFunction(&d, &s, &p, &m, rop4);
  if (routine == nullptr) return 1;
  if ((QueryROP4(rop4) & ROP4_NEEDS_SOURCE) != 0) {
    info.Converter = QueryConvertFunction(destination, source, 1);
    info.Translation = source->format->xlate;
    if (info.Converter == nullptr) return 0;
  }
  QueryRop3Function(rop4, d.Color, &info);
  RowPlan plan;
  if (FastRasterPathsEnabled()) {
    BitBltRoutine fast = QueryFastBitBltFunction(&info, &d, &s, &p, &m, rop4, &plan);
    if (fast != nullptr) {
      routine = fast;
      info.Rows = &plan;
    }
  }

  CLIPOBJ* clip = destination->clip;
  if (BeginCliping(clip, 0, direction) == 0) {
    if (CorrectFillRectangle(&info, &d, &s, &p, &m, &destination->rect) != 0) {
      routine(&info, &d, &s, &p, &m);
    }
  } else {
    ClipRegionBatch batch;
    ULONG more = 0;
    do {
      more = EnumClipingRegion(clip, 0, &batch);
      for (ULONG i = 0; i < batch.c; ++i) {
        if (CorrectFillRectangle(&info, &d, &s, &p, &m, &batch.arcl[i]) != 0) {
          routine(&info, &d, &s, &p, &m);
        }
      }
    } while (more == 2);
  }
  context->lastError = 0;
  return 1;
}
