// EngBitBlt and EngCopyBits: the engine's own bit-block transfer with any ROP4.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "blit.h"
#include "device_punt.h"
#include "ternary_rop.h"

namespace {

// The offset from a to b when it fits 32 bits; an offset beyond them reaches nothing.
bool OffsetOf(LONG from, LONG to, LONG* offset) {
  // The subtraction is done in 64 bits because two LONGs can lie further apart than a LONG can
  // hold: from -2147483648 to 1 is 2147483649, which is refused.
  int64_t d = int64_t{to} - from;
  if (d < INT32_MIN || d > INT32_MAX) return false;
  *offset = static_cast<LONG>(d);
  return true;
}

RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

}  // namespace

BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
               RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
               ROP4 rop4) {
  // A device surface has to go first: the code below needs pixels it can address. The punt calls
  // back into this function with a memory bitmap as the target.
  if (engine::IsDeviceSurface(psoTrg)) {
    return engine::PuntBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                              pptlBrush, rop4);
  }
  engine::Blit blit;
  if (prclTrg == nullptr || !engine::BitmapOf(psoTrg, &blit.target) ||
      engine::IsRleFormat(blit.target.format) || blit.target.bpp == 0) {
    return FALSE;
  }
  // The low byte applies where the mask bit is 1, the next byte where it is 0. For 0xAACC the
  // foreground is 0xCC and the background 0xAA; equal bytes, as in 0xCCCC, make a mask pointless.
  blit.foreground = static_cast<BYTE>(rop4 & 0xFF);
  blit.background = static_cast<BYTE>((rop4 >> 8) & 0xFF);
  bool needsSource =
      engine::RopUsesSource(blit.foreground) || engine::RopUsesSource(blit.background);
  bool needsPattern =
      engine::RopUsesPattern(blit.foreground) || engine::RopUsesPattern(blit.background);
  bool needsMask = blit.foreground != blit.background;
  // The source and mask points belong to the top left corner of the ordered rectangle, so the
  // offsets below are taken from area, not from *prclTrg.
  RECTL area = Ordered(*prclTrg);

  // These locals are declared at function level because blit keeps plain pointers to them until
  // RunBlit returns.
  std::vector<BYTE> decoded;
  engine::BitmapView source;
  std::optional<engine::ColorTranslator> translator;
  if (needsSource) {
    if (psoSrc == nullptr || pptlSrc == nullptr ||
        !engine::SourceBitmapOf(psoSrc, &decoded, &source)) {
      return FALSE;
    }
    blit.source = &source;
    if (!OffsetOf(area.left, pptlSrc->x, &blit.sourceDx) ||
        !OffsetOf(area.top, pptlSrc->y, &blit.sourceDy)) {
      // An offset this large puts the source outside the target's reach, so there is nothing to
      // draw and the call still succeeds.
      return TRUE;
    }
    translator.emplace(pxlo);
    blit.translator = &*translator;
  }

  engine::PatternOperand pattern;
  // Without a mask surface the brush may supply the mask, so the pattern is resolved even when
  // neither operation uses it as a colour.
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
    if (!OffsetOf(area.left, pptlMask != nullptr ? pptlMask->x : 0, &blit.maskDx) ||
        !OffsetOf(area.top, pptlMask != nullptr ? pptlMask->y : 0, &blit.maskDy)) {
      return TRUE;
    }
  } else if (brushMask && pattern.HasMask()) {
    blit.maskFromPattern = true;
  } else if (needsMask) {
    // Equal operations make UsesMask false, so RunBlit does not look for a mask.
    blit.background = blit.foreground;  // no mask anywhere: the foreground everywhere
  }
  return engine::RunBlit(blit, pco, area) ? TRUE : FALSE;
}

BOOL EngCopyBits(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                 POINTL* pptlSrc) {
  // Both bytes are the same source copy, so neither a mask nor a brush is needed and both may be
  // null.
  return EngBitBlt(psoDst, psoSrc, nullptr, pco, pxlo, prclDst, pptlSrc, nullptr, nullptr, nullptr,
                   0xCCCC);
}
