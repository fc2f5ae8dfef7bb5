/*
 * Sorts a drawing call by print mode and, for the mono bitmap, swaps in the target surface and
 * shifts the brush origin into the current band.
 */
#include "drawing_route.h"

#include <algorithm>
#include <cstdint>

DrawingRoute RouteOf(PDEV* pdev) {
  if (pdev == nullptr) return DrawingRoute::None;
  const SHORT mode = pdev->Paper.PrintMode;
  if (IsEngineMode(mode)) {
    return pdev->EngineContext != nullptr ? DrawingRoute::Engine : DrawingRoute::None;
  }
  return IsMonoMode(mode) ? DrawingRoute::Mono : DrawingRoute::None;
}

POINTL MonoBrushOrigin(const PDEV* pdev, const POINTL* origin) {
  const POINTL at = origin != nullptr ? *origin : POINTL{0, 0};
  if ((pdev->StateFlags & PDEV_BANDING) == 0) return at;
  // With BandIndex 2 and BandHeight 1000 the band starts at 2000, so an origin at y = 100 becomes
  // -1900.
  const int64_t top = int64_t{pdev->Paper.BandIndex} * pdev->Paper.BandHeight;
  return {at.x, static_cast<LONG>(std::clamp<int64_t>(at.y - top, INT32_MIN, INT32_MAX))};
}

SURFOBJ* MonoStandIn(PDEV* pdev, SURFOBJ* pso) {
  if (pso != nullptr && pso->iType == STYPE_DEVICE &&
      pso->dhpdev == reinterpret_cast<DHPDEV>(pdev)) {
    return pdev->MonoSurface;
  }
  return pso;
}
