// The bitmap hooks: bit-block transfers, copies and stretches.
#include "black_text.h"
#include "color_level.h"
#include "drawing_route.h"
#include "driver_entries.h"

namespace {

// A ROP4 holds the foreground raster operation in its low byte and the background one in the next;
// here both are the same plain copy.
constexpr ROP4 kSourceCopy = 0xCCCC;
constexpr ROP4 kPatternCopy = 0xF0F0;

// The PDEV of a call that may have the device surface as its target or its source.
PDEV* PdevOfEither(SURFOBJ* a, SURFOBJ* b) {
  // The target is tried first; when it is an ordinary bitmap, as in a read back from the page, the
  // source supplies the PDEV.
  PDEV* pdev = PdevOfSurface(a);
  return pdev != nullptr ? pdev : PdevOfSurface(b);
}

}  // namespace

BOOL DrvBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
               RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
               ROP4 rop4) {
  PDEV* pdev = PdevOfEither(psoTrg, psoSrc);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine: {
      MarkDrawn(pdev, true);
      // Both operations replace the target pixels, so black text under them has to go from its
      // plane too. A masked 0xAACC keeps some of the target and leaves that plane alone.
      if ((rop4 & 0xFFFF) == kSourceCopy || (rop4 & 0xFFFF) == kPatternCopy) {
        EraseBlackText(pdev, prclTrg, pco);
      }
      SURFOBJ* source = psoSrc != nullptr ? CreateColorLevelSurface(pdev, psoSrc, pxlo) : nullptr;
      BOOL done = pdev->Engine.VXDrvBitBlt(pdev->EngineContext, psoTrg, source, psoMask, pco, pxlo,
                                           prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
      // Comes after the engine call, which is given the converted source, and runs even when there
      // was no source to convert.
      DeleteColorLevelSurface(pdev);
      return done;
    }
    case DrawingRoute::Mono: {
      MarkDrawn(pdev, false);
      // A local copy, because the graphics engine takes a pointer and the caller's origin must
      // stay in page coordinates.
      POINTL origin = MonoBrushOrigin(pdev, pptlBrush);
      return EngBitBlt(MonoStandIn(pdev, psoTrg), MonoStandIn(pdev, psoSrc), psoMask, pco, pxlo,
                       prclTrg, pptlSrc, pptlMask, pbo, &origin, rop4);
    }
    // Reached with no PDEV, with no engine context, or in a print mode of neither kind; the call
    // then fails without marking the band.
    case DrawingRoute::None: break;
  }
  return FALSE;
}

BOOL DrvCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                 POINTL* pptlSrc) {
  PDEV* pdev = PdevOfEither(psoDst, psoSrc);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine: {
      MarkDrawn(pdev, true);
      // A copy replaces its target, so no raster operation is tested here as it is in DrvBitBlt.
      EraseBlackText(pdev, prclDst, pco);
      SURFOBJ* source = CreateColorLevelSurface(pdev, psoSrc, pxlo);
      BOOL done = pdev->Engine.VXDrvCopyBits(pdev->EngineContext, psoDst, source, pco, pxlo,
                                             prclDst, pptlSrc);
      DeleteColorLevelSurface(pdev);
      return done;
    }
    case DrawingRoute::Mono:
      MarkDrawn(pdev, false);
      // Source and target both pass through MonoStandIn, since either may be the device surface.
      return EngCopyBits(MonoStandIn(pdev, psoDst), MonoStandIn(pdev, psoSrc), pco, pxlo, prclDst,
                         pptlSrc);
    case DrawingRoute::None: break;
  }
  return FALSE;
}

// iMode counts only on the engine route; the monochrome route stretches with HALFTONE whatever was
// asked.
BOOL DrvStretchBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDst, RECTL* prclSrc,
                   POINTL* pptlMask, ULONG iMode) {
  PDEV* pdev = PdevOfEither(psoDst, psoSrc);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine: {
      MarkDrawn(pdev, true);
      EraseBlackText(pdev, prclDst, pco);
      SURFOBJ* source = CreateColorLevelSurface(pdev, psoSrc, pxlo);
      BOOL done =
          pdev->Engine.VXDrvStretchBlt(pdev->EngineContext, psoDst, source, psoMask, pco, pxlo, pca,
                                       pptlHTOrg, prclDst, prclSrc, pptlMask, iMode);
      DeleteColorLevelSurface(pdev);
      return done;
    }
    case DrawingRoute::Mono:
      MarkDrawn(pdev, false);
      // The monochrome page is halftoned, with the device's colour adjustment by default.
      return EngStretchBlt(MonoStandIn(pdev, psoDst), MonoStandIn(pdev, psoSrc), psoMask, pco, pxlo,
                           pca != nullptr ? pca : &pdev->ColorAdjustment, pptlHTOrg, prclDst,
                           prclSrc, pptlMask, HALFTONE);
    case DrawingRoute::None: break;
  }
  return FALSE;
}
