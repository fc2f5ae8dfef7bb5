// The pixels of one block as the block coders classify them, and the statistics they take
// over groups of those pixels. A group is a bit mask: bit n stands for pixel n, counted row by
// row (n = block width x row + column).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "bands/plane_flags.h"
#include "platform/types.h"

using PixelMask = uint64_t;
using Rgb = std::array<BYTE, 3>;  // red, green, blue

inline constexpr Rgb kBlackRgb = {0, 0, 0};
inline constexpr Rgb kWhiteRgb = {255, 255, 255};

template <int N>
inline constexpr PixelMask kAllPixels = N >= 64 ? ~PixelMask{0} : (PixelMask{1} << N) - 1;

template <int N>
struct BlockPixels {
  BYTE channel[3][N];  // red, green, blue of every pixel

  Rgb At(int n) const { return {channel[0][n], channel[1][n], channel[2][n]}; }
};

// Pure black is (0, 0, 0), pure white (255, 255, 255); every other pixel is a colour pixel.
struct PixelClasses {
  PixelMask black;
  PixelMask white;
  PixelMask color;
};

// Which classes a block holds: the index of its classification routine.
namespace BlockMix {
enum : int {
  Color = 1,
  White = 2,
  WhiteColor = 3,
  Black = 4,
  BlackColor = 5,
  BlackWhite = 6,
  BlackWhiteColor = 7,
};
}  // namespace BlockMix

// Per-pixel flags as bytes (0x00 or 0xFF), the form the statistics loops run on, and back to
// bit masks: bit n of the mask is byte n.
template <int N>
struct ByteMask {
  BYTE in[N];
};

inline constexpr std::array<uint64_t, 256> kByteMaskOfBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned n = 0; n < 8; ++n) {
      if ((bits >> n) & 1) table[bits] |= uint64_t{0xFF} << (8 * n);
    }
  }
  return table;
}();

template <int N>
ByteMask<N> ByteMaskOf(PixelMask group) {
  ByteMask<N> mask;
  for (int n = 0; n < N; n += 8) {
    std::memcpy(mask.in + n, &kByteMaskOfBits[(group >> n) & 0xFF], 8);
  }
  return mask;
}

// Bit n set where byte n is non-zero (bytes are 0x00 or 0xFF). Eight bytes at a time: the
// multiplier gathers the low bit of byte i into bit 56 + i.
template <int N>
PixelMask BitsOf(const BYTE* bytes) {
  PixelMask bits = 0;
  for (int n = 0; n < N; n += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + n, 8);
    bits |= (((word & 0x0101010101010101u) * 0x0102040810204080u) >> 56) << n;
  }
  return bits;
}

template <int N>
PixelClasses ClassifyPixels(const BlockPixels<N>& pixels) {
  BYTE black[N];
  BYTE white[N];
  for (int n = 0; n < N; ++n) {
    const BYTE red = pixels.channel[0][n];
    const BYTE green = pixels.channel[1][n];
    const BYTE blue = pixels.channel[2][n];
    black[n] = (red | green | blue) == 0 ? 0xFF : 0x00;
    white[n] = (red & green & blue) == 255 ? 0xFF : 0x00;
  }
  const PixelMask blackBits = BitsOf<N>(black);
  const PixelMask whiteBits = BitsOf<N>(white);
  return {blackBits, whiteBits, kAllPixels<N> & ~(blackBits | whiteBits)};
}

inline int MixOf(const PixelClasses& classes) {
  return (classes.black != 0 ? BlockMix::Black : 0) | (classes.white != 0 ? BlockMix::White : 0) |
         (classes.color != 0 ? BlockMix::Color : 0);
}

