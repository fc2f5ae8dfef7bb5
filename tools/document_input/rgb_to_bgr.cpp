#include "rgb_to_bgr.h"

#include <immintrin.h>

#include <array>

#include "shared/generic_routines.h"

namespace docinput {
namespace {

// Byte selectors of one shuffle: output register `out` (bytes 16 × out to 16 × out + 15 of 16
// pixels) taken from input register `in`; 0x80 selects nothing.
constexpr std::array<int8_t, 16> Selector(int out, int in) {
  std::array<int8_t, 16> s{};
  for (int i = 0; i < 16; ++i) {
    const int j = 16 * out + i;                // output byte
    const int from = 3 * (j / 3) + 2 - j % 3;  // the byte of the same pixel, blue and red swapped
    s[static_cast<size_t>(i)] =
        from / 16 == in ? static_cast<int8_t>(from % 16) : static_cast<int8_t>(-128);
  }
  return s;
}

template <int Out, int In>
__attribute__((target("ssse3"))) __m128i Pick(__m128i v) {
  static constexpr std::array<int8_t, 16> kSelector = Selector(Out, In);
  return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSelector.data())));
}

void SwapPixels(const uint8_t* rgb, uint8_t* bgr, int32_t from, int32_t to) {
  for (int32_t x = 3 * from; x < 3 * to; x += 3) {
    const uint8_t red = rgb[x];
    bgr[x + 1] = rgb[x + 1];
    bgr[x] = rgb[x + 2];
    bgr[x + 2] = red;
  }
}

// Sixteen pixels (48 bytes) a step: all three loads come before the stores, and no step reads
// what another stored, so the rows may be turned in place at full speed.
__attribute__((target("ssse3"))) void RgbRowsToBgrShuffled(const uint8_t* rgb, ptrdiff_t rgbStride,
                                                           int32_t width, int32_t rows,
                                                           uint8_t* bgr, ptrdiff_t bgrStride) {
  for (int32_t y = 0; y < rows; ++y, rgb += rgbStride, bgr += bgrStride) {
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
      const uint8_t* in = rgb + 3 * x;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
      const __m128i first = _mm_or_si128(Pick<0, 0>(a), Pick<0, 1>(b));
      const __m128i second =
          _mm_or_si128(_mm_or_si128(Pick<1, 0>(a), Pick<1, 1>(b)), Pick<1, 2>(c));
      const __m128i third = _mm_or_si128(Pick<2, 1>(b), Pick<2, 2>(c));
      uint8_t* out = bgr + 3 * x;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), third);
    }
    SwapPixels(rgb, bgr, x, width);
  }
}

}  // namespace

void RgbRowsToBgrGeneric(const uint8_t* rgb, ptrdiff_t rgbStride, int32_t width, int32_t rows,
                         uint8_t* bgr, ptrdiff_t bgrStride) {
  for (int32_t y = 0; y < rows; ++y, rgb += rgbStride, bgr += bgrStride) {
    SwapPixels(rgb, bgr, 0, width);
  }
}

void RgbRowsToBgr(const uint8_t* rgb, ptrdiff_t rgbStride, int32_t width, int32_t rows,
                  uint8_t* bgr, ptrdiff_t bgrStride) {
  static const bool shuffle = __builtin_cpu_supports("ssse3") && !GenericRoutinesForced();
  if (shuffle) {
    RgbRowsToBgrShuffled(rgb, rgbStride, width, rows, bgr, bgrStride);
  } else {
    RgbRowsToBgrGeneric(rgb, rgbStride, width, rows, bgr, bgrStride);
  }
}

}  // namespace docinput
