// EngLineTo: a one-pixel line from its first point up to, not including, its last.
#include <algorithm>
#include <cstdlib>

#include "../clip_region.h"
#include "blit.h"
#include "device_punt.h"
#include "ternary_rop.h"

BOOL EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
               RECTL* prclBounds, MIX mix) {
  if (engine::IsDeviceSurface(pso)) {
    return engine::PuntLineTo(pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
  }
  engine::Blit blit;
  if (pbo == nullptr || !engine::BitmapOf(pso, &blit.target) ||
      engine::IsRleFormat(blit.target.format) || blit.target.bpp == 0) {
    return FALSE;
  }
  engine::PatternOperand pen;
  if (!engine::MakePatternOperand(pbo, nullptr, blit.target.bpp, &pen)) return FALSE;
  blit.pattern = &pen;
  blit.foreground = engine::Rop3OfMix(mix & 0xFF);
  // The added 1 makes the right and bottom edges exclusive, so both end points lie inside the box.
  // A line whose box misses the surface succeeds without drawing.
  RECTL bounds{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  std::vector<RECTL> rects;
  RECTL area = engine::Intersect(bounds, {0, 0, blit.target.width, blit.target.height});
  if (engine::IsEmpty(area)) return TRUE;
  if (!engine::ClipRectanglesFor(pco, area, CD_RIGHTDOWN, &rects)) return FALSE;
  engine::SpanFiller filler(blit, std::move(rects));

  // Widened before subtracting, because the difference of two LONGs may not fit in a LONG.
  int64_t dx = std::llabs(int64_t{x2} - x1);
  int64_t dy = std::llabs(int64_t{y2} - y1);
  LONG sx = x2 >= x1 ? 1 : -1;
  LONG sy = y2 >= y1 ? 1 : -1;
  // One pixel is drawn for each step along the longer axis, so equal end points draw nothing and
  // still return TRUE.
  int64_t steps = std::max(dx, dy);
  int64_t error = 0;
  LONG x = x1;
  LONG y = y1;
  for (int64_t i = 0; i < steps; ++i) {
    filler.Fill(y, x, x + 1);
    if (dx >= dy) {
      x += sx;
      error += 2 * dy;
      // An exact half does not step yet: from (0, 0) to (4, 2) the error reaches 4, then 8, giving
      // pixels (0, 0), (1, 0), (2, 1) and (3, 1).
      if (error > dx) {
        y += sy;
        error -= 2 * dx;
      }
    } else {
      y += sy;
      error += 2 * dx;
      if (error > dy) {
        x += sx;
        error -= 2 * dy;
      }
    }
  }
  return TRUE;
}
