// Halftoning in EngStretchBlt: colour sources onto 1-bit targets keep their grey as the share
// of white pixels, under the colour adjustment's gamma and references, from the halftone origin;
// deeper targets get the mean colour.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixtures.h"

namespace {

using qdtest::Bitmap;

// A colour source of one grey, translated onto a black-and-white palette.
struct MonoTranslation {
  // Black goes to index blackIndex and white to the other, so passing 1 swaps the two entries.
  explicit MonoTranslation(ULONG blackIndex = 0) {
    ULONG colours[2] = {blackIndex == 0 ? 0x000000u : 0xFFFFFFu,
                        blackIndex == 0 ? 0xFFFFFFu : 0x000000u};
    source = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    mono = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
    xlate = platform::CreateXlateObj(source, mono);
  }
  ~MonoTranslation() {
    // The translation was made from both palettes, so it is deleted before them.
    platform::DeleteXlateObj(xlate);
    EngDeletePalette(source);
    EngDeletePalette(mono);
  }
  HPALETTE source;
  HPALETTE mono;
  XLATEOBJ* xlate;
};

LONG WhiteCount(const Bitmap& b, ULONG white = 1) {
  LONG n = 0;
  for (LONG y = 0; y < b.height(); ++y) {
    for (LONG x = 0; x < b.width(); ++x) n += b.Get(x, y) == white ? 1 : 0;
  }
  return n;
}

// Stretches a flat 8 x 8 source of one grey to 64 x 64 and counts the white pixels. The target's
// 4096 pixels are 16 cells of 256, so one more level of grey adds 16 to the count. A null ca means
// no adjustment.
LONG HalftonedWhites(ULONG grey, COLORADJUSTMENT* ca, ULONG blackIndex = 0) {
  MonoTranslation s(blackIndex);
  Bitmap source(8, 8, BMF_24BPP);
  for (LONG y = 0; y < 8; ++y) {
    for (LONG x = 0; x < 8; ++x) source.Set(x, y, grey * 0x010101u);
  }
  Bitmap target(64, 64, BMF_1BPP);  // 16 screen cells
  RECTL to{0, 0, 64, 64};
  RECTL from{0, 0, 8, 8};
  POINTL origin{0, 0};
  EXPECT_TRUE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, s.xlate, ca, &origin, &to,
                            &from, nullptr, HALFTONE));
  return WhiteCount(target, blackIndex == 0 ? 1 : 0);
}

TEST(EngineHalftone, TheShareOfWhitePixelsIsTheGreyLevel) {
  // Starts below zero so that grey 0, with no white pixel, still passes the strict comparison.
  LONG last = -1;
  // Steps of 15 end exactly on 255. Grey 15 gives level 15 and 240 white pixels, grey 255 gives
  // level 256 and all 4096.
  for (ULONG grey = 0; grey <= 255; grey += 15) {
    const LONG whites = HalftonedWhites(grey, nullptr);
    // Level round(grey × 256 / 255) whitens that many of every 256 pixels: exactly, on 16 cells.
    EXPECT_EQ(whites, 16 * std::lround(grey * 256.0 / 255)) << "grey " << grey;
    EXPECT_GT(whites, last) << "density follows the grey";
    last = whites;
  }
  EXPECT_EQ(HalftonedWhites(128, nullptr, 1), HalftonedWhites(128, nullptr))
      << "black and white are the target palette's, whatever their indices";
}

TEST(EngineHalftone, TheColourAdjustmentShapesTheTones) {
  COLORADJUSTMENT ca{};
  ca.caSize = sizeof ca;
  // Gammas and references count in ten-thousandths: 6000 is 0.6, which takes 128 to 0.661 of
  // white, level 169, against 129 unadjusted.
  ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = 6000;
  ca.caReferenceWhite = 10000;
  const double lighter = std::pow(128 / 255.0, 0.6);
  EXPECT_EQ(HalftonedWhites(128, &ca), 16 * std::lround(lighter * 256))
      << "gamma 0.6 lightens mid-grey";

  ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = 10000;
  ca.caReferenceBlack = 2000;
  ca.caReferenceWhite = 8000;
  // References of 2000 and 8000 put black at 51 and white at 204 of 255, so 40 and 210 fall
  // outside and clip to the ends.
  EXPECT_EQ(HalftonedWhites(40, &ca), 0) << "below the reference black";
  EXPECT_EQ(HalftonedWhites(210, &ca), 64 * 64) << "above the reference white";
  ca.caFlags = CA_NEGATIVE;
  EXPECT_EQ(HalftonedWhites(210, &ca), 0);

  // The copy still asks for a negative and narrowed references; only the size differs, and the
  // count has to be that of a null adjustment.
  COLORADJUSTMENT unsized = ca;
  unsized.caSize = 0;
  EXPECT_EQ(HalftonedWhites(128, &unsized), HalftonedWhites(128, nullptr))
      << "a record of no size is ignored";
}

