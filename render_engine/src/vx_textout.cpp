/*
 * Draws a string's layers once for each clip rectangle, or once for the destination rectangle when
 * there is no clipping. The solid or pattern form of each layer is picked once per call from its
 * brush, and the glyphs and extra rectangles share the foreground brush.
 */
#include "clip_walk.h"
#include "text_out.h"

namespace {

// A missing brush counts as solid because the solid layers return early on null.
bool IsSolid(const SurfaceStruct* brush) { return brush == nullptr || brush->kind == kKindCompact; }

struct Layers {
  TextLayer opaque;
  TextLayer glyph;
  TextLayer extra;
};

void DrawLayers(const Layers& layers, const SurfaceStruct* destination,
                const SurfaceStruct* foreground, const SurfaceStruct* opaque, const TextInfo* text,
                ULONG rop4, const RECTL* clip) {
  RECTL area;
  if (QueryRenderArea(destination, text, clip, &area) == 0) return;
  // The order matters: the layers overwrite pixels, so an opaque rectangle drawn later would cover
  // the glyphs.
  layers.opaque(destination, opaque, text, rop4, &area);
  layers.glyph(destination, foreground, text, rop4, &area);
  layers.extra(destination, foreground, text, rop4, &area);
}

}  // namespace

ULONG VXTextOut(RenderContext* context, const SurfaceStruct* destination,
                const SurfaceStruct* foreground, const SurfaceStruct* opaque, const TextInfo* text,
                ULONG rop4) {
  CLIPOBJ* clip = destination->clip;
  ULONG clipping = BeginCliping(clip, 0, 0);
  const Layers layers{IsSolid(opaque) ? DrawSolidOpaque : DrawPatternOpaque,
                      IsSolid(foreground) ? DrawSolidGlyph : DrawPatternGlyph,
                      IsSolid(foreground) ? DrawSolidExtra : DrawPatternExtra};
  if (clipping == 0) {
    DrawLayers(layers, destination, foreground, opaque, text, rop4, &destination->rect);
  } else {
    ClipRegionBatch batch;
    ULONG more = 0;
    do {
      more = EnumClipingRegion(clip, 0, &batch);
      for (ULONG i = 0; i < batch.c; ++i) {
        DrawLayers(layers, destination, foreground, opaque, text, rop4, &batch.arcl[i]);
      }
    } while (more == 2);
  }
  context->lastError = 0;
  return 1;
}
