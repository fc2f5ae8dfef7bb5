// The engine's one transfer loop: every drawing service resolves its operands into a Blit
// and runs it over the clip region, row by row, through a RowComposer.
#pragma once

#include <vector>

#include "../color_translation.h"
#include "../engine_internal.h"
#include "row_composer.h"

namespace engine {

// A brush as a pattern in a destination's pixel format. Pattern pixel (0, 0) lies at the
// origin and the pattern repeats from there.
struct PatternOperand {
  bool solid = true;
  ULONG solidValue = 0;
  LONG width = 0;
  LONG height = 0;
  LONG originX = 0;
  LONG originY = 0;
  std::vector<ULONG> pixels;  // destination values, row after row
  std::vector<BYTE> bytes;    // the same in the destination's bytes, for whole-byte pixels
  std::vector<BYTE> mask;     // the brush mask's bit of each pixel; empty without a mask

  bool HasMask() const { return !mask.empty(); }
  size_t IndexOf(LONG x, LONG y) const;
  ULONG At(LONG x, LONG y) const { return solid ? solidValue : pixels[IndexOf(x, y)]; }
  bool MaskAt(LONG x, LONG y) const { return mask[IndexOf(x, y)] != 0; }
};

// false for a pattern brush whose pattern the engine cannot read.
bool MakePatternOperand(BRUSHOBJ* pbo, const POINTL* origin, ULONG bpp, PatternOperand* out);

struct Blit {
  BitmapView target;
  // The source pixel of target pixel (x, y) is (x + sourceDx, y + sourceDy).
  const BitmapView* source = nullptr;
  LONG sourceDx = 0;
  LONG sourceDy = 0;
  const ColorTranslator* translator = nullptr;  // null: identity
  const PatternOperand* pattern = nullptr;
  // The mask bit of target pixel (x, y): mask (x + maskDx, y + maskDy), or the pattern's.
  const BitmapView* mask = nullptr;
  LONG maskDx = 0;
  LONG maskDy = 0;
  bool maskFromPattern = false;
  BYTE foreground = 0xCC;
  BYTE background = 0xCC;
};

// Runs the blit over the parts of area inside the target, the source and the mask that the
// clip object leaves. A source in the target's own pixels is walked in the order that reads
// every pixel before it is overwritten. False when the clip cannot be walked.
bool RunBlit(const Blit& blit, CLIPOBJ* pco, const RECTL& area);

// Row spans filled through a blit's pattern and foreground operation (no source; the
// background operation where a pattern with a mask has mask bit 0, when maskFromPattern),
// cut to the rectangles (of a clip region: they do not overlap).
class SpanFiller {
 public:
  SpanFiller(const Blit& blit, std::vector<RECTL> rects);
  void Fill(LONG y, LONG x0, LONG x1);

 private:
  const Blit& blit_;
  std::vector<RECTL> rects_;
  RowComposer composer_;
};

// The pixels of an RLE bitmap, decoded into store (top-down, zero where the data skips).
bool DecodeRle(const BitmapView& rle, std::vector<BYTE>* store, BitmapView* decoded);

// The bitmap behind a source SURFOBJ, RLE decoded into store when compressed.
bool SourceBitmapOf(SURFOBJ* pso, std::vector<BYTE>* store, BitmapView* view);

}  // namespace engine
