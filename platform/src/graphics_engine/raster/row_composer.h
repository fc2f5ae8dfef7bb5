// One ROP4 applied to a span of pixels of a destination row. The operands (source, pattern,
// mask) are laid into buffers in the destination's own pixel format, aligned with the
// destination bytes of the span, so the raster operation runs on whole bytes; pixels of a
// partial first or last byte outside the span are kept.
#pragma once

#include <vector>

#include "pixel_access.h"
#include "platform/types.h"

namespace engine {

class RowComposer {
 public:
  // foreground applies where the mask is 1 (or everywhere without a mask), background where
  // it is 0.
  RowComposer(ULONG bpp, BYTE foreground, BYTE background, bool useMask);

  // Starts the span of pixels [x0, x1); clears the operand buffers.
  void Begin(LONG x0, LONG x1);

  void PutSource(LONG x, ULONG value) { WritePixel(source_.data(), Relative(x), bpp_, value); }
  void PutPattern(LONG x, ULONG value) { WritePixel(pattern_.data(), Relative(x), bpp_, value); }
  void PutMask(LONG x, bool foreground) {
    WritePixel(mask_.data(), Relative(x), bpp_, foreground ? PixelBits(bpp_) : 0);
  }
  // Every pattern pixel of the span set to value.
  void FillPattern(ULONG value);
  // The source and pattern buffers as bytes, for whole-byte pixels (byte 0 is pixel x0).
  BYTE* SourceBytes() { return source_.data(); }
  BYTE* PatternBytes() { return pattern_.data(); }

  // Applies the operation to the span of row (the destination's scan line).
  void Finish(BYTE* row);

  ULONG bpp() const { return bpp_; }

 private:
  LONG Relative(LONG x) const { return x - firstPixel_; }

  ULONG bpp_;
  BYTE foreground_;
  BYTE background_;
  bool useMask_;
  LONG x0_ = 0;
  LONG x1_ = 0;
  LONG firstPixel_ = 0;  // pixel at byte 0 of the buffers
  size_t firstByte_ = 0;
  size_t count_ = 0;
  std::vector<BYTE> source_;
  std::vector<BYTE> pattern_;
  std::vector<BYTE> mask_;
  std::vector<BYTE> other_;
};

}  // namespace engine
