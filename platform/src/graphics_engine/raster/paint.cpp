// EngPaint: the clip region filled with a brush under a mix.
#include "blit.h"
#include "device_punt.h"
#include "ternary_rop.h"

BOOL EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  if (pbo == nullptr) return FALSE;
  if (engine::IsDeviceSurface(pso)) return engine::PuntPaint(pso, pco, pbo, pptlBrushOrg, mix);
  SURFOBJ* target = pso;
  engine::BitmapView view;
  if (!engine::BitmapOf(target, &view)) return FALSE;
  RECTL area = pco != nullptr && pco->iDComplexity != DC_TRIVIAL
                   ? pco->rclBounds
                   : RECTL{0, 0, view.width, view.height};
  BYTE foreground = engine::Rop3OfMix(mix & 0xFF);
  // A mix without a background byte uses its foreground everywhere.
  BYTE background = (mix & 0xFF00) != 0 ? engine::Rop3OfMix((mix >> 8) & 0xFF) : foreground;
  return EngBitBlt(target, nullptr, nullptr, pco, nullptr, &area, nullptr, nullptr, pbo,
                   pptlBrushOrg, static_cast<ROP4>(foreground | (background << 8)));
}
