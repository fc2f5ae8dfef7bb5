// The fill and line hooks: paint, and the three path calls.
#include "black_text.h"
#include "drawing_route.h"
#include "driver_entries.h"

// The engine gets the device surface and the page's brush origin; the monochrome route gets the
// locked bitmap and an origin moved into the band, as in the path hooks below.
BOOL DrvPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  PDEV* pdev = PdevOfSurface(pso);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine: {
      // Marked before drawing, so a call that fails still counts; DrvNextBand and DrvSendPage use
      // the mark to decide whether the band's images are written.
      MarkDrawn(pdev, true);
      const ROP4 rop4 = MixToRop4(mix);
      // A copy hides what lies under it, so black text there is erased first. Paint has no
      // rectangle of its own, only the clip, hence the null.
      if (rop4 == 0xCCCC || rop4 == 0xF0F0) EraseBlackText(pdev, nullptr, pco);
      return pdev->Engine.VXDrvPaint(pdev->EngineContext, pso, pco, pbo, pptlBrushOrg, mix);
    }
    case DrawingRoute::Mono: {
      MarkDrawn(pdev, false);
      POINTL origin = MonoBrushOrigin(pdev, pptlBrushOrg);
      return EngPaint(MonoStandIn(pdev, pso), pco, pbo, &origin, mix);
    }
    case DrawingRoute::None: break;
  }
  return FALSE;
}

// pptlBrushOrg may be null on the monochrome route: the origin is then (0, 0) on the page, which
// is a negative y in a later band.
BOOL DrvStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                   POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  PDEV* pdev = PdevOfSurface(pso);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine:
      MarkDrawn(pdev, true);
      return pdev->Engine.VXDrvStrokePath(pdev->EngineContext, pso, ppo, pco, pxo, pbo,
                                          pptlBrushOrg, plineattrs, mix);
    case DrawingRoute::Mono: {
      // The colour flag stays off: in the monochrome modes only BandDrawn is set.
      MarkDrawn(pdev, false);
      POINTL origin = MonoBrushOrigin(pdev, pptlBrushOrg);
      return EngStrokePath(MonoStandIn(pdev, pso), ppo, pco, pxo, pbo, &origin, plineattrs, mix);
    }
    case DrawingRoute::None: break;
  }
  return FALSE;
}

BOOL DrvFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                 MIX mix, FLONG flOptions) {
  PDEV* pdev = PdevOfSurface(pso);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine:
      MarkDrawn(pdev, true);
      return pdev->Engine.VXDrvFillPath(pdev->EngineContext, pso, ppo, pco, pbo, pptlBrushOrg, mix,
                                        flOptions);
    case DrawingRoute::Mono: {
      MarkDrawn(pdev, false);
      // Keeps a brush pattern continuous across bands: at BandHeight 500, a page origin of 0
      // becomes -500 in the second band.
      POINTL origin = MonoBrushOrigin(pdev, pptlBrushOrg);
      return EngFillPath(MonoStandIn(pdev, pso), ppo, pco, pbo, &origin, mix, flOptions);
    }
    case DrawingRoute::None: break;
  }
  return FALSE;
}

// Both brushes share one origin, and mixFill is the only mix passed on.
BOOL DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                          POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
  PDEV* pdev = PdevOfSurface(pso);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine:
      MarkDrawn(pdev, true);
      return pdev->Engine.VXDrvStrokeAndFillPath(pdev->EngineContext, pso, ppo, pco, pxo, pboStroke,
                                                 plineattrs, pboFill, pptlBrushOrg, mixFill,
                                                 flOptions);
    case DrawingRoute::Mono: {
      MarkDrawn(pdev, false);
      POINTL origin = MonoBrushOrigin(pdev, pptlBrushOrg);
      return EngStrokeAndFillPath(MonoStandIn(pdev, pso), ppo, pco, pxo, pboStroke, plineattrs,
                                  pboFill, &origin, mixFill, flOptions);
    }
    // RouteOf gives None for a null PDEV, so the other cases may use pdev without a test.
    case DrawingRoute::None: break;
  }
  return FALSE;
}
