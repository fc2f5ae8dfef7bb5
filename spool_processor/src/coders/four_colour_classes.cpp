#include "coders/four_colour_classes.h"

#include "coders/pixel_ops.h"

namespace {

// Index of the pixels of each side after the second split, by the side's own widest channel:
// on the low side values above the midpoint take 2 and the rest 3; on the high side values
// below the midpoint take 1 and the rest 0.
template <int N, class Ops>
PixelMask SplitLowSide(const BlockPixels<N>& pixels, PixelMask low) {
  if (low == 0) return 0;
  const ChannelBounds bounds = Ops::Bounds(pixels, low);
  const int channel = WidestByRange(bounds);
  return low & ~Ops::Above(pixels, channel, MidpointOf(bounds, channel), low);
}

template <int N, class Ops>
PixelMask SplitHighSide(const BlockPixels<N>& pixels, PixelMask high) {
  if (high == 0) return 0;
  const ChannelBounds bounds = Ops::Bounds(pixels, high);
  const int channel = WidestByRange(bounds);
  return Ops::Below(pixels, channel, MidpointOf(bounds, channel), high);
}

// The pixels of a low side that holds the blacks whose value in the side's widest channel is
// 0: they take index 3, which shows black.
template <int N, class Ops>
PixelMask BlackOfLowSide(const BlockPixels<N>& pixels, PixelMask low) {
  if (low == 0) return 0;
  const int channel = WidestByRange(Ops::Bounds(pixels, low));
  return low & ~Ops::Above(pixels, channel, 0, low);
}

// The block of these indices: colour k is the mean of the pixels with index k when bit k of
// `means` is set, else black for the caller to fix.
template <int N, class Ops>
FourColorBlock FromIndices(const BlockPixels<N>& pixels, PixelMask indexHigh, PixelMask indexLow,
                           unsigned means, BYTE& inks) {
  FourColorBlock block{};
  block.indexHigh = indexHigh;
  block.indexLow = indexLow;
  for (int index = 0; index < 4; ++index) {
    if (((means >> index) & 1) == 0) continue;
    const PixelMask group = ((index & 2) ? indexHigh : ~indexHigh) &
                            ((index & 1) ? indexLow : ~indexLow) & kAllPixels<N>;
    block.color[index] = MeanColor(Ops::Sum(pixels, group), inks);
  }
  return block;
}

template <int N, class Ops>
FourColorBlock ClassifyColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                             BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb, kBlackRgb}, 0, 0};
  }
  const int channel = WidestByRange(bounds);
  const PixelMask low = Ops::Below(pixels, channel, MidpointOf(bounds, channel), kAllPixels<N>);
  const PixelMask high = kAllPixels<N> & ~low;
  return FromIndices<N, Ops>(
      pixels, low, SplitLowSide<N, Ops>(pixels, low) | SplitHighSide<N, Ops>(pixels, high), 0b1111,
      inks);
}

template <int N, class Ops>
FourColorBlock ClassifyBlackColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                  BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb, kBlackRgb},
            classes.black,
            classes.black};
  }
  const int channel = WidestChannel(bounds.high);
  const PixelMask low = Ops::Below(pixels, channel, bounds.high[channel] / 2, kAllPixels<N>);
  const PixelMask black = BlackOfLowSide<N, Ops>(pixels, low);
  return FromIndices<N, Ops>(pixels, low, black, 0b0101, inks);
}

template <int N, class Ops>
FourColorBlock ClassifyWhiteColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                  BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) {
    return {{GroupColor(pixels, classes.color, inks), kWhiteRgb, kWhiteRgb, kWhiteRgb},
            classes.white,
            classes.white};
  }
  // The whites stand in for the top of every channel's range.
  const int span[3] = {255 - bounds.low[0], 255 - bounds.low[1], 255 - bounds.low[2]};
  const int channel = WidestChannel(span);
  const int threshold = bounds.low[channel] + span[channel] / 2;
  const PixelMask low = Ops::Below(pixels, channel, threshold, classes.color);
  const PixelMask highColor = classes.color & ~low;
  FourColorBlock block =
      FromIndices<N, Ops>(pixels, low, SplitLowSide<N, Ops>(pixels, low) | highColor, 0b1110, inks);
  block.color[0] = kWhiteRgb;
  return block;
}

template <int N, class Ops>
FourColorBlock ClassifyBlackWhite(const BlockPixels<N>&, const PixelClasses& classes, BYTE&) {
  return {{kWhiteRgb, kBlackRgb, kBlackRgb, kBlackRgb}, classes.black, classes.black};
}

// The low side is the dark pixels (red below 127, blacks included).
template <int N, class Ops>
FourColorBlock ClassifyBlackWhiteColor(const BlockPixels<N>& pixels, const PixelClasses& classes,
                                       BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) {
    return {{kWhiteRgb, GroupColor(pixels, classes.color, inks), kBlackRgb, kBlackRgb},
            classes.black,
            classes.black | classes.color};
  }
  const PixelMask low = Ops::Below(pixels, 0, 127, kAllPixels<N>);
  const PixelMask highColor = classes.color & ~low;
  FourColorBlock block = FromIndices<N, Ops>(
      pixels, low, BlackOfLowSide<N, Ops>(pixels, low) | highColor, 0b0110, inks);
  block.color[0] = kWhiteRgb;
  return block;
}

template <int N, class Ops>
constexpr FourColorClassifier<N> kClasses[8] = {
    nullptr,                          // no pixels
    ClassifyColor<N, Ops>,            // BlockMix::Color
    nullptr,                          // BlockMix::White: an all-white block
    ClassifyWhiteColor<N, Ops>,       // BlockMix::WhiteColor
    nullptr,                          // BlockMix::Black: an all-black block
    ClassifyBlackColor<N, Ops>,       // BlockMix::BlackColor
    ClassifyBlackWhite<N, Ops>,       // BlockMix::BlackWhite
    ClassifyBlackWhiteColor<N, Ops>,  // BlockMix::BlackWhiteColor
};

}  // namespace

const FourColorClassifier<16>* FourColorClasses4x4(bool vector) {
  return vector ? kClasses<16, VectorPixelOps> : kClasses<16, PlainPixelOps>;
}

const FourColorClassifier<64>* FourColorClasses8x8(bool vector) {
  return vector ? kClasses<64, VectorPixelOps> : kClasses<64, PlainPixelOps>;
}
