// EngTextOut: opaque rectangle, glyph images as masks of the foreground brush, then the
// extra rectangles (underlines and strike-outs). Glyphs of a solid colour under PATCOPY are
// copied straight from their bits; every other case goes through the transfer loop.
#include "../clip_region.h"
#include "blit.h"
#include "device_punt.h"
#include "solid_glyphs.h"
#include "ternary_rop.h"

namespace {

// Only all four zeros end the list; an empty rectangle with a nonzero coordinate does not.
bool IsEndOfList(const RECTL& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// The blit is taken by value: the mask set here points to a local view and must not reach the
// caller's blit, which later draws the extra rectangles unmasked. A glyph without an image counts
// as drawn.
bool DrawGlyph(engine::Blit blit, CLIPOBJ* pco, const GLYPHPOS& gp) {
  if (gp.pgdf == nullptr || gp.pgdf->pgb == nullptr) return true;
  const GLYPHBITS* gb = gp.pgdf->pgb;
  if (gb->sizlBitmap.cx <= 0 || gb->sizlBitmap.cy <= 0) return true;
  RECTL rect{gp.ptl.x + gb->ptlOrigin.x, gp.ptl.y + gb->ptlOrigin.y, 0, 0};
  rect.right = rect.left + gb->sizlBitmap.cx;
  rect.bottom = rect.top + gb->sizlBitmap.cy;
  engine::BitmapView bits;
  bits.scan0 = const_cast<BYTE*>(gb->aj);
  bits.delta = (gb->sizlBitmap.cx + 7) / 8;
  bits.width = gb->sizlBitmap.cx;
  bits.height = gb->sizlBitmap.cy;
  bits.format = BMF_1BPP;
  bits.bpp = 1;
  blit.mask = &bits;
  // Turns target coordinates into mask ones: with rect.left = 100 the shift is -100, and target
  // pixel 103 uses mask column 3.
  blit.maskDx = -rect.left;
  blit.maskDy = -rect.top;
  // 0xAA keeps the destination where the glyph bit is 0.
  blit.background = 0xAA;
  return engine::RunBlit(blit, pco, rect);
}

}  // namespace

BOOL EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                MIX mix) {
  if (engine::IsDeviceSurface(pso)) {
    return engine::PuntTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                               pptlOrg, mix);
  }
  engine::Blit blit;
  if (pstro == nullptr || pboFore == nullptr || !engine::BitmapOf(pso, &blit.target) ||
      engine::IsRleFormat(blit.target.format) || blit.target.bpp == 0) {
    return FALSE;
  }
  // Painted before the glyphs, which would otherwise be covered by it.
  if (prclOpaque != nullptr) {
    if (pboOpaque == nullptr || !EngBitBlt(pso, nullptr, nullptr, pco, nullptr, prclOpaque, nullptr,
                                           nullptr, pboOpaque, pptlOrg, 0xF0F0)) {
      return FALSE;
    }
  }
  engine::PatternOperand fore;
  if (!engine::MakePatternOperand(pboFore, pptlOrg, blit.target.bpp, &fore)) return FALSE;
  blit.pattern = &fore;
  blit.foreground = engine::Rop3OfMix(mix & 0xFF);
  blit.background = blit.foreground;

  // A solid colour copied (the common case) is written straight from the glyph bits.
  std::vector<RECTL> rects;
  const bool solidCopy = fore.solid && blit.foreground == 0xF0;
  // The clip is resolved once for all glyphs. Bounding it by the surface also keeps SolidGlyphs
  // from writing outside the target, as it does no bounds check of its own.
  if (solidCopy && !engine::ClipRectanglesFor(pco, {0, 0, blit.target.width, blit.target.height},
                                              CD_RIGHTDOWN, &rects)) {
    return FALSE;
  }
  // Keeps a reference to blit.target, so blit must outlive it. Without solidCopy it holds no
  // rectangles and is not used.
  const engine::SolidGlyphs solid(blit.target, fore.solidValue, std::move(rects));
  STROBJ_vEnumStart(pstro);
  bool more = true;
  while (more) {
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    // The result tells whether more batches follow, so the batch that comes with FALSE still has
    // to be drawn.
    more = STROBJ_bEnum(pstro, &count, &glyphs) != FALSE;
    for (ULONG i = 0; i < count && glyphs != nullptr; ++i) {
      if (solidCopy) {
        solid.Draw(glyphs[i]);
      } else if (!DrawGlyph(blit, pco, glyphs[i])) {
        return FALSE;
      }
    }
  }
  for (RECTL* r = prclExtra; r != nullptr && !IsEndOfList(*r); ++r) {
    if (!engine::RunBlit(blit, pco, *r)) return FALSE;
  }
  return TRUE;
}
