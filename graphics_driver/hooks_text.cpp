// The text hook. In the black-text modes black text goes to its own plane; coloured text
// goes to the colour band and erases black text under it.
#include "black_text.h"
#include "drawing_route.h"
#include "driver_entries.h"

namespace {

constexpr ULONG kBlack = 0;
constexpr ULONG kWhite = 0xFFFFFF;
constexpr ROP4 kPatternCopy = 0xF0F0;

// The same text in white on the black-text plane, the brushes' colours given back after.
void EraseUnderColouredText(PDEV* pdev, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                            RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                            POINTL* pptlOrg, MIX mix) {
  const ULONG fore = pboFore->iSolidColor;
  const ULONG opaque = pboOpaque != nullptr ? pboOpaque->iSolidColor : 0;
  pboFore->iSolidColor = kWhite;
  if (pboOpaque != nullptr) pboOpaque->iSolidColor = kWhite;
  EngTextOut(pdev->BlackTextSurface, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
             pptlOrg, mix);
  pboFore->iSolidColor = fore;
  if (pboOpaque != nullptr) pboOpaque->iSolidColor = opaque;
}

}  // namespace

BOOL DrvTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                MIX mix) {
  PDEV* pdev = PdevOfSurface(pso);
  switch (RouteOf(pdev)) {
    case DrawingRoute::Engine: break;
    case DrawingRoute::Mono: {
      MarkDrawn(pdev, false);
      POINTL origin = MonoBrushOrigin(pdev, pptlOrg);
      return EngTextOut(MonoStandIn(pdev, pso), pstro, pfo, pco, prclExtra, prclOpaque, pboFore,
                        pboOpaque, &origin, mix);
    }
    case DrawingRoute::None: return FALSE;
  }
  pdev->BandDrawn = 1;
  const bool blackForeground = pboFore != nullptr && pboFore->iSolidColor == kBlack;
  if (!IsBlackTextMode(pdev->Paper.PrintMode) || !blackForeground ||
      pdev->BlackTextSurface == nullptr) {
    MarkDrawn(pdev, true);
    BOOL done = pdev->Engine.VXDrvTextOut(pdev->EngineContext, pso, pstro, pfo, pco, prclExtra,
                                          prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
    if (IsBlackTextMode(pdev->Paper.PrintMode) && pboFore != nullptr && pdev->BlackTextDrawn &&
        pdev->BlackTextSurface != nullptr) {
      EraseUnderColouredText(pdev, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                             pptlOrg, mix);
    }
    return done;
  }
  // Black text: its opaque box goes to the colour band (erasing the plane under it), the
  // glyphs and bars to the black-text plane. The box is not drawn again on the plane, where
  // its colour would become black or white by one bit of the device colour.
  if (prclOpaque != nullptr) {
    DrvBitBlt(pso, nullptr, nullptr, pco, nullptr, prclOpaque, nullptr, nullptr, pboOpaque, pptlOrg,
              kPatternCopy);
  }
  pdev->BlackTextDrawn = 1;
  return EngTextOut(pdev->BlackTextSurface, pstro, pfo, pco, prclExtra, nullptr, pboFore, pboOpaque,
                    pptlOrg, mix);
}
