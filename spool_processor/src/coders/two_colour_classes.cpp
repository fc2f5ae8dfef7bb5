/*
 * Reduces the 16 pixels of a block to two colours and a map of the pixels that show the second.
 * The routine is picked by the block's mix of black, white and colour; in general it takes channel
 * bounds over the colour pixels, splits at a threshold and averages each side. The routines keep
 * no state and add to the caller's ink bits as they go.
 */
#include "coders/two_colour_classes.h"

#include "coders/pixel_ops.h"

namespace {

using Pixels = BlockPixels<16>;

constexpr PixelMask kAll = kAllPixels<16>;

template <class Ops>
TwoColorBlock ClassifyColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  // With map 0 no pixel shows colour 2, so its black is a filler and is not recorded in the inks.
  if (bounds.Flat()) return {GroupColor(pixels, classes.color, inks), kBlackRgb, 0};
  const int channel = WidestByRange(bounds);
  const PixelMask low = Ops::Below(pixels, channel, MidpointOf(bounds, channel), kAll);
  // The high side's sum is the whole block's less the low side's, so the pixels above the
  // threshold need no mask of their own.
  const ColorSum all = Ops::Sum(pixels, kAll);
  const ColorSum lowSum = Ops::Sum(pixels, low);
  return {MeanColor(all - lowSum, inks), MeanColor(lowSum, inks), low};
}

template <class Ops>
TwoColorBlock ClassifyBlackColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) {
    inks |= PlaneFlag::NoBlack;
    return {GroupColor(pixels, classes.color, inks), kBlackRgb, classes.black};
  }
  // The blacks put the bottom of the range at 0, so half the highest value is the midpoint: with a
  // highest value of 200, pixels below 100 go low, blacks included.
  const int channel = WidestChannel(bounds.high);
  const PixelMask low = Ops::Below(pixels, channel, bounds.high[channel] / 2, kAll);
  const Rgb color1 = MeanColor(Ops::Sum(pixels, kAll & ~low), inks);
  // A low side of blacks alone stays pure black; once a dark colour joins it, colour 2 is the mean
  // of both and the black is not flagged here.
  if ((low & classes.color) == 0) {
    inks |= PlaneFlag::NoBlack;
    return {color1, kBlackRgb, low};
  }
  return {color1, MeanColor(Ops::Sum(pixels, low), inks), low};
}

template <class Ops>
TwoColorBlock ClassifyWhiteColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = Ops::Bounds(pixels, classes.color);
  if (bounds.Flat()) return {kWhiteRgb, GroupColor(pixels, classes.color, inks), classes.color};
  // The whites stand in for the top of every channel's range.
  const int span[3] = {255 - bounds.low[0], 255 - bounds.low[1], 255 - bounds.low[2]};
  const int channel = WidestChannel(span);
  // With a lowest value of 55 the span is 200 and the threshold 155: colours below 155 take colour
  // 2, while lighter ones are averaged with the whites into colour 1.
  const int threshold = bounds.low[channel] + span[channel] / 2;
  const PixelMask low = Ops::Below(pixels, channel, threshold, classes.color);
  const ColorSum all = Ops::Sum(pixels, kAll);
  const ColorSum lowSum = Ops::Sum(pixels, low);
  return {MeanColor(all - lowSum, inks), MeanColor(lowSum, inks), low};
}

template <class Ops>
TwoColorBlock ClassifyBlackWhite(const Pixels&, const PixelClasses& classes, BYTE& inks) {
  inks |= PlaneFlag::NoBlack;
  return {kWhiteRgb, kBlackRgb, classes.black};
}

// Split by lightness: a pixel is dark when its red is below 127 (blacks are dark). Lone
// blacks among light colours, or lone dark colours among blacks, give way to the larger
// group so that the block keeps two real colours.
template <class Ops>
TwoColorBlock ClassifyBlackWhiteColor(const Pixels& pixels, const PixelClasses& classes,
                                      BYTE& inks) {
  const PixelMask dark = Ops::Below(pixels, 0, 127, kAll);
  const PixelMask darkColor = dark & classes.color;
  const PixelMask lightColor = classes.color & ~dark;
  const int blacks = PixelCount(classes.black);
  const int darkColors = PixelCount(darkColor);
  const int lightColors = PixelCount(lightColor);
  if (darkColors == 0 && lightColors > 0) {
    // Two blacks and two light colours are needed to keep both. With 1 black and 5 light colours
    // the black shows white; with 3 blacks and 1 light colour, or one of each, the colour shows
    // white.
    if (lightColors < 2 || blacks < 2) {
      if (blacks < lightColors) {
        return {kWhiteRgb, MeanColor(Ops::Sum(pixels, lightColor), inks), lightColor};
      }
      inks |= PlaneFlag::NoBlack;
      return {kWhiteRgb, kBlackRgb, classes.black};
    }
    inks |= PlaneFlag::NoBlack;
    return {MeanColor(Ops::Sum(pixels, kAll & ~dark), inks), kBlackRgb, dark};
  }
  // The same rule for dark colours, but when both groups are kept the dark colours are averaged
  // with the whites, leaving colour 2 pure black.
  if (darkColors > 0 && lightColors == 0) {
    if (darkColors < 2 || blacks < 2) {
      if (blacks < darkColors)
        return {kWhiteRgb, MeanColor(Ops::Sum(pixels, darkColor), inks), darkColor};
      inks |= PlaneFlag::NoBlack;
      return {kWhiteRgb, kBlackRgb, classes.black};
    }
    inks |= PlaneFlag::NoBlack;
    return {MeanColor(Ops::Sum(pixels, classes.white | darkColor), inks), kBlackRgb, classes.black};
  }
  Rgb color2 = kBlackRgb;
  if (darkColor == 0) {
    inks |= PlaneFlag::NoBlack;
  } else {
    // The sum runs over all dark pixels, so blacks pull colour 2 darker instead of keeping an
    // entry of their own.
    color2 = MeanColor(Ops::Sum(pixels, dark), inks);
  }
  const Rgb color1 = lightColor == 0 ? kWhiteRgb : MeanColor(Ops::Sum(pixels, kAll & ~dark), inks);
  return {color1, color2, dark};
}

// Entries stand in the order of the BlockMix values; QuickCoder::CodeBlock calls the entry without
// a null test, so the mixes without a routine must be handled before it.
template <class Ops>
constexpr TwoColorClassifier kClasses[8] = {
    nullptr,                       // no pixels
    ClassifyColor<Ops>,            // BlockMix::Color
    nullptr,                       // BlockMix::White: an all-white block
    ClassifyWhiteColor<Ops>,       // BlockMix::WhiteColor
    nullptr,                       // BlockMix::Black: an all-black block
    ClassifyBlackColor<Ops>,       // BlockMix::BlackColor
    ClassifyBlackWhite<Ops>,       // BlockMix::BlackWhite
    ClassifyBlackWhiteColor<Ops>,  // BlockMix::BlackWhiteColor
};

}  // namespace

const TwoColorClassifier* TwoColorClasses(bool vector) {
  return vector ? kClasses<VectorPixelOps> : kClasses<PlainPixelOps>;
}
