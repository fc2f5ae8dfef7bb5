// The band bitmap: created once per context, locked for each page while the driver's device
// surface is associated, and cleared to white (0xFF in both formats) for every band.
#include <cstring>

#include "bitmaps.h"
#include "exports.h"
#include "memory.h"

namespace {

// Drawing calls the band takes over from the graphics engine.
constexpr FLONG kBandHooks =
    HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT | HOOK_COPYBITS;
static_assert(kBandHooks == 0x41B);

void ClearBand(RenderContext* context) {
  SURFOBJ* band = context->lockedBand;
  if (band != nullptr && band->pvBits != nullptr) VXmemset(band->pvBits, 0xFF, band->cjBits);
}

// The band's format and line stride by its kind (the bits per pixel given are only kept).
bool BandLayout(ULONG kind, ULONG width, ULONG* format, uint64_t* stride) {
  // Both strides round a row up to a multiple of four bytes. In colour, (width + 1) * 3 is the row
  // plus three bytes, so five pixels give 18 / 4 * 4 = 16 for 15 bytes; in grey they give 8. The
  // sums run in 64 bits so that a large width cannot wrap before the range check.
  if (kind == VX_BAND_COLOR24) {
    *format = BMF_24BPP;
    *stride = (uint64_t{width} + 1) * 3 / 4 * 4;
  } else {
    *format = BMF_8BPP;
    *stride = (uint64_t{width} + 3) / 4 * 4;
  }
  return *stride <= 0x7FFFFFFF;
}

}  // namespace

BOOL VXCreateSuface(RenderContext* context, ULONG planes, ULONG bitsPerPixel, ULONG kind,
                    ULONG flags, ULONG width, ULONG height) {
  if (context == nullptr) return FALSE;
  if (planes != 1 && bitsPerPixel != 24 && bitsPerPixel != 8) return FALSE;
  if (kind != VX_BAND_COLOR24 && kind != VX_BAND_GRAY8) return FALSE;
  constexpr ULONG kAllFlags = VX_FLAG_GRAY_INDICES | VX_FLAG_RED_LOW | VX_FLAG_BLUE_LOW;
  if ((flags & kAllFlags) == kAllFlags) return FALSE;
  ULONG format = 0;
  uint64_t stride = 0;
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || !BandLayout(kind, width, &format, &stride)) {
    return FALSE;
  }
  // The new bitmap is made before the old one is touched, so a failure here leaves the previous
  // band and its settings in force.
  HSURF bitmap = VXCreateBitmap(context, static_cast<LONG>(width), static_cast<LONG>(height),
                                static_cast<LONG>(stride), format);
  if (bitmap == nullptr) return FALSE;
  if (context->bandBitmap != nullptr) {
    // The old band has to be unlocked before its bitmap is deleted; a null lock is ignored. The
    // new band stays unlocked until VXAssociateSurface is called.
    VXUnLockBitmap(context, context->lockedBand);
    VXDeleteSurface(context, context->bandBitmap);
    context->lockedBand = nullptr;
  }
  context->surfaceKind = kind;
  context->planes = planes;
  context->bitsPerPixel = bitsPerPixel;
  context->surfaceFlags = flags;
  context->bandBitmap = bitmap;
  return TRUE;
}

BOOL VXAssociateSurface(RenderContext* context, HDEV hdev, SURFOBJ* pso, LONG bandOffset) {
  if (context == nullptr) return FALSE;
  if (hdev != nullptr) context->device = hdev;
  // A null surface ends the association: the band is unlocked, but its bitmap is kept for the next
  // page.
  if (pso == nullptr) {
    VXUnLockBitmap(context, context->lockedBand);
    context->lockedBand = nullptr;
    return TRUE;
  }
  // Associating twice in a row first gives back the earlier lock, so the context holds one lock at
  // most.
  if (context->lockedBand != nullptr) {
    VXUnLockBitmap(context, context->lockedBand);
    context->lockedBand = nullptr;
  }
  if (context->bandBitmap == nullptr) return FALSE;
  SURFOBJ* band = VXLockBitmap(context, context->device, context->bandBitmap, kBandHooks);
  if (band == nullptr) return FALSE;
  context->lockedBand = band;
  context->deviceSurface = pso;
  context->bandOffset = bandOffset;
  ClearBand(context);
  return TRUE;
}

BOOL VXSetBandOffset(RenderContext* context, LONG bandOffset) {
  if (context == nullptr) return FALSE;
  context->bandOffset = bandOffset;
  ClearBand(context);
  return TRUE;
}

BOOL VXQueryPhysicalSurface(RenderContext* context, SURFOBJ* out) {
  if (context == nullptr || out == nullptr || context->lockedBand == nullptr) return FALSE;
  // The copy is shallow: its pvBits still points into the band, so it is usable just while the
  // band stays locked.
  std::memcpy(out, context->lockedBand, sizeof(SURFOBJ));
  return TRUE;
}