TEST(EngineHalftone, TheScreenRunsFromTheHalftoneOrigin) {
  MonoTranslation s;
  Bitmap source(4, 4, BMF_24BPP);
  for (LONG y = 0; y < 4; ++y) {
    for (LONG x = 0; x < 4; ++x) source.Set(x, y, 0x606060);
  }
  RECTL from{0, 0, 4, 4};
  auto screen = [&](POINTL origin, RECTL to, Bitmap& target) {
    return EngStretchBlt(target.so(), source.so(), nullptr, nullptr, s.xlate, nullptr, &origin, &to,
                         &from, nullptr, HALFTONE);
  };
  Bitmap plain(40, 40, BMF_1BPP);
  ASSERT_TRUE(screen({0, 0}, {0, 0, 40, 40}, plain));
  Bitmap shifted(40, 40, BMF_1BPP);
  ASSERT_TRUE(screen({3, 5}, {0, 0, 40, 40}, shifted));
  // Pixels left of column 3 or above row 5 would pair with negative coordinates of plain, so the
  // comparison starts where shifted (3, 5) matches plain (0, 0).
  for (LONG y = 5; y < 40; ++y) {
    for (LONG x = 3; x < 40; ++x)
      ASSERT_EQ(shifted.Get(x, y), plain.Get(x - 3, y - 5)) << x << "," << y;
  }
  // A band below: the origin moved up by the band's top gives the page's pixels there.
  Bitmap band(40, 13, BMF_1BPP);
  // The target rectangle keeps its full 40 rows but begins 27 above the band, so page rows 27 to
  // 39 land on band rows 0 to 12.
  ASSERT_TRUE(screen({0, -27}, {0, -27, 40, 13}, band));
  for (LONG y = 0; y < 13; ++y) {
    for (LONG x = 0; x < 40; ++x) ASSERT_EQ(band.Get(x, y), plain.Get(x, y + 27)) << x << "," << y;
  }
}

TEST(EngineHalftone, ShrinkingTakesTheMeanOfTheSourcePixels) {
  MonoTranslation s;
  Bitmap checker(128, 128, BMF_24BPP);
  for (LONG y = 0; y < 128; ++y) {
    // Picking one fixed pixel of each 2 x 2 run would hit a single colour of the checker and give
    // all black or all white; averaging gives 127.5, rounded to 128.
    for (LONG x = 0; x < 128; ++x) checker.Set(x, y, (x + y) % 2 ? 0xFFFFFFu : 0x000000u);
  }
  Bitmap target(64, 64, BMF_1BPP);
  RECTL to{0, 0, 64, 64};
  RECTL from{0, 0, 128, 128};
  ASSERT_TRUE(EngStretchBlt(target.so(), checker.so(), nullptr, nullptr, s.xlate, nullptr, nullptr,
                            &to, &from, nullptr, HALFTONE));
  EXPECT_EQ(WhiteCount(target), 16 * std::lround(128 * 256.0 / 255))
      << "each 2 x 2 run of two black and two white pixels is grey 128";

  Bitmap colour(2, 1, BMF_24BPP);
  RECTL one{0, 0, 2, 1};
  RECTL four{0, 0, 4, 1};
  Bitmap strip(4, 1, BMF_24BPP);
  strip.Set(0, 0, 0x102030);
  strip.Set(1, 0, 0x304050);
  strip.Set(2, 0, 0xFF0000);
  strip.Set(3, 0, 0x00FF00);
  ASSERT_TRUE(EngStretchBlt(colour.so(), strip.so(), nullptr, nullptr, nullptr, nullptr, nullptr,
                            &one, &four, nullptr, HALFTONE));
  // Channel by channel, 0x10 and 0x30 give 0x20; in the next pixel 0xFF and 0 give 127.5, rounded
  // up to 0x80.
  EXPECT_EQ(colour.Get(0, 0), 0x203040u) << "the mean colour onto a deeper target";
  EXPECT_EQ(colour.Get(1, 0), 0x808000u);
}

TEST(EngineHalftone, HalftoneBrushesScreenAColourOnOneBit) {
  Bitmap target(32, 32, BMF_1BPP);
  ULONG colours[2] = {0x000000, 0xFFFFFF};
  HPALETTE mono = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
  BRUSHOBJ* grey = platform::CreateHalftoneBrush(target.hsurf(), mono, 0x404040);
  BRUSHOBJ* black = platform::CreateHalftoneBrush(target.hsurf(), mono, 0x000000);
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(black, nullptr);
  // BRUSH_REALIZE marks a brush that is not one solid colour and needs a pattern; black is simply
  // index 0 of the palette.
  EXPECT_EQ(grey->iSolidColor, BRUSH_REALIZE);
  EXPECT_EQ(black->iSolidColor, 0u) << "black needs no screen";
  RECTL all{0, 0, 32, 32};
  POINTL origin{0, 0};
  ASSERT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr,
                        grey, &origin, 0xF0F0));
  // The 32 x 32 target holds 4 cells; grey 0x40 is level 64, so 256 pixels are white.
  EXPECT_EQ(WhiteCount(target), 4 * std::lround(64 * 256.0 / 255));
  ULONG rgb[1] = {0};
  HPALETTE direct = EngCreatePalette(PAL_RGB, 0, rgb, 0, 0, 0);
  // A PAL_RGB palette has no entries to screen between, and the expected result is null.
  EXPECT_EQ(platform::CreateHalftoneBrush(target.hsurf(), direct, 0x404040), nullptr);
  platform::DeleteBrush(grey);
  platform::DeleteBrush(black);
  EngDeletePalette(mono);
  EngDeletePalette(direct);
}

}  // namespace
