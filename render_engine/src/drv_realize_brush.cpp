// VXDrvRealizeBrush: the graphics engine's pattern realized into the engine's own images. An
// 8 × 8 one-bit pattern (the hatch brushes) is first enlarged by the stretch brush rate, so
// that its lines keep their size on the page at the printer's resolution.
#include "bitmaps.h"
#include "brushes.h"
#include "exports.h"
#include "surfaces.h"

namespace {

constexpr LONG kHatchSize = 8;

// A 1-bpp bitmap of the hatch enlarged to size × size, made, locked and released here.
class EnlargedHatch {
 public:
  ~EnlargedHatch() {
    VXUnLockBitmap(context_, locked_);
    if (bitmap_ != nullptr) VXDeleteSurface(context_, bitmap_);
  }

  // Stretches the 8 × 8 pattern onto the new bitmap (COLORONCOLOR: every pattern bit
  // becomes a size / 8 square); false when the graphics engine cannot.
  bool Make(RenderContext* context, SURFOBJ* pattern, XLATEOBJ* pxlo, LONG size) {
    context_ = context;
    bitmap_ = VXCreateBitmap(context, size, size, ((size + 7) / 8 + 3) / 4 * 4, BMF_1BPP);
    if (bitmap_ == nullptr) return false;
    locked_ = VXLockBitmap(context, context->device, bitmap_, 0);
    if (locked_ == nullptr) return false;
    CLIPOBJ* clip = EngCreateClip();
    if (clip == nullptr) return false;
    clip->rclBounds = RECTL{0, 0, size, size};
    clip->iDComplexity = DC_TRIVIAL;
    // The bits go through as they are: 0 stays 0 and 1 (0xFFFFFF in one bit) stays 1.
    ULONG bits[2] = {0x000000, 0xFFFFFF};
    XLATEOBJ xlate = *pxlo;
    xlate.cEntries = 2;
    xlate.pulXlate = bits;
    RECTL to{0, 0, size, size};
    RECTL from{0, 0, kHatchSize, kHatchSize};
    BOOL stretched = EngStretchBlt(locked_, pattern, nullptr, clip, &xlate, nullptr, nullptr, &to,
                                   &from, nullptr, COLORONCOLOR);
    EngDeleteClip(clip);
    return stretched != FALSE;
  }

  SURFOBJ* surface() const { return locked_; }

 private:
  RenderContext* context_ = nullptr;
  HSURF bitmap_ = nullptr;
  SURFOBJ* locked_ = nullptr;
};

bool IsHatch(const SURFOBJ* pattern) {
  return pattern->iBitmapFormat == BMF_1BPP && pattern->sizlBitmap.cx == kHatchSize &&
         pattern->sizlBitmap.cy == kHatchSize;
}

}  // namespace

BOOL VXDrvRealizeBrush(RenderContext* context, BRUSHOBJ* pbo, SURFOBJ* psoTarget,
                       SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch) {
  if (context == nullptr || pbo == nullptr) return FALSE;
  SURFOBJ* target = QuerySurfobj(context, psoTarget);
  context->currentTarget = target;
  if (target == nullptr || psoPattern == nullptr ||
      !ConfirmBitmapFormat(target, psoPattern, psoMask)) {
    return FALSE;
  }
  XLATEOBJ* xlate = QueryXlateobj(context, pxlo, psoPattern);
  if (xlate == nullptr) return FALSE;

  SURFOBJ* pattern = psoPattern;
  SURFOBJ* mask = psoMask;
  EnlargedHatch hatch;
  ULONG rate = context->stretchBrushRate;
  if (rate != kStretchBrushRateDefault && IsHatch(psoPattern)) {
    uint64_t size = uint64_t{rate} * kHatchSize / 100;
    if (size == 0 || size > 0x7FFF) return FALSE;
    if (!hatch.Make(context, psoPattern, xlate, static_cast<LONG>(size))) return FALSE;
    pattern = hatch.surface();
    mask = nullptr;
  }

  SurfaceStruct patternStruct;
  PixelFormat patternFormat;
  FillSurfaceStruct(context, &patternStruct, &patternFormat, pattern, xlate, nullptr, nullptr);
  SurfaceStruct maskStruct;
  PixelFormat maskFormat;
  if (mask != nullptr) {
    FillSurfaceStruct(context, &maskStruct, &maskFormat, mask, nullptr, nullptr, nullptr);
  }
  PVOID block = AllocBrushMemory(pbo, &patternStruct, iHatch);
  if (block == nullptr || !VXRealizeBrush(context, block, &patternStruct,
                                          mask != nullptr ? &maskStruct : nullptr, iHatch)) {
    return FALSE;
  }
  pbo->pvRbrush = block;
  return TRUE;
}
