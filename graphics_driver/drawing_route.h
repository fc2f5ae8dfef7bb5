// Where a drawing call goes: in the engine modes to the rendering engine's band, in the
// monochrome modes to the graphics engine's routines on the mono bitmap.
#pragma once

#include "pdev.h"

enum class DrawingRoute { None, Engine, Mono };

// The PDEV of a drawing call on the device surface and the route its print mode takes.
DrawingRoute RouteOf(PDEV* pdev);

// In the monochrome modes the device surface stands for the locked mono bitmap; any other
// surface is itself.
SURFOBJ* MonoStandIn(PDEV* pdev, SURFOBJ* pso);

// The brush origin for the graphics engine's drawing on the mono bitmap: a call's brush origin
// is on the page, the bitmap holds the current band.
POINTL MonoBrushOrigin(const PDEV* pdev, const POINTL* origin);

// A drawing call touched the band; colour: it went to the engine's colour band.
inline void MarkDrawn(PDEV* pdev, bool colour) {
  pdev->BandDrawn = 1;
  if (colour) pdev->ColorDrawn = 1;
}
