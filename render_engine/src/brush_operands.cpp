// Brushes as operands of a drawing call: the realized image in the target's format with the
// brush origin, or the solid colour as a 1 × 1 compact operand.
#include <cstring>

#include "brush_layout.h"
#include "geometry.h"
#include "gray_tables.h"

namespace {

// The solid-colour operand for a grey target (one grey byte) or a colour one (the colour's
// bytes as they are).
void FillSolidRecord(RenderContext* context, ULONG color, bool grayBand, SolidColorRecord* out,
                     PixelFormat* format) {
  ULONG flags = context->surfaceFlags;
  *format = PixelFormat{};
  format->planes = 1;
  format->packed = 1;
  if (grayBand) {
    format->bitsPerPixel = 8;
    format->channels = 1;
    format->bandCode = (flags & VX_FLAG_GRAY_INDICES) != 0 ? kBandCodeGrayIndices : kBandCodeGray;
  } else {
    format->bitsPerPixel = 24;
    format->channels = 3;
    format->bandCode = (flags & VX_FLAG_RED_LOW) != 0 ? kBandCodeColorRedLow : kBandCodeColor;
  }
  std::memset(out, 0, sizeof *out);
  if (grayBand) {
    out->pixel[0] = GrayOfSolidColor(context, color);
  } else {
    out->pixel[0] = static_cast<BYTE>(color);
    out->pixel[1] = static_cast<BYTE>(color >> 8);
    out->pixel[2] = static_cast<BYTE>(color >> 16);
  }
  SurfaceStruct& s = out->surface;
  s.surfaceType = STYPE_DEVBITMAP;
  s.kind = kKindCompact;
  s.bitmapFlags = 0;
  s.format = format;
  s.scan0 = out->pixel;
  s.width = 1;
  s.height = 1;
  s.stride = 4;
  s.rect = RECTL{0, 0, 0, 0};
  s.clipComplexity = DC_TRIVIAL;
  s.clip = nullptr;
}

}  // namespace

void FillSolidInfo(RenderContext* context, ULONG color, SolidColorRecord* out,
                   PixelFormat* format) {
  FillSolidRecord(context, color, context->surfaceKind == VX_BAND_GRAY8, out, format);
}

SurfaceStruct* SelectBrush(RenderContext* context, BRUSHOBJ* pbo, const SurfaceStruct* target,
                           void* brush, PixelFormat* localFormat) {
  if (localFormat != nullptr) {
    // The band's format is the target's, except for a 24-bit bitmap drawn on while the band
    // is grey: it takes the colour as it is.
    auto* solid = static_cast<SolidColorRecord*>(brush);
    FillSolidRecord(context, pbo->iSolidColor, target->format->channels == 1, solid, localFormat);
    return &solid->surface;
  }
  auto* color = static_cast<BrushImageHeader*>(brush);
  if (target->format->channels != 1) return &color->surface;
  uint64_t stride = color->surface.stride;
  auto* gray =
      NextBrushImage(color->surface.scan0, stride, static_cast<uint64_t>(color->surface.height));
  return &gray->surface;
}

const SurfaceStruct* QueryMaskBitmap(const SurfaceStruct* brush) {
  if (brush == nullptr || brush->kind == kKindCompact) return nullptr;
  uint64_t height = static_cast<uint64_t>(brush->height);
  BrushImageHeader* next = NextBrushImage(brush->scan0, brush->stride, height);
  if (brush->format->bitsPerPixel == 24) {
    next = NextBrushImage(next->surface.scan0, next->surface.stride, height);
  }
  return &next->surface;
}

BOOL QueryBrushOperand(RenderContext* context, BRUSHOBJ* pbo, const SurfaceStruct* target,
                       const POINTL* origin, BrushOperand* out) {
  if (pbo->iSolidColor != BRUSH_REALIZE) {
    out->surface = *SelectBrush(context, pbo, target, &out->solid, &out->format);
    return TRUE;
  }
  void* realization = pbo->pvRbrush != nullptr ? pbo->pvRbrush : BRUSHOBJ_pvGetRbrush(pbo);
  if (realization == nullptr) return FALSE;
  out->surface = *SelectBrush(context, pbo, target, realization, nullptr);
  LONG x = origin != nullptr ? origin->x : 0;
  LONG y = origin != nullptr ? origin->y : 0;
  out->surface.rect =
      RECTL{x, PositiveRemainder(int64_t{y} + context->bandOffset, out->surface.height), 0, 0};
  return TRUE;
}
