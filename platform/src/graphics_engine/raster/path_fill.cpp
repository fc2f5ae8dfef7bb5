// EngFillPath: the figures of a path (each one closed) filled by the even-odd or the
// winding rule.
#include "../clip_region.h"
#include "blit.h"
#include "device_punt.h"
#include "path_drawing.h"
#include "ternary_rop.h"

namespace engine {

// Spans are filled one by one as given, without merging. Both path scanners hand over merged
// spans, so a mix that reads the destination, such as R2_XORPEN, meets each pixel once.
BOOL FillSpansWithBrush(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                        const std::vector<Span>& spans) {
  Blit blit;
  if (pbo == nullptr || !BitmapOf(pso, &blit.target) || IsRleFormat(blit.target.format) ||
      blit.target.bpp == 0) {
    return FALSE;
  }
  PatternOperand pattern;
  if (!MakePatternOperand(pbo, pptlBrushOrg, blit.target.bpp, &pattern)) return FALSE;
  // The blit keeps only a pointer, so the pattern must live until the last span is filled.
  blit.pattern = &pattern;
  blit.foreground = Rop3OfMix(mix & 0xFF);
  // A mix with a background byte applies it where the brush's mask is 0.
  blit.background = (mix & 0xFF00) != 0 ? Rop3OfMix((mix >> 8) & 0xFF) : blit.foreground;
  // With equal foreground and background codes the mask could not change the result, so it is
  // consulted only when they differ.
  blit.maskFromPattern = pattern.HasMask() && blit.background != blit.foreground;
  std::vector<RECTL> rects;
  if (!ClipRectanglesFor(pco, {0, 0, blit.target.width, blit.target.height}, CD_RIGHTDOWN,
                         &rects)) {
    return FALSE;
  }
  SpanFiller filler(blit, std::move(rects));
  for (const Span& s : spans) filler.Fill(s.y, s.x0, s.x1);
  return TRUE;
}

bool FillSpansOfPath(PATHOBJ* ppo, FLONG flOptions, LONG height, std::vector<Span>* spans) {
  std::vector<Figure> figures;
  if (!FiguresOfPath(ppo, &figures)) return false;
  std::vector<std::vector<PointD>> polygons;
  for (Figure& f : figures) {
    // Fewer than three points enclose no area. The points are moved out, which leaves the figure
    // empty.
    if (f.points.size() >= 3) polygons.push_back(std::move(f.points));
  }
  *spans = ScanPolygons(polygons, (flOptions & FP_WINDINGMODE) != 0, 0, height);
  return true;
}

}  // namespace engine

BOOL EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                 MIX mix, FLONG flOptions) {
  if (engine::IsDeviceSurface(pso)) {
    return engine::PuntFillPath(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
  }
  engine::BitmapView target;
  std::vector<engine::Span> spans;
  // The surface's height limits the scan to rows 0 to height - 1; columns are not limited here but
  // left to the clip rectangles, which are requested for the surface's bounds.
  if (!engine::BitmapOf(pso, &target) ||
      !engine::FillSpansOfPath(ppo, flOptions, target.height, &spans)) {
    return FALSE;
  }
  return engine::FillSpansWithBrush(pso, pco, pbo, pptlBrushOrg, mix, spans);
}
