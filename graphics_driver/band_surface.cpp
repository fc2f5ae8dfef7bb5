/*
 * Sizes and makes the memory one page is drawn through: a device surface the graphics engine draws
 * on, and behind it either the VX engine's colour or grey band or a 1-bit bitmap, with a second
 * 1-bit bitmap for black text where the mode has it. The print mode and surface width give a line
 * stride, the stride gives the band's lines, and CreateSurface builds everything from these. The
 * handles live in the PDEV, so DrvDisableSurface and the failure paths can share one cleanup.
 */
#include "band_surface.h"

#include "driver_entries.h"

namespace {

// The drawing calls the engine passes to the driver for the device surface.
constexpr FLONG kDeviceSurfaceHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                                      HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                                      HOOK_COPYBITS;
static_assert(kDeviceSurfaceHooks == 0x4FB);

HBITMAP CreateOneBitBitmap(LONG w, LONG h) {
  return EngCreateBitmap({w, h}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);
}

// Clears the locked pointer along with the handle, because it would otherwise point into a deleted
// surface.
void DeleteBitmap(HBITMAP* bitmap, SURFOBJ** locked) {
  if (*bitmap != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(*bitmap));
  *bitmap = nullptr;
  *locked = nullptr;
}

void DeleteBandBuffers(PDEV* pdev) {
  if (pdev->EngineContext != nullptr) pdev->Engine.VXCloseContext(pdev->EngineContext);
  pdev->EngineContext = nullptr;
  pdev->PhysicalSurface = SURFOBJ{};
  DeleteBitmap(&pdev->MonoBitmap, &pdev->MonoSurface);
  DeleteBitmap(&pdev->BlackTextBitmap, &pdev->BlackTextSurface);
}

}  // namespace

LONG ColorBandStride(LONG w) { return (3 * w + 3) / 4 * 4; }
LONG GrayBandStride(LONG w) { return (w + 3) / 4 * 4; }
// Pixels are rounded up to whole bytes, then bytes to a multiple of four: 61 pixels need 8 bytes
// and give 8, 4961 need 621 and give 624.
LONG MonoBandStride(LONG w) { return ((w + 7) / 8 + 3) / 4 * 4; }

LONG MainBandStride(SHORT printMode, LONG w) {
  if (IsMonoMode(printMode)) return MonoBandStride(w);
  if (IsGrayMode(printMode)) return GrayBandStride(w);
  return ColorBandStride(w);
}

// The line count ends up rounded down to a multiple of 8. A colour line of 4961 pixels has stride
// 14884: 140 lines fit, 144 would take 2143296 bytes, so the result is 136. A stride too long for
// 8 lines gives 0, which CreateSurface refuses.
LONG BandLines(LONG stride) {
  if (stride <= 0) return 0;
  LONG g = BAND_BUFFER_LIMIT / stride;
  if (g % 8 != 0) {
    g = (g / 8 + 1) * 8;
    if (int64_t{stride} * g > BAND_BUFFER_LIMIT) g -= 8;
  }
  return g < 0 ? 0 : g;
}

bool CreateSurface(PDEV* pdev) {
  const SHORT mode = pdev->Paper.PrintMode;
  const LONG w = pdev->Paper.SurfaceWidth;
  const LONG pageLines = pdev->Paper.ImageLengthPixels;
  const LONG g = BandLines(MainBandStride(mode, w));
  // A page shorter than the band needs no banding and gets buffers of just its own length.
  const bool banding = g <= pageLines;
  const LONG h = banding ? g : pageLines;
  if (w <= 0 || h <= 0) return false;
  pdev->Paper.BandHeight = h;

  if (IsEngineMode(mode)) {
    if (pdev->EngineModule == nullptr) return false;
    pdev->EngineContext = pdev->Engine.VXInitializeContext(pdev, VX_CONTEXT_PRINTER);
    if (pdev->EngineContext == nullptr) return false;
    const BOOL created = IsGrayMode(mode)
                             ? pdev->Engine.VXCreateSuface(pdev->EngineContext, 1, 8, VX_BAND_GRAY8,
                                                           VX_FLAG_RED_LOW, w, h)
                             : pdev->Engine.VXCreateSuface(pdev->EngineContext, 1, 24,
                                                           VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, w, h);
    // From here on the context exists, so each failure has to go through DeleteBandBuffers to
    // close it.
    if (!created) {
      DeleteBandBuffers(pdev);
      return false;
    }
    if (IsBlackTextMode(mode)) {
      pdev->BlackTextBitmap = CreateOneBitBitmap(w, h);
      if (pdev->BlackTextBitmap == nullptr) {
        DeleteBandBuffers(pdev);
        return false;
      }
    }
  } else if (IsMonoMode(mode)) {
    pdev->MonoBitmap = CreateOneBitBitmap(w, h);
    if (pdev->MonoBitmap == nullptr) return false;
  } else {
    return false;
  }

  // The PDEV itself is the surface's device handle. Grey modes also present a 24-bit surface,
  // although their band holds 8 bits a pixel.
  pdev->Surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), {w, h},
                                         IsMonoMode(mode) ? BMF_1BPP : BMF_24BPP);
  if (pdev->Surface == nullptr || (banding && !EngMarkBandingSurface(pdev->Surface)) ||
      !EngAssociateSurface(pdev->Surface, pdev->Device, kDeviceSurfaceHooks)) {
    if (pdev->Surface != nullptr) EngDeleteSurface(pdev->Surface);
    pdev->Surface = nullptr;
    DeleteBandBuffers(pdev);
    return false;
  }
  pdev->StateFlags |= PDEV_SURFACE_ENABLED;
  return true;
}

HSURF DrvEnableSurface(DHPDEV dhpdev) {
  PDEV* pdev = AsPdev(dhpdev);
  if (pdev == nullptr) return nullptr;
  // A repeated call returns the existing surface instead of making a second set of buffers.
  if (pdev->Surface != nullptr) return pdev->Surface;
  return CreateSurface(pdev) ? pdev->Surface : nullptr;
}

void DrvDisableSurface(DHPDEV dhpdev) {
  PDEV* pdev = AsPdev(dhpdev);
  if (pdev == nullptr) return;
  DeleteBandBuffers(pdev);
  if (pdev->Surface != nullptr) EngDeleteSurface(pdev->Surface);
  pdev->Surface = nullptr;
  pdev->StateFlags = (pdev->StateFlags & ~PDEV_SURFACE_ENABLED) | PDEV_SURFACE_DISABLED;
}
