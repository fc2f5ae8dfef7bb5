// The engine's halftone brushes: a colour's grey level on the screen, as a pattern brush.
#include <algorithm>

#include "../color_translation.h"
#include "../engine_internal.h"
#include "halftone.h"
#include "pixel_access.h"
#include "platform/graphics_objects.h"

namespace platform {

// Returns null when the palette is not an indexed one with colours, or when the pattern bitmap
// cannot be made or locked.
BRUSHOBJ* CreateHalftoneBrush(HSURF target, HPALETTE palette, ULONG rgb) {
  engine::PaletteData data;
  if (!engine::PaletteOf(palette, &data) || data.mode != PAL_INDEXED || data.colors.empty()) {
    return nullptr;
  }
  ULONG darkest = 0, lightest = 0;
  // Weighted sums run from 0 to 25500, so the first entry replaces both start values. The strict
  // comparisons keep the lowest index among equals.
  int low = 1 << 30, high = -1;
  for (ULONG i = 0; i < data.colors.size(); ++i) {
    const engine::Rgb c = data.Decode(i);
    const int y = 30 * c.r + 59 * c.g + 11 * c.b;
    if (y < low) low = y, darkest = i;
    if (y > high) high = y, lightest = i;
  }
  const engine::ToneAdjustment tones(nullptr);
  // Red is the low byte of rgb. A grey of 128 gives 128 / 255 * 256 = 128.5, rounded to level 129,
  // so 129 of the pattern's 256 pixels get the lightest colour.
  const int level = tones.LevelOf(
      {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16)});
  // At either end the screen would be one colour throughout, so no pattern is needed.
  if (level <= 0) return CreateSolidBrush(darkest);
  if (level >= engine::kWhiteLevel) return CreateSolidBrush(lightest);
  // The smallest format that can hold the palette's indices: 2 colours take 1 bpp, 3 to 16 take 4
  // bpp, more take 8.
  const ULONG bpp = data.colors.size() <= 2 ? 1 : data.colors.size() <= 16 ? 4 : 8;
  const ULONG format = bpp == 1 ? BMF_1BPP : bpp == 4 ? BMF_4BPP : BMF_8BPP;
  HBITMAP bitmap =
      EngCreateBitmap({engine::kScreenSize, engine::kScreenSize}, 0, format, BMF_TOPDOWN, nullptr);
  SURFOBJ* pattern = bitmap != nullptr ? EngLockSurface(reinterpret_cast<HSURF>(bitmap)) : nullptr;
  if (pattern == nullptr) return nullptr;
  for (LONG y = 0; y < engine::kScreenSize; ++y) {
    auto* row = static_cast<BYTE*>(pattern->pvScan0) + static_cast<ptrdiff_t>(y) * pattern->lDelta;
    for (LONG x = 0; x < engine::kScreenSize; ++x) {
      const bool white = engine::ScreenIsWhite(x, y, {0, 0}, level);
      engine::WritePixel(row, x, bpp, white ? lightest : darkest);
    }
  }
  BRUSHOBJ* brush = CreatePatternBrush(target, pattern, nullptr, nullptr, HS_DDI_MAX);
  // The bitmap is only scaffolding and goes away whether or not a brush was made.
  EngUnlockSurface(pattern);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  return brush;
}

}  // namespace platform
