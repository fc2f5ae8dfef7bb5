/*
 * Reads an 8 x 8 block by splitting each 24-byte line into its three channels with byte shuffles,
 * then whitens it in the band. BlockShufflesAvailable must be asked first, since the shuffling
 * code is compiled for SSSE3 whatever processor runs it. On other targets it answers false and the
 * reader falls back to ReadBlock<8>.
 */
#include "coders/block_reader_ssse3.h"

#include "coders/block_reader.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

bool BlockShufflesAvailable() {
  // The processor is probed once; later calls reuse the stored answer.
  static const bool available = __builtin_cpu_supports("ssse3");
  return available;
}

namespace {

// The 8 bytes of one channel of a block line (24 bytes: blue, green, red a pixel), from its
// first 16 bytes and its bytes 8 to 23; -1 selects nothing.
struct ChannelShuffle {
  __m128i fromHead;
  __m128i fromTail;
};

__attribute__((target("ssse3"))) __m128i Channel(__m128i head, __m128i tail,
                                                 const ChannelShuffle& shuffle) {
  // An index of -1 yields a zero byte, so each result byte comes from one load and the OR merges
  // them; bytes 8 to 15 stay zero.
  return _mm_or_si128(_mm_shuffle_epi8(head, shuffle.fromHead),
                      _mm_shuffle_epi8(tail, shuffle.fromTail));
}

}  // namespace

__attribute__((target("ssse3"))) bool ReadBlock8Shuffled(BYTE* at, size_t stride,
                                                         BlockPixels<64>& pixels) {
  bool white = true;
  for (int row = 0; row < 8; ++row) {
    white = white && block_reader_detail::LineIsWhite<8>(at + row * stride);
  }
  if (white) return false;
  // Channel c of pixel p lies at byte 3 p + (2 - c): red (c = 0) at 2, 5, ..., 23.
  const ChannelShuffle shuffles[3] = {
      {_mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
       _mm_setr_epi8(-1, -1, -1, -1, -1, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1)},
      {_mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
       _mm_setr_epi8(-1, -1, -1, -1, -1, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1)},
      {_mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
       _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1)},
  };
  const __m128i whiteLine = _mm_set1_epi8(-1);
  // Two lines at a time, so that each channel is stored 16 bytes at once.
  for (int row = 0; row < 8; row += 2) {
    BYTE* upper = at + row * stride;
    BYTE* lower = upper + stride;
    const __m128i upperHead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper));
    // Starting at byte 8 ends this load at byte 23, the block's last in the line; starting at 16
    // would read past it. Red of pixel 5 is line byte 17, hence index 9 in the tail shuffle.
    const __m128i upperTail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 8));
    const __m128i lowerHead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower));
    const __m128i lowerTail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 8));
    for (int c = 0; c < 3; ++c) {
      // The upper line takes the low half: rows 2 and 3 fill pixels 16 to 31.
      const __m128i both = _mm_unpacklo_epi64(Channel(upperHead, upperTail, shuffles[c]),
                                              Channel(lowerHead, lowerTail, shuffles[c]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels.channel[c] + 8 * row), both);
    }
    for (BYTE* line : {upper, lower}) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line), whiteLine);
      // 16 + 8 bytes cover just this block's 24; a second 16-byte store would whiten pixels of the
      // next block before they are read.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(line + 16), whiteLine);
    }
  }
  return true;
}

#else

bool BlockShufflesAvailable() { return false; }

bool ReadBlock8Shuffled(BYTE* at, size_t stride, BlockPixels<64>& pixels) {
  return ReadBlock<8>(at, stride, pixels);
}

#endif