// Without a population-count instruction in the target's base set, std::popcount becomes a
// library call; this is the same count in a dozen operations.
inline int PixelCount(PixelMask group) {
  group -= (group >> 1) & 0x5555555555555555u;
  group = (group & 0x3333333333333333u) + ((group >> 2) & 0x3333333333333333u);
  group = (group + (group >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((group * 0x0101010101010101u) >> 56);
}

// Lowest and highest value of each channel over a non-empty group.
struct ChannelBounds {
  int low[3];
  int high[3];

  bool Flat() const { return low[0] == high[0] && low[1] == high[1] && low[2] == high[2]; }
};

template <int N>
ChannelBounds BoundsOf(const BlockPixels<N>& pixels, PixelMask group) {
  const ByteMask<N> mask = ByteMaskOf<N>(group);
  ChannelBounds bounds{};
  for (int channel = 0; channel < 3; ++channel) {
    BYTE low = 255;
    BYTE high = 0;
    for (int n = 0; n < N; ++n) {
      const BYTE value = pixels.channel[channel][n];
      low = std::min<BYTE>(low, value | static_cast<BYTE>(~mask.in[n]));
      high = std::max<BYTE>(high, value & mask.in[n]);
    }
    bounds.low[channel] = low;
    bounds.high[channel] = high;
  }
  return bounds;
}

// The widest of three channel values: red; green instead when it is greater than red and
// not less than blue; blue instead when it is not less than red and greater than green.
inline int WidestChannel(const int value[3]) {
  if (value[1] > value[0] && value[1] >= value[2]) return 1;
  if (value[2] >= value[0] && value[2] > value[1]) return 2;
  return 0;
}

inline int WidestByRange(const ChannelBounds& bounds) {
  const int range[3] = {bounds.high[0] - bounds.low[0], bounds.high[1] - bounds.low[1],
                        bounds.high[2] - bounds.low[2]};
  return WidestChannel(range);
}

// Midpoint of a channel's range, halved on integers.
inline int MidpointOf(const ChannelBounds& bounds, int channel) {
  return bounds.low[channel] + (bounds.high[channel] - bounds.low[channel]) / 2;
}

template <int N>
PixelMask PixelsBelow(const BlockPixels<N>& pixels, int channel, int threshold, PixelMask group) {
  if (threshold <= 0) return 0;
  const BYTE limit = static_cast<BYTE>(std::min(threshold, 256) - 1);
  BYTE below[N];
  for (int n = 0; n < N; ++n) below[n] = pixels.channel[channel][n] <= limit ? 0xFF : 0x00;
  return BitsOf<N>(below) & group;
}

template <int N>
PixelMask PixelsAbove(const BlockPixels<N>& pixels, int channel, int threshold, PixelMask group) {
  if (threshold >= 255) return 0;
  const BYTE limit = static_cast<BYTE>(std::max(threshold, -1) + 1);
  BYTE above[N];
  for (int n = 0; n < N; ++n) above[n] = pixels.channel[channel][n] >= limit ? 0xFF : 0x00;
  return BitsOf<N>(above) & group;
}

struct ColorSum {
  DWORD count;
  DWORD sum[3];
};

template <int N>
ColorSum SumOf(const BlockPixels<N>& pixels, PixelMask group) {
  const ByteMask<N> mask = ByteMaskOf<N>(group);
  ColorSum total{static_cast<DWORD>(PixelCount(group)), {0, 0, 0}};
  static_assert(N * 255 <= 0xFFFF, "a block's sum fits 16 bits");
  for (int channel = 0; channel < 3; ++channel) {
    uint16_t sum = 0;
    for (int n = 0; n < N; ++n)
      sum = static_cast<uint16_t>(sum + (pixels.channel[channel][n] & mask.in[n]));
    total.sum[channel] = sum;
  }
  return total;
}

inline ColorSum operator-(const ColorSum& all, const ColorSum& part) {
  return {all.count - part.count,
          {all.sum[0] - part.sum[0], all.sum[1] - part.sum[1], all.sum[2] - part.sum[2]}};
}

// sum / count for the sums of up to 64 bytes, by multiplying with 2^24 / count rounded up:
// the rounding error stays below 2^-10, less than the 1 / count between two quotients.
inline constexpr std::array<uint32_t, 65> kReciprocals = [] {
  std::array<uint32_t, 65> table{};
  for (uint32_t count = 1; count <= 64; ++count) table[count] = ((1u << 24) + count - 1) / count;
  return table;
}();

inline BYTE Quotient(DWORD sum, DWORD count) {
  return static_cast<BYTE>((uint64_t{sum} * kReciprocals[count]) >> 24);
}

// The truncated mean of a group, taken from the image: the inks it needs are recorded. An
// empty group keeps black and needs no ink.
inline Rgb MeanColor(const ColorSum& group, BYTE& inks) {
  if (group.count == 0) return kBlackRgb;
  const Rgb mean = {Quotient(group.sum[0], group.count), Quotient(group.sum[1], group.count),
                    Quotient(group.sum[2], group.count)};
  inks |= InksOfColor(mean[0], mean[1], mean[2]);
  return mean;
}

// The one colour of a group whose pixels are all equal, taken from the image.
template <int N>
Rgb GroupColor(const BlockPixels<N>& pixels, PixelMask group, BYTE& inks) {
  const Rgb color = pixels.At(std::countr_zero(group));
  inks |= InksOfColor(color[0], color[1], color[2]);
  return color;
}
