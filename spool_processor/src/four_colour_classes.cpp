#include "four_colour_classes.h"

namespace {

// Index of the pixels of each side after the second split, by the side's own widest channel:
// on the low side values above the midpoint take 2 and the rest 3; on the high side values
// below the midpoint take 1 and the rest 0.
template <int N>
PixelMask SplitLowSide(const BlockPixels<N>& pixels, PixelMask low) {
  if (low == 0) return 0;
  const ChannelBounds bounds = BoundsOf(pixels, low);
  const int channel = WidestByRange(bounds);
  return low & ~PixelsAbove(pixels, channel, MidpointOf(bounds, channel), low);
}

template <int N>
PixelMask SplitHighSide(const BlockPixels<N>& pixels, PixelMask high) {
  if (high == 0) return 0;
  const ChannelBounds bounds = BoundsOf(pixels, high);
  const int channel = WidestByRange(bounds);
  return PixelsBelow(pixels, channel, MidpointOf(bounds, channel), high);
}

// The pixels of a low side that holds the blacks whose value in the side's widest channel is
// 0: they take index 3, which shows black.
template <int N>
PixelMask BlackOfLowSide(const BlockPixels<N>& pixels, PixelMask low) {
  if (low == 0) return 0;
  const int channel = WidestByRange(BoundsOf(pixels, low));
  return low & ~PixelsAbove(pixels, channel, 0, low);
}

// The block of these indices: colour k is the mean of the pixels with index k when bit k of
// `means` is set, else black for the caller to fix.
template <int N>
FourColorBlock FromIndices(const BlockPixels<N>& pixels, PixelMask indexHigh, PixelMask indexLow,
                           unsigned means, BYTE& inks) {
  FourColorBlock block{};
  block.indexHigh = indexHigh;
  block.indexLow = indexLow;
  for (int index = 0; index < 4; ++index) {
    if (((means >> index) & 1) == 0) continue;
    const PixelMask group = ((index & 2) ? indexHigh : ~indexHigh) &
                            ((index & 1) ? indexLow : ~indexLow) & kAllPixels<N>;
    block.color[index] = MeanColor(pixels, group, inks);
  }
  return block;
}

template <int N>
FourColorBlock ClassifyColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                             BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb, kBlackRgb}, 0, 0};
  }
  const int channel = WidestByRange(bounds);
  const PixelMask low =
      PixelsBelow(pixels, channel, MidpointOf(bounds, channel), kAllPixels<N>);
  const PixelMask high = kAllPixels<N> & ~low;
  return FromIndices(pixels, low, SplitLowSide(pixels, low) | SplitHighSide(pixels, high), 0b1111,
                     inks);
}

template <int N>
FourColorBlock ClassifyBlackColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                  BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb, kBlackRgb},
            classes.black,
            classes.black};
  }
  const int channel = WidestChannel(bounds.high);
  const PixelMask low = PixelsBelow(pixels, channel, bounds.high[channel] / 2, kAllPixels<N>);
  const PixelMask black = BlackOfLowSide(pixels, low);
  return FromIndices(pixels, low, black, 0b0101, inks);
}

template <int N>
FourColorBlock ClassifyWhiteColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                  BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kWhiteRgb, kWhiteRgb, kWhiteRgb},
            classes.white,
            classes.white};
  }
  // The whites stand in for the top of every channel's range.
  const int span[3] = {255 - bounds.low[0], 255 - bounds.low[1], 255 - bounds.low[2]};
  const int channel = WidestChannel(span);
  const int threshold = bounds.low[channel] + span[channel] / 2;
  const PixelMask low = PixelsBelow(pixels, channel, threshold, classes.color);
  const PixelMask highColor = classes.color & ~low;
  FourColorBlock block =
      FromIndices(pixels, low, SplitLowSide(pixels, low) | highColor, 0b1110, inks);
  block.color[0] = kWhiteRgb;
  return block;
}

template <int N>
FourColorBlock ClassifyBlackWhite(const BlockPixels<N>&, const PixelClasses& classes, BYTE&) {
  return {{kWhiteRgb, kBlackRgb, kBlackRgb, kBlackRgb}, classes.black, classes.black};
}

// The low side is the dark pixels (red below 127, blacks included).
template <int N>
FourColorBlock ClassifyBlackWhiteColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                       BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) {
    return {{kWhiteRgb, GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb},
            classes.black,
            classes.black | classes.color};
  }
  const PixelMask low = PixelsBelow(pixels, 0, 127, kAllPixels<N>);
  const PixelMask highColor = classes.color & ~low;
  FourColorBlock block =
      FromIndices(pixels, low, BlackOfLowSide(pixels, low) | highColor, 0b0110, inks);
  block.color[0] = kWhiteRgb;
  return block;
}

template <int N>
constexpr FourColorClassifier<N> kClasses[8] = {
    nullptr,                     // no pixels
    ClassifyColor<N>,            // BlockMix::Color
    nullptr,                     // BlockMix::White: an all-white block
    ClassifyWhiteColor<N>,       // BlockMix::WhiteColor
    nullptr,                     // BlockMix::Black: an all-black block
    ClassifyBlackColor<N>,       // BlockMix::BlackColor
    ClassifyBlackWhite<N>,       // BlockMix::BlackWhite
    ClassifyBlackWhiteColor<N>,  // BlockMix::BlackWhiteColor
};

}  // namespace

const FourColorClassifier<16> kFourColorClasses4x4[8] = {
    kClasses<16>[0], kClasses<16>[1], kClasses<16>[2], kClasses<16>[3],
    kClasses<16>[4], kClasses<16>[5], kClasses<16>[6], kClasses<16>[7],
};

const FourColorClassifier<64> kFourColorClasses8x8[8] = {
    kClasses<64>[0], kClasses<64>[1], kClasses<64>[2], kClasses<64>[3],
    kClasses<64>[4], kClasses<64>[5], kClasses<64>[6], kClasses<64>[7],
};
