/*
 * Chooses the route from the PDEV's print mode. A null PDEV, or an engine mode without an
 * EngineContext, gives None, so the hooks can pass on an unchecked PDEV.
 */
#include "drawing_route.h"

DrawingRoute RouteOf(PDEV* pdev) {
  if (pdev == nullptr) return DrawingRoute::None;
  const SHORT mode = pdev->Paper.PrintMode;
  if (IsEngineMode(mode)) {
    return pdev->EngineContext != nullptr ? DrawingRoute::Engine : DrawingRoute::None;
  }
  return IsMonoMode(mode) ? DrawingRoute::Mono : DrawingRoute::None;
}

SURFOBJ* MonoStandIn(PDEV* pdev, SURFOBJ* pso) {
  if (pso != nullptr && pso->iType == STYPE_DEVICE &&
      pso->dhpdev == reinterpret_cast<DHPDEV>(pdev)) {
    return pdev->MonoSurface;
  }
  return pso;
}
