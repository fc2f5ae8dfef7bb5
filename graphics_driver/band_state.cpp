/*
 * Prepares and releases the surfaces a band is drawn into and passes a finished band to the image
 * writers. The print mode decides which buffers take part. In black-text modes the drawn flags
 * decide which images are written, so ClearDrawnFlags must come after WriteBandImages.
 */
#include "band_state.h"

#include <cstring>

#include "spool_writer.h"

void ClearToWhite(SURFOBJ* surface) {
  if (surface != nullptr && surface->pvBits != nullptr) {
    std::memset(surface->pvBits, 0xFF, surface->cjBits);
  }
}

SURFOBJ* LockWhiteBitmap(PDEV* pdev, HBITMAP bitmap) {
  auto hsurf = reinterpret_cast<HSURF>(bitmap);
  // Null comes back for a missing bitmap, a refused association or a failed lock, so callers must
  // test the result.
  if (bitmap == nullptr || !EngAssociateSurface(hsurf, pdev->Device, 0)) return nullptr;
  SURFOBJ* surface = EngLockSurface(hsurf);
  ClearToWhite(surface);
  return surface;
}

void ReleaseBand(PDEV* pdev) {
  // Engine modes only detach the band here; the context stays open. The unlocked pointers are set
  // to null so that a second call does not unlock them twice.
  if (IsEngineMode(pdev->Paper.PrintMode)) {
    if (pdev->EngineContext != nullptr) {
      pdev->Engine.VXAssociateSurface(pdev->EngineContext, nullptr, nullptr, 0);
    }
  } else if (pdev->MonoSurface != nullptr) {
    EngUnlockSurface(pdev->MonoSurface);
    pdev->MonoSurface = nullptr;
  }
  if (pdev->BlackTextSurface != nullptr) {
    EngUnlockSurface(pdev->BlackTextSurface);
    pdev->BlackTextSurface = nullptr;
  }
}

void ClearDrawnFlags(PDEV* pdev) {
  pdev->BandDrawn = 0;
  pdev->ColorDrawn = 0;
  pdev->BlackTextDrawn = 0;
}

void WriteBandImages(PDEV* pdev, LONG lines) {
  const RECTL band{0, 0, pdev->Paper.SurfaceWidth, lines};
  const SHORT mode = pdev->Paper.PrintMode;
  const bool stamp = pdev->Devmode.dmPrivate.Stamp == 1;
  if (IsBlackTextMode(mode)) {
    if (pdev->BlackTextDrawn) BalcTextImageDump(pdev, pdev->BlackTextSurface, band);
    // A stamp forces the colour image even when no colour was drawn.
    if (pdev->ColorDrawn || stamp) ColorImageDump(pdev, &pdev->PhysicalSurface, band);
  } else if (IsColorMode(mode)) {
    ColorImageDump(pdev, &pdev->PhysicalSurface, band);
  } else if (IsGrayMode(mode)) {
    GrayImageDump(pdev, &pdev->PhysicalSurface, band);
  } else if (IsMonoMode(mode)) {
    BlackImageDump(pdev, pdev->MonoSurface, band);
  }
}
