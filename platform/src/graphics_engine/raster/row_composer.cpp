/*
 * Combines the operands of a row span with the destination bytes. Begin sizes and clears the
 * buffers, the Put methods and FillPattern lay the operands in, and Finish writes the result,
 * relying on the span that Begin set. The same object can go through these steps again for another
 * span.
 */
#include "row_composer.h"

#include <cstring>

#include "ternary_rop.h"

namespace engine {

RowComposer::RowComposer(ULONG bpp, BYTE foreground, BYTE background, bool useMask)
    : bpp_(bpp), foreground_(foreground), background_(background), useMask_(useMask) {}

void RowComposer::Begin(LONG x0, LONG x1) {
  x0_ = x0;
  x1_ = x1;
  firstByte_ = static_cast<size_t>(x0) * bpp_ / 8;
  size_t endByte = (static_cast<size_t>(x1) * bpp_ + 7) / 8;
  count_ = endByte - firstByte_;
  // At 4 bpp the span [3, 6) covers bytes 1 and 2, so the buffers start at pixel 2.
  firstPixel_ = bpp_ < 8 ? static_cast<LONG>(firstByte_ * 8 / bpp_) : x0;
  source_.assign(count_, 0);
  pattern_.assign(count_, 0);
  if (useMask_) mask_.assign(count_, 0);
}

void RowComposer::FillPattern(ULONG value) {
  switch (bpp_) {
    case 1: std::memset(pattern_.data(), (value & 1) != 0 ? 0xFF : 0x00, count_); return;
    // Multiplying by 0x11 copies the nibble into both halves: 0x0A becomes 0xAA.
    case 4: std::memset(pattern_.data(), static_cast<int>((value & 0x0F) * 0x11), count_); return;
    case 8: std::memset(pattern_.data(), static_cast<int>(value & 0xFF), count_); return;
    default:
      for (LONG x = x0_; x < x1_; ++x) PutPattern(x, value);
      return;
  }
}

void RowComposer::Finish(BYTE* row) {
  BYTE* d = row + firstByte_;
  // Kept for the edge repair below; the span must hold at least one pixel, or there is no last
  // byte.
  BYTE first = d[0];
  BYTE last = d[count_ - 1];
  if (useMask_) {
    // The background operation works on a copy, because both operations need the original
    // destination.
    other_.assign(d, d + count_);
    ApplyRop3(background_, other_.data(), source_.data(), pattern_.data(), count_);
  }
  ApplyRop3(foreground_, d, source_.data(), pattern_.data(), count_);
  if (useMask_) {
    for (size_t i = 0; i < count_; ++i) {
      d[i] = static_cast<BYTE>((d[i] & mask_[i]) | (other_[i] & ~mask_[i]));
    }
  }
  if (bpp_ >= 8) return;
  // At 1 bpp the span [2, 5) gives masks 0x3F and 0xF8 on the same byte, so only bits 0x38 change.
  ULONG startBit = static_cast<ULONG>(x0_) * bpp_ % 8;
  ULONG endBit = static_cast<ULONG>(x1_) * bpp_ % 8;
  BYTE firstMask = static_cast<BYTE>(0xFF >> startBit);
  BYTE lastMask = static_cast<BYTE>(endBit == 0 ? 0xFF : 0xFF << (8 - endBit));
  d[0] = static_cast<BYTE>((d[0] & firstMask) | (first & ~firstMask));
  d[count_ - 1] = static_cast<BYTE>((d[count_ - 1] & lastMask) | (last & ~lastMask));
}

}  // namespace engine
