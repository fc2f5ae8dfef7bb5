// EngBitBlt and EngCopyBits: the engine's own bit-block transfer with any ROP4.
#include <algorithm>
#include <optional>

#include "blit.h"
#include "ternary_rop.h"

namespace {

RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

}  // namespace

BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
               XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
               BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  engine::Blit blit;
  if (prclTrg == nullptr || !engine::BitmapOf(psoTrg, &blit.target) ||
      engine::IsRleFormat(blit.target.format) || blit.target.bpp == 0) {
    return FALSE;
  }
  blit.foreground = static_cast<BYTE>(rop4 & 0xFF);
  blit.background = static_cast<BYTE>((rop4 >> 8) & 0xFF);
  bool needsSource = engine::RopUsesSource(blit.foreground) || engine::RopUsesSource(blit.background);
  bool needsPattern = engine::RopUsesPattern(blit.foreground) || engine::RopUsesPattern(blit.background);
  bool needsMask = blit.foreground != blit.background;
  RECTL area = Ordered(*prclTrg);

  std::vector<BYTE> decoded;
  engine::BitmapView source;
  std::optional<engine::ColorTranslator> translator;
  if (needsSource) {
    if (psoSrc == nullptr || pptlSrc == nullptr ||
        !engine::SourceBitmapOf(psoSrc, &decoded, &source)) {
      return FALSE;
    }
    blit.source = &source;
    blit.sourceDx = pptlSrc->x - area.left;
    blit.sourceDy = pptlSrc->y - area.top;
    translator.emplace(pxlo);
    blit.translator = &*translator;
  }

  engine::PatternOperand pattern;
  bool brushMask = needsMask && psoMask == nullptr && pbo != nullptr;
  if (needsPattern || brushMask) {
    if (pbo == nullptr) return FALSE;
    if (!engine::MakePatternOperand(pbo, pptlBrush, blit.target.bpp, &pattern)) return FALSE;
    blit.pattern = &pattern;
  }

  engine::BitmapView mask;
  if (needsMask && psoMask != nullptr) {
    if (!engine::BitmapOf(psoMask, &mask) || mask.format != BMF_1BPP) return FALSE;
    blit.mask = &mask;
    blit.maskDx = (pptlMask != nullptr ? pptlMask->x : 0) - area.left;
    blit.maskDy = (pptlMask != nullptr ? pptlMask->y : 0) - area.top;
  } else if (brushMask && pattern.HasMask()) {
    blit.maskFromPattern = true;
  } else if (needsMask) {
    blit.background = blit.foreground;  // no mask anywhere: the foreground everywhere
  }
  return engine::RunBlit(blit, pco, area) ? TRUE : FALSE;
}

BOOL EngCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                 RECTL* prclDst, POINTL* pptlSrc) {
  return EngBitBlt(psoDst, psoSrc, nullptr, pco, pxlo, prclDst, pptlSrc, nullptr, nullptr,
                   nullptr, 0xCCCC);
}
