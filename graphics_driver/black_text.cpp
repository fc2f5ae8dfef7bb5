/*
 * Keeps the black-text plane free of text that later drawing covers, by painting white over the
 * affected area, and translates mix codes into raster operations. WithoutBlackText reduces the
 * rectangle and the clip to plain rectangles and paints them one at a time.
 */
#include "black_text.h"

#include <algorithm>

const BYTE Rop2ToRop3[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                             0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};

// The low byte of the mix is the foreground code and the next byte the background code, and the
// result keeps that order: 0x0D0D gives 0xF0F0. Code 16 wraps to entry 0.
ROP4 MixToRop4(MIX mix) {
  return Rop2ToRop3[mix & 0xF] | (ROP4{Rop2ToRop3[(mix >> 8) & 0xF]} << 8);
}

// Rectangles that do not overlap give an inverted result, such as left 20 and right 10, which
// IsEmpty catches before painting.
RECTL CorrectRect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

namespace {

constexpr ULONG kWhite = 0xFFFFFF;
constexpr MIX kWhiteMix = 0x0F0F;
constexpr ULONG kClipBatch = 50;

struct RectBatch {
  ULONG c;
  RECTL arcl[kClipBatch];
};

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

void PaintWhite(PDEV* pdev, CLIPOBJ* clip) {
  BRUSHOBJ white{kWhite, nullptr, 0};
  EngPaint(pdev->BlackTextSurface, clip, &white, nullptr, kWhiteMix);
}

void PaintWhiteRect(PDEV* pdev, CLIPOBJ* area, const RECTL& rect) {
  if (IsEmpty(rect)) return;
  area->rclBounds = rect;
  PaintWhite(pdev, area);
}

}  // namespace

void WithoutBlackText(PDEV* pdev, const RECTL* rect, CLIPOBJ* clip) {
  if (rect == nullptr) {
    PaintWhite(pdev, clip);
    return;
  }
  CLIPOBJ* area = EngCreateClip();
  if (area == nullptr) return;
  // With DC_RECT the bounds alone describe the region, so one clip object can serve for each
  // rectangle in turn.
  area->iDComplexity = DC_RECT;
  if (clip == nullptr) {
    PaintWhiteRect(pdev, area, *rect);
  } else if (clip->iDComplexity == DC_TRIVIAL || clip->iDComplexity == DC_RECT) {
    PaintWhiteRect(pdev, area, CorrectRect(clip->rclBounds, *rect));
  } else {
    CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
    RectBatch batch;
    BOOL more = TRUE;
    while (more) {
      // Reset before each call, so that a call that writes nothing does not paint the previous
      // batch again.
      batch.c = 0;
      more = CLIPOBJ_bEnum(clip, sizeof batch, reinterpret_cast<ULONG*>(&batch));
      for (ULONG i = 0; i < batch.c && i < kClipBatch; ++i) {
        PaintWhiteRect(pdev, area, CorrectRect(batch.arcl[i], *rect));
      }
    }
  }
  EngDeleteClip(area);
}
