// Brush realization and the monochrome modes' dither brushes.
#include <cstring>

#include "dither.h"

#include "drawing_route.h"
#include "driver_entries.h"

namespace {

// The order in which the pixels of an 8 x 8 cell turn white as the grey level rises.
constexpr BYTE kDitherOrder[8][8] = {
    {7, 29, 53, 63, 61, 43, 15, 1},   {12, 27, 51, 49, 47, 45, 17, 10},
    {38, 40, 25, 23, 21, 19, 34, 36}, {60, 42, 14, 5, 3, 32, 56, 58},
    {62, 44, 16, 2, 8, 30, 54, 64},   {48, 46, 18, 9, 11, 28, 52, 50},
    {22, 20, 33, 35, 37, 39, 26, 24}, {4, 31, 55, 57, 59, 41, 13, 6},
};

struct DitherPatterns {
  BYTE rows[256][8];
};

// Level b (0 black .. 255 white) has (b + 1) / 4 white pixels, most significant bit leftmost,
// 1 = white.
constexpr DitherPatterns MakeDitherPatterns() {
  DitherPatterns p{};
  for (int b = 0; b < 256; ++b) {
    const int white = (b + 1) / 4;
    for (int r = 0; r < 8; ++r) {
      BYTE row = 0;
      for (int c = 0; c < 8; ++c) {
        if (kDitherOrder[r][c] <= white) row |= static_cast<BYTE>(0x80 >> c);
      }
      p.rows[b][r] = row;
    }
  }
  return p;
}

constexpr DitherPatterns kPatterns = MakeDitherPatterns();

constexpr LONG kGammaSteps = 10;

}  // namespace

const BYTE (*const DithPattern)[8] = kPatterns.rows;

BOOL DrvRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                     XLATEOBJ* pxlo, ULONG iHatch) {
  PDEV* pdev = PdevOfSurface(psoTarget);
  if (RouteOf(pdev) != DrawingRoute::Engine) return FALSE;
  return pdev->Engine.VXDrvRealizeBrush(pdev->EngineContext, pbo, psoTarget, psoPattern, psoMask,
                                        pxlo, iHatch);
}

ULONG DrvDitherColor(DHPDEV dhpdev, ULONG, ULONG rgb, ULONG* pul) {
  const ULONG red = rgb & 0xFF;
  const ULONG green = (rgb >> 8) & 0xFF;
  const ULONG blue = (rgb >> 16) & 0xFF;
  ULONG g = (3 * red + 6 * green + blue) / 10;
  if (g == 0 || g == 255) return DCR_HALFTONE;
  if (PDEV* pdev = AsPdev(dhpdev)) {
    const CustomColorData& color = pdev->Devmode.dmPrivate.CustomColor1;
    LONG step = color.GammaEnable != 0 ? color.GammaStep : 0;
    // The table holds the steps -10 .. +10 only.
    if (step < -kGammaSteps) step = -kGammaSteps;
    if (step > kGammaSteps) step = kGammaSteps;
    g = pdev->GammaTable[(kGammaSteps + step) * 256 + g];
  }
  if (pul == nullptr) return DCR_HALFTONE;
  for (int r = 0; r < 8; ++r) {
    auto* entry = reinterpret_cast<BYTE*>(&pul[r]);
    entry[0] = DithPattern[g][r];
  }
  return DCR_DRIVER;
}
