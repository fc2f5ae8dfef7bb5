// The page and band entries: a page starts with white band buffers, each band ends with its
// images in the spool record stream, and the page ends with its end record.
#include "band_state.h"
#include "driver_entries.h"
#include "spool_writer.h"

namespace {

ULONG StretchBrushRate(SHORT mode) { return Is600DpiMode(mode) ? 400 : 200; }

// The job was cancelled: the document is abandoned and nothing more is written.
bool AbortWhenCancelled(PDEV* pdev, SURFOBJ* pso) {
  if (!EngCheckAbort(pso)) return false;
  // With this flag set, DrvStartPage and DrvStartBanding refuse to go on with the document.
  pdev->StateFlags |= PDEV_ABORTED;
  DrvAbortDoc(pso);
  return true;
}

}  // namespace

BOOL DrvStartPage(SURFOBJ* pso) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr || (pdev->StateFlags & PDEV_ABORTED) != 0) return FALSE;
  // A zero counter marks the first page, which opens the document in the stream instead of just a
  // page.
  if (pdev->Paper.PageCounter == 0) {
    pdev->StateFlags |= PDEV_DOCUMENT_STARTED;
    StartDocCommand(pdev);
  } else {
    StartPageCommand(pdev);
  }
  pdev->StateFlags |= PDEV_PAGE_STARTED;
  pdev->Paper.BandIndex = 0;
  pdev->Paper.PageCounter += 1;

  const SHORT mode = pdev->Paper.PrintMode;
  bool ready = true;
  if (IsBlackTextMode(mode)) {
    pdev->BlackTextSurface = LockWhiteBitmap(pdev, pdev->BlackTextBitmap);
    // A failed lock makes the whole page fail, whatever the state of the colour side.
    ready = pdev->BlackTextSurface != nullptr;
  }
  if (IsEngineMode(mode)) {
    RenderContext* context = pdev->EngineContext;
    ready = ready && context != nullptr;
    if (ready) {
      pdev->Engine.VXSetStretchBrushRate(context, StretchBrushRate(mode));
      // Order matters: the physical surface is asked for only once pso is associated with the
      // context.
      ready = pdev->Engine.VXAssociateSurface(context, pdev->Device, pso, 0) &&
              pdev->Engine.VXQueryPhysicalSurface(context, &pdev->PhysicalSurface);
    }
  } else if (IsMonoMode(mode)) {
    pdev->MonoSurface = LockWhiteBitmap(pdev, pdev->MonoBitmap);
    ready = pdev->MonoSurface != nullptr;
  } else {
    ready = false;
  }
  ClearDrawnFlags(pdev);
  return ready ? TRUE : FALSE;
}

BOOL DrvStartBanding(SURFOBJ* pso, POINTL* pptl) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr || pptl == nullptr || (pdev->StateFlags & PDEV_ABORTED) != 0) {
    return FALSE;
  }
  // From here MonoBrushOrigin subtracts the band's top.
  pdev->StateFlags |= PDEV_BANDING;
  *pptl = {0, 0};
  return TRUE;
}

// Closes the band just drawn, then prepares the next. Its images are written first, because
// releasing or whitening the buffers would lose them.
BOOL DrvNextBand(SURFOBJ* pso, POINTL* pptl) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr || pptl == nullptr) return FALSE;
  if (AbortWhenCancelled(pdev, pso)) return FALSE;
  if ((pdev->StateFlags & PDEV_BANDING) == 0) return FALSE;

  const LONG bandLines = pso->sizlBitmap.cy;
  const LONG pageLines = pdev->Paper.ImageLengthPixels;
  // The next band's top, which is also the end of the one just drawn.
  const LONG y = (pdev->Paper.BandIndex + 1) * bandLines;
  *pptl = {0, y};
  LONG lines = bandLines;
  const bool last = y >= pageLines;
  // A page of 2500 lines in bands of 1000 has y = 3000 in its third band, so 500 lines are left.
  // With 2000 lines the second band is the last and stays full.
  if (y > pageLines) lines = pageLines % bandLines;
  // (-1, -1) tells the graphics engine that no band follows.
  if (last) *pptl = {-1, -1};

  const PrivateDevmode& priv = pdev->Devmode.dmPrivate;
  // An undrawn band writes no images unless Stamp or WhitePaper asks for them.
  if (pdev->BandDrawn || priv.Stamp == 1 || priv.WhitePaper == 1) {
    WriteBandImages(pdev, lines);
  }
  const SHORT mode = pdev->Paper.PrintMode;
  if (last) {
    pdev->StateFlags &= ~(PDEV_PAGE_STARTED | PDEV_BANDING);
    pdev->Paper.PageCounter += 1;
    ReleaseBand(pdev);
    EndPageCommand(pdev);
  } else {
    if (IsEngineMode(mode)) {
      // The engine's offset and BandIndex move on together, one counted in lines and the other in
      // bands.
      pdev->Engine.VXSetBandOffset(pdev->EngineContext, y);
    } else {
      ClearToWhite(pdev->MonoSurface);
    }
    ClearToWhite(pdev->BlackTextSurface);
    pdev->Paper.BandIndex += 1;
  }
  ClearDrawnFlags(pdev);
  WriteRecordName(pdev, SpoolRecord::NextBand);
  return TRUE;
}

// Works without banding, so the whole surface height is written in one go.
BOOL DrvSendPage(SURFOBJ* pso) {
  PDEV* pdev = PdevOfSurface(pso);
  if (pdev == nullptr) return FALSE;
  if (AbortWhenCancelled(pdev, pso)) return FALSE;
  if ((pdev->StateFlags & PDEV_PAGE_STARTED) == 0) return FALSE;
  const PrivateDevmode& priv = pdev->Devmode.dmPrivate;
  // The stamp is merged into the page's images, so a page with the stamp on has them even
  // when nothing was drawn.
  if (pdev->BandDrawn || priv.Stamp == 1) {
    WriteBandImages(pdev, pso->sizlBitmap.cy);
  }
  // Comes after the images, which are taken from the band being released.
  ReleaseBand(pdev);
  ClearDrawnFlags(pdev);
  pdev->Paper.PageCounter += 1;
  EndPageCommand(pdev);
  return TRUE;
}
