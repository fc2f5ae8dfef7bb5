/*
 * Resolves the surfaces of a drawing call against the context's locked band and describes them for
 * the raster code. QuerySurfobj has to come first, because the later steps recognise the band by
 * comparing pointers with lockedBand. The default translation lives in the context and is shared:
 * each QueryXlateobj call clears it, including one whose result an earlier call returned.
 */
#include "surfaces.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The null test comes first so that an absent surface does not match an empty lockedBand. Any band
// kind other than VX_BAND_COLOR24 is coded as grey.
BYTE BandCodeOf(const RenderContext* context, const SURFOBJ* pso) {
  if (pso == nullptr || pso != context->lockedBand) return kBandCodeNotBand;
  if (context->surfaceKind == VX_BAND_COLOR24) {
    return (context->surfaceFlags & VX_FLAG_RED_LOW) != 0 ? kBandCodeColorRedLow : kBandCodeColor;
  }
  return (context->surfaceFlags & VX_FLAG_GRAY_INDICES) != 0 ? kBandCodeGrayIndices : kBandCodeGray;
}

bool IsGrayBand(const RenderContext* context, const SURFOBJ* pso) {
  return pso != nullptr && pso == context->lockedBand && context->surfaceKind == VX_BAND_GRAY8 &&
         pso->iBitmapFormat == BMF_8BPP;
}

}  // namespace

SURFOBJ* QuerySurfobj(RenderContext* context, SURFOBJ* pso) {
  if (pso == nullptr) return nullptr;
  switch (pso->iType) {
    case STYPE_BITMAP: return pso;
    case STYPE_DEVICE:
    case STYPE_DEVBITMAP: return context->lockedBand;
    default: return nullptr;
  }
}

BOOL ConfirmBitmapFormat(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask) {
  for (const SURFOBJ* pso : {target, source, mask}) {
    if (pso != nullptr && (pso->iBitmapFormat == BMF_4RLE || pso->iBitmapFormat == BMF_8RLE)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL ConfirmEngineFormats(const RenderContext* context, const SURFOBJ* target,
                          const SURFOBJ* source, const SURFOBJ* mask) {
  if (target != nullptr && target->iBitmapFormat != BMF_24BPP && !IsGrayBand(context, target)) {
    return FALSE;
  }
  if (source != nullptr) {
    // The range test relies on the BMF codes from 1 to 32 bpp being consecutive, with the
    // compressed formats above them.
    if (source->iBitmapFormat < BMF_1BPP || source->iBitmapFormat > BMF_32BPP) return FALSE;
    if (IsGrayBand(context, source) && source != target) return FALSE;
  }
  return mask == nullptr || mask->iBitmapFormat == BMF_1BPP;
}

XLATEOBJ* QueryXlateobj(RenderContext* context, XLATEOBJ* pxlo, SURFOBJ* source) {
  std::memset(&context->defaultXlate, 0, sizeof context->defaultXlate);
  if (source == nullptr) return &context->defaultXlate;
  if (pxlo != nullptr) return pxlo;
  // The grey band is 8 bpp, so without this test it would reach the default case and get no
  // translation.
  if (IsGrayBand(context, source)) {
    context->defaultXlate.flXlate = XO_TRIVIAL;
    return &context->defaultXlate;
  }
  switch (source->iBitmapFormat) {
    case BMF_16BPP:
    case BMF_24BPP:
    case BMF_32BPP: context->defaultXlate.flXlate = XO_TRIVIAL; return &context->defaultXlate;
    default: return nullptr;
  }
}

// pso must not be null. The result keeps the pointers to format, clip and translation, so these
// must outlive it.
void FillSurfaceStruct(RenderContext* context, SurfaceStruct* out, PixelFormat* format,
                       SURFOBJ* pso, XLATEOBJ* pxlo, CLIPOBJ* pco, const RECTL* rect) {
  BYTE bandCode = BandCodeOf(context, pso);
  bool grayBand = bandCode == kBandCodeGray || bandCode == kBandCodeGrayIndices;
  *format = PixelFormat{};
  // A format with no case keeps this kind and 0 bits per pixel, which InitBitOperation refuses.
  USHORT kind = kKindCompact;
  switch (pso->iBitmapFormat) {
    // clang-format off
    case BMF_1BPP: kind = kKindIndexed; *format = {1, 1, 1, 0, 0, nullptr}; break;
    case BMF_4BPP: kind = kKindIndexed; *format = {1, 4, 3, 0, 0, nullptr}; break;
    case BMF_8BPP:
      kind = grayBand ? kKindDirect : kKindIndexed;
      *format = {1, 8, static_cast<BYTE>(grayBand ? 1 : 3), 0, 0, nullptr};
      break;
    case BMF_16BPP: kind = kKindDirect; *format = {1, 16, 3, 0, 0, nullptr}; break;
    case BMF_24BPP: kind = kKindDirect; *format = {1, 24, 3, 1, 0, nullptr}; break;
    case BMF_32BPP: kind = kKindDirect; *format = {1, 32, 3, 1, 0, nullptr}; break;
    // clang-format on
    default: break;
  }
  format->bandCode = bandCode;
  format->xlate = pxlo;

  out->surfaceType = pso->iType;
  out->kind = kind;
  out->bitmapFlags = static_cast<USHORT>(
      pso->fjBitmap | ((pso->fjBitmap & BMF_TOPDOWN) == 0 ? kBitmapBottomUp : 0));
  out->format = format;
  out->scan0 = static_cast<BYTE*>(pso->pvScan0);
  out->width = pso->sizlBitmap.cx;
  out->height = pso->sizlBitmap.cy;
  // The sign of lDelta is dropped here and the direction is carried by kBitmapBottomUp: an lDelta
  // of -2400 on a bottom-up bitmap becomes stride 2400, and RowStep restores -2400.
  out->stride = static_cast<ULONG>(std::labs(pso->lDelta));
  out->rect = rect != nullptr ? *rect : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  out->clipComplexity = pco != nullptr ? pco->iDComplexity : DC_TRIVIAL;
  out->clip = pco;
}
