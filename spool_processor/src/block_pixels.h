// The pixels of one block as the block coders classify them, and the statistics they take
// over groups of those pixels. A group is a bit mask: bit n stands for pixel n, counted row by
// row (n = block width x row + column).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "plane_flags.h"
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

template <int N>
PixelClasses ClassifyPixels(const BlockPixels<N>& pixels) {
  PixelMask black = 0;
  PixelMask white = 0;
  for (int n = 0; n < N; ++n) {
    const BYTE red = pixels.channel[0][n];
    const BYTE green = pixels.channel[1][n];
    const BYTE blue = pixels.channel[2][n];
    black |= PixelMask{(red | green | blue) == 0} << n;
    white |= PixelMask{(red & green & blue) == 255} << n;
  }
  return {black, white, kAllPixels<N> & ~(black | white)};
}

inline int MixOf(const PixelClasses& classes) {
  return (classes.black != 0 ? BlockMix::Black : 0) | (classes.white != 0 ? BlockMix::White : 0) |
         (classes.color != 0 ? BlockMix::Color : 0);
}

inline int PixelCount(PixelMask group) { return std::popcount(group); }

// Lowest and highest value of each channel over a non-empty group.
struct ChannelBounds {
  int low[3];
  int high[3];

  bool Flat() const { return low[0] == high[0] && low[1] == high[1] && low[2] == high[2]; }
};

template <int N>
ChannelBounds BoundsOf(const BlockPixels<N>& pixels, PixelMask group) {
  ChannelBounds bounds{};
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255;
    int high = 0;
    for (int n = 0; n < N; ++n) {
      const bool in = (group >> n) & 1;
      const int value = pixels.channel[channel][n];
      low = std::min(low, in ? value : 255);
      high = std::max(high, in ? value : 0);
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
  PixelMask below = 0;
  for (int n = 0; n < N; ++n) below |= PixelMask{pixels.channel[channel][n] < threshold} << n;
  return below & group;
}

template <int N>
PixelMask PixelsAbove(const BlockPixels<N>& pixels, int channel, int threshold, PixelMask group) {
  PixelMask above = 0;
  for (int n = 0; n < N; ++n) above |= PixelMask{pixels.channel[channel][n] > threshold} << n;
  return above & group;
}

struct ColorSum {
  DWORD count;
  DWORD sum[3];
};

template <int N>
ColorSum SumOf(const BlockPixels<N>& pixels, PixelMask group) {
  ColorSum total{static_cast<DWORD>(PixelCount(group)), {0, 0, 0}};
  for (int channel = 0; channel < 3; ++channel) {
    DWORD sum = 0;
    for (int n = 0; n < N; ++n) sum += ((group >> n) & 1) * pixels.channel[channel][n];
    total.sum[channel] = sum;
  }
  return total;
}

inline ColorSum operator-(const ColorSum& all, const ColorSum& part) {
  return {all.count - part.count,
          {all.sum[0] - part.sum[0], all.sum[1] - part.sum[1], all.sum[2] - part.sum[2]}};
}

// The truncated mean of a group, taken from the image: the inks it needs are recorded. An
// empty group keeps black and needs no ink.
inline Rgb MeanColor(const ColorSum& group, BYTE& inks) {
  if (group.count == 0) return kBlackRgb;
  const Rgb mean = {static_cast<BYTE>(group.sum[0] / group.count),
                    static_cast<BYTE>(group.sum[1] / group.count),
                    static_cast<BYTE>(group.sum[2] / group.count)};
  inks |= InksOfColor(mean[0], mean[1], mean[2]);
  return mean;
}

template <int N>
Rgb MeanColor(const BlockPixels<N>& pixels, PixelMask group, BYTE& inks) {
  return MeanColor(SumOf(pixels, group), inks);
}

// The one colour of a group whose pixels are all equal, taken from the image.
template <int N>
Rgb GroupColor(const BlockPixels<N>& pixels, PixelMask group, BYTE& inks) {
  const Rgb color = pixels.At(std::countr_zero(group));
  inks |= InksOfColor(color[0], color[1], color[2]);
  return color;
}
