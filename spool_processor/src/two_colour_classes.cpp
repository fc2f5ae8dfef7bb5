/*
 * Reduces a 4 x 4 block to two colours and a map of the pixels that show the second. The table
 * picks a routine by the block's mix; it splits the pixels at a threshold on one channel and
 * averages each side, or keeps pure black or white. Where the map gives pixels to pure black, the
 * routine sets PlaneFlag::NoBlack in `inks` itself.
 */
#include "two_colour_classes.h"

namespace {

using Pixels = BlockPixels<16>;

constexpr PixelMask kAll = kAllPixels<16>;

TwoColorBlock ClassifyColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  // One flat colour needs no split: the map is 0, so colour 2 is a filler that no pixel shows.
  if (bounds.Flat()) return {GroupColor(pixels, classes.color, inks), kBlackRgb, 0};
  const int channel = WidestByRange(bounds);
  const PixelMask low = PixelsBelow(pixels, channel, MidpointOf(bounds, channel), kAll);
  const ColorSum all = SumOf(pixels, kAll);
  const ColorSum lowSum = SumOf(pixels, low);
  return {MeanColor(all - lowSum, inks), MeanColor(lowSum, inks), low};
}

TwoColorBlock ClassifyBlackColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) {
    inks |= PlaneFlag::NoBlack;
    return {GroupColor(pixels, classes.color, inks), kBlackRgb, classes.black};
  }
  // Blacks lie at the bottom of the channels, so the range is taken from 0 to the highest value
  // and cut at half: a top of 200 gives a threshold of 100.
  const int channel = WidestChannel(bounds.high);
  const PixelMask low = PixelsBelow(pixels, channel, bounds.high[channel] / 2, kAll);
  const Rgb color1 = MeanColor(pixels, kAll & ~low, inks);
  if ((low & classes.color) == 0) {
    inks |= PlaneFlag::NoBlack;
    return {color1, kBlackRgb, low};
  }
  return {color1, MeanColor(pixels, low, inks), low};
}

TwoColorBlock ClassifyWhiteColor(const Pixels& pixels, const PixelClasses& classes, BYTE& inks) {
  const ChannelBounds bounds = BoundsOf(pixels, classes.color);
  if (bounds.Flat()) return {kWhiteRgb, GroupColor(pixels, classes.color, inks), classes.color};
  // The whites stand in for the top of every channel's range.
  const int span[3] = {255 - bounds.low[0], 255 - bounds.low[1], 255 - bounds.low[2]};
  const int channel = WidestChannel(span);
  // A low of 100 has a span of 155, so the threshold is 100 + 77 = 177. Whites are masked out of
  // the low group and averaged into colour 1.
  const int threshold = bounds.low[channel] + span[channel] / 2;
  const PixelMask low = PixelsBelow(pixels, channel, threshold, classes.color);
  const ColorSum all = SumOf(pixels, kAll);
  const ColorSum lowSum = SumOf(pixels, low);
  return {MeanColor(all - lowSum, inks), MeanColor(lowSum, inks), low};
}

TwoColorBlock ClassifyBlackWhite(const Pixels&, const PixelClasses& classes, BYTE& inks) {
  inks |= PlaneFlag::NoBlack;
  return {kWhiteRgb, kBlackRgb, classes.black};
}

// Split by lightness: a pixel is dark when its red is below 127 (blacks are dark). Lone
// blacks among light colours, or lone dark colours among blacks, give way to the larger
// group so that the block keeps two real colours.
TwoColorBlock ClassifyBlackWhiteColor(const Pixels& pixels, const PixelClasses& classes,
                                      BYTE& inks) {
  const PixelMask dark = PixelsBelow(pixels, 0, 127, kAll);
  const PixelMask darkColor = dark & classes.color;
  const PixelMask lightColor = classes.color & ~dark;
  const int blacks = PixelCount(classes.black);
  const int darkColors = PixelCount(darkColor);
  const int lightColors = PixelCount(lightColor);
  if (darkColors == 0 && lightColors > 0) {
    // A tie keeps black: with one black and one light colour, the colour shows as white. With one
    // black and three light colours, the map holds the colours and the black shows as white.
    if (lightColors < 2 || blacks < 2) {
      if (blacks < lightColors) {
        return {kWhiteRgb, MeanColor(pixels, lightColor, inks), lightColor};
      }
      inks |= PlaneFlag::NoBlack;
      return {kWhiteRgb, kBlackRgb, classes.black};
    }
    inks |= PlaneFlag::NoBlack;
    return {MeanColor(pixels, kAll & ~dark, inks), kBlackRgb, dark};
  }
  if (darkColors > 0 && lightColors == 0) {
    if (darkColors < 2 || blacks < 2) {
      if (blacks < darkColors) return {kWhiteRgb, MeanColor(pixels, darkColor, inks), darkColor};
      inks |= PlaneFlag::NoBlack;
      return {kWhiteRgb, kBlackRgb, classes.black};
    }
    // The dark colours are averaged with the whites here, not with the blacks, so that black stays
    // pure.
    inks |= PlaneFlag::NoBlack;
    return {MeanColor(pixels, classes.white | darkColor, inks), kBlackRgb, classes.black};
  }
  // With dark and light colours both present, blacks are averaged into the dark side and whites
  // into the light side.
  Rgb color2 = kBlackRgb;
  if (darkColor == 0) {
    inks |= PlaneFlag::NoBlack;
  } else {
    color2 = MeanColor(pixels, dark, inks);
  }
  const Rgb color1 = lightColor == 0 ? kWhiteRgb : MeanColor(pixels, kAll & ~dark, inks);
  return {color1, color2, dark};
}

}  // namespace

// The index adds 1 for colour, 2 for white and 4 for black pixels, so 5 is black with colour. Null
// entries must not be called.
const TwoColorClassifier kTwoColorClasses[8] = {
    nullptr,                  // no pixels
    ClassifyColor,            // BlockMix::Color
    nullptr,                  // BlockMix::White: an all-white block
    ClassifyWhiteColor,       // BlockMix::WhiteColor
    nullptr,                  // BlockMix::Black: an all-black block
    ClassifyBlackColor,       // BlockMix::BlackColor
    ClassifyBlackWhite,       // BlockMix::BlackWhite
    ClassifyBlackWhiteColor,  // BlockMix::BlackWhiteColor
};
