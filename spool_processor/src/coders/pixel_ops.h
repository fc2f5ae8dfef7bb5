// The two forms of the statistics the colour coders' classifiers take over a block's pixels:
// PlainPixelOps, the plain loops of block_pixels.h, and VectorPixelOps, the same results from
// SSE2 instructions (16 pixels of a channel at once; every x86-64 processor has them). On other
// targets VectorPixelOps is the plain form, which compilers vectorise as they can. The
// classifier tables are built for each form (the generic one stays reachable through
// QD5293_GENERIC=1 and SetCoderFastPaths).
#pragma once

#include "coders/block_pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct PlainPixelOps {
  template <int N>
  static PixelClasses Classify(const BlockPixels<N>& pixels) {
    return ClassifyPixels(pixels);
  }
  template <int N>
  static ChannelBounds Bounds(const BlockPixels<N>& pixels, PixelMask group) {
    return BoundsOf(pixels, group);
  }
  template <int N>
  static ColorSum Sum(const BlockPixels<N>& pixels, PixelMask group) {
    return SumOf(pixels, group);
  }
  template <int N>
  static PixelMask Below(const BlockPixels<N>& pixels, int channel, int threshold,
                         PixelMask group) {
    return PixelsBelow(pixels, channel, threshold, group);
  }
  template <int N>
  static PixelMask Above(const BlockPixels<N>& pixels, int channel, int threshold,
                         PixelMask group) {
    return PixelsAbove(pixels, channel, threshold, group);
  }
};

#if defined(__SSE2__)

namespace pixel_ops_detail {

inline __m128i Load(const BYTE* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Bit n of the result: the top bit of byte n of each 16-byte vector, vector k at bit 16 k.
template <int N, class Bytes>
PixelMask BitsOfVectors(Bytes bytesAt) {
  PixelMask bits = 0;
#pragma GCC unroll 4
  for (int n = 0; n < N; n += 16) {
    bits |= PixelMask{static_cast<uint16_t>(_mm_movemask_epi8(bytesAt(n)))} << n;
  }
  return bits;
}

// The group's 16 pixels from pixel n on as bytes, 0xFF in the group: built in registers, as a
// vector load of bytes stored just before would wait for the stores.
inline __m128i GroupBytes(PixelMask group, int n) {
  return _mm_set_epi64x(static_cast<long long>(kByteMaskOfBits[(group >> (n + 8)) & 0xFF]),
                        static_cast<long long>(kByteMaskOfBits[(group >> n) & 0xFF]));
}

inline int LowestByte(__m128i v) {
  v = _mm_min_epu8(v, _mm_srli_si128(v, 8));
  v = _mm_min_epu8(v, _mm_srli_si128(v, 4));
  v = _mm_min_epu8(v, _mm_srli_si128(v, 2));
  v = _mm_min_epu8(v, _mm_srli_si128(v, 1));
  return _mm_cvtsi128_si32(v) & 0xFF;
}

inline int HighestByte(__m128i v) {
  v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
  return _mm_cvtsi128_si32(v) & 0xFF;
}

}  // namespace pixel_ops_detail

struct VectorPixelOps {
  template <int N>
  static PixelClasses Classify(const BlockPixels<N>& pixels) {
    using namespace pixel_ops_detail;
    static_assert(N % 16 == 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    PixelMask black = 0;
    PixelMask white = 0;
#pragma GCC unroll 4
    for (int n = 0; n < N; n += 16) {
      const __m128i red = Load(pixels.channel[0] + n);
      const __m128i green = Load(pixels.channel[1] + n);
      const __m128i blue = Load(pixels.channel[2] + n);
      const __m128i any = _mm_or_si128(_mm_or_si128(red, green), blue);
      const __m128i all = _mm_and_si128(_mm_and_si128(red, green), blue);
      black |= PixelMask{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)))} << n;
      white |= PixelMask{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(all, ones)))} << n;
    }
    return {black, white, kAllPixels<N> & ~(black | white)};
  }

  template <int N>
  static ChannelBounds Bounds(const BlockPixels<N>& pixels, PixelMask group) {
    using namespace pixel_ops_detail;
    __m128i in[N / 16];
    for (int n = 0; n < N; n += 16) in[n / 16] = GroupBytes(group, n);
    ChannelBounds bounds{};
    for (int channel = 0; channel < 3; ++channel) {
      __m128i low = _mm_set1_epi8(-1);
      __m128i high = _mm_setzero_si128();
#pragma GCC unroll 4
      for (int n = 0; n < N; n += 16) {
        const __m128i value = Load(pixels.channel[channel] + n);
        // Pixels outside the group count as 255 for the low bound and 0 for the high one.
        low =
            _mm_min_epu8(low, _mm_or_si128(value, _mm_andnot_si128(in[n / 16], _mm_set1_epi8(-1))));
        high = _mm_max_epu8(high, _mm_and_si128(value, in[n / 16]));
      }
      bounds.low[channel] = LowestByte(low);
      bounds.high[channel] = HighestByte(high);
    }
    return bounds;
  }

  template <int N>
  static ColorSum Sum(const BlockPixels<N>& pixels, PixelMask group) {
    using namespace pixel_ops_detail;
    __m128i in[N / 16];
    for (int n = 0; n < N; n += 16) in[n / 16] = GroupBytes(group, n);
    ColorSum total{static_cast<DWORD>(PixelCount(group)), {0, 0, 0}};
    for (int channel = 0; channel < 3; ++channel) {
      __m128i sum = _mm_setzero_si128();
#pragma GCC unroll 4
      for (int n = 0; n < N; n += 16) {
        const __m128i value = _mm_and_si128(Load(pixels.channel[channel] + n), in[n / 16]);
        sum = _mm_add_epi64(sum, _mm_sad_epu8(value, _mm_setzero_si128()));
      }
      sum = _mm_add_epi64(sum, _mm_srli_si128(sum, 8));
      total.sum[channel] = static_cast<DWORD>(_mm_cvtsi128_si32(sum));
    }
    return total;
  }

  template <int N>
  static PixelMask Below(const BlockPixels<N>& pixels, int channel, int threshold,
                         PixelMask group) {
    using namespace pixel_ops_detail;
    if (threshold <= 0) return 0;
    const __m128i limit = _mm_set1_epi8(static_cast<char>(std::min(threshold, 256) - 1));
    const BYTE* values = pixels.channel[channel];
    return BitsOfVectors<N>([&](int n) {
             const __m128i value = Load(values + n);
             return _mm_cmpeq_epi8(_mm_min_epu8(value, limit), value);
           }) &
           group;
  }

  template <int N>
  static PixelMask Above(const BlockPixels<N>& pixels, int channel, int threshold,
                         PixelMask group) {
    using namespace pixel_ops_detail;
    if (threshold >= 255) return 0;
    const __m128i limit = _mm_set1_epi8(static_cast<char>(std::max(threshold, -1) + 1));
    const BYTE* values = pixels.channel[channel];
    return BitsOfVectors<N>([&](int n) {
             const __m128i value = Load(values + n);
             return _mm_cmpeq_epi8(_mm_max_epu8(value, limit), value);
           }) &
           group;
  }
};

#else

struct VectorPixelOps : PlainPixelOps {};

#endif
