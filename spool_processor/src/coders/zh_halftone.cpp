// The grey screen: an ordered dither of 8-bit grey lines to 1-bit black lines.
#include <cstddef>

#include "coders/block_coders.h"
#include "coders/coder_paths.h"

namespace {

// Pixels [8 byte + from, 8 byte + to) of one output byte; the other bits stay 0.
BYTE ScreenByte(const BYTE* source, const BYTE* gamma, const BYTE* thresholds, DWORD byte,
                DWORD from, DWORD to) {
  unsigned bits = 0;
  for (DWORD c = from; c < to; ++c) {
    bits |= unsigned{thresholds[c] <= gamma[source[8 * byte + c]]} << (7 - c);
  }
  return static_cast<BYTE>(bits);
}

// Output bytes [from, to), all eight pixels of each, the loop over a byte's pixels unrolled.
void ScreenWholeBytes(BYTE* output, const BYTE* source, const BYTE* gamma, const BYTE* thresholds,
                      DWORD from, DWORD to) {
  for (DWORD byte = from; byte < to; ++byte) {
    const BYTE* pixels = source + 8 * static_cast<size_t>(byte);
    unsigned bits = 0;
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) bits |= unsigned{thresholds[c] <= gamma[pixels[c]]} << (7 - c);
    output[byte] = static_cast<BYTE>(bits);
  }
}

}  // namespace

void ZHHalftone(BYTE* output, const BYTE* source, const BYTE* gamma, DWORD firstPixel,
                LONG pageLine, DWORD endPixel, SHORT orientation) {
  if (output == nullptr || source == nullptr || gamma == nullptr || endPixel <= firstPixel) return;
  const BYTE(*matrix)[8] = orientation == 1 ? Pattern1P : Pattern1L;
  const BYTE* thresholds = matrix[((pageLine % 8) + 8) % 8];
  const DWORD firstByte = firstPixel / 8;
  const DWORD lastByte = (endPixel - 1) / 8;
  if (CoderFastPaths() && lastByte > firstByte + 1) {
    // The bytes between the first and the last hold eight screened pixels each.
    output[firstByte] = ScreenByte(source, gamma, thresholds, firstByte, firstPixel % 8, 8);
    ScreenWholeBytes(output, source, gamma, thresholds, firstByte + 1, lastByte);
    output[lastByte] = ScreenByte(source, gamma, thresholds, lastByte, 0, endPixel - 8 * lastByte);
    return;
  }
  for (DWORD byte = firstByte; byte <= lastByte; ++byte) {
    const DWORD from = byte == firstByte ? firstPixel % 8 : 0;
    const DWORD to = byte == lastByte ? endPixel - 8 * byte : 8;
    output[byte] = ScreenByte(source, gamma, thresholds, byte, from, to);
  }
}
