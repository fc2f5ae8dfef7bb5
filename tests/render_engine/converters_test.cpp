// Every converter against the colour value its source pixel must yield: colour bytes in
// order or swapped, grey by the 30/59/11 weights with c0 as red, or c2 as red when swapped.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "converters.h"
#include "platform/graphics_objects.h"

namespace {
namespace converters_test {

BYTE Weighted(BYTE red, BYTE green, BYTE blue) {
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

struct Family {
  ConvertRoutine toColor;
  ConvertRoutine swapToColor;
  ConvertRoutine toGray;
  ConvertRoutine swapToGray;
};

// Runs the four converters of a depth on one pixel and checks them against colour c.
void ExpectFamily(const Family& f, const BYTE* source, XLATEOBJ* xlate, ULONG index, ULONG c,
                  const std::string& what) {
  BYTE c0 = static_cast<BYTE>(c), c1 = static_cast<BYTE>(c >> 8), c2 = static_cast<BYTE>(c >> 16);
  std::array<BYTE, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
  f.toColor(out.data(), source, xlate, index);
  EXPECT_EQ(out, (std::array<BYTE, 4>{c0, c1, c2, 0xEE})) << what;
  out.fill(0xEE);
  f.swapToColor(out.data(), source, xlate, index);
  EXPECT_EQ(out, (std::array<BYTE, 4>{c2, c1, c0, 0xEE})) << what << " swapped";
  out.fill(0xEE);
  f.toGray(out.data(), source, xlate, index);
  EXPECT_EQ(out, (std::array<BYTE, 4>{Weighted(c0, c1, c2), 0xEE, 0xEE, 0xEE})) << what << " grey";
  out.fill(0xEE);
  f.swapToGray(out.data(), source, xlate, index);
  EXPECT_EQ(out, (std::array<BYTE, 4>{Weighted(c2, c1, c0), 0xEE, 0xEE, 0xEE}))
      << what << " swapped grey";
}

TEST(Converters, OneBitPixelsByTheirBitAtAnyOffset) {
  Family f{Convert1BPPto24BPP, SwapConvert1BPPto24BPP, Convert1BPPtoGray8BPP,
           SwapConvert1BPPtoGray8BPP};
  ULONG vector[2] = {0x102030, 0xC0B0A0};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 2, vector};
  const BYTE byte = 0xA5;  // 1010 0101
  for (ULONG index = 0; index < 16; ++index) {
    ULONG bit = (byte >> (7 - (index & 7))) & 1;
    ExpectFamily(f, &byte, &xlate, index, vector[bit], "index " + std::to_string(index));
  }
  ULONG blackWhite[2] = {0x000000, 0xFFFFFF};
  XLATEOBJ mono{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 2, blackWhite};
  BYTE out[3];
  const BYTE pixel5 = 0x04;  // only pixel 5 set
  Convert1BPPtoGray8BPP(out, &pixel5, &mono, 5);
  EXPECT_EQ(out[0], 255);
  Convert1BPPtoGray8BPP(out, &pixel5, &mono, 4);
  EXPECT_EQ(out[0], 0);
  Convert1BPPto24BPP(out, &pixel5, &mono, 13);
  EXPECT_EQ(out[0] & out[1] & out[2], 0xFF);
}

TEST(Converters, FourBitPixelsByTheirNibble) {
  Family f{Convert4BPPto24BPP, SwapConvert4BPPto24BPP, Convert4BPPtoGray8BPP,
           SwapConvert4BPPtoGray8BPP};
  ULONG vector[16];
  for (ULONG i = 0; i < 16; ++i) vector[i] = i | ((i + 0x40) << 8) | ((0xF0 - i) << 16);
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 16, vector};
  const BYTE byte = 0x3C;
  for (ULONG index : {0u, 1u, 4u, 7u}) {
    ExpectFamily(f, &byte, &xlate, index, vector[(index & 1) != 0 ? 12 : 3],
                 "index " + std::to_string(index));
  }
}

TEST(Converters, EightBitPixelsThroughTheVector) {
  Family f{Convert8BPPto24BPP, SwapConvert8BPPto24BPP, Convert8BPPtoGray8BPP,
           SwapConvert8BPPtoGray8BPP};
  std::vector<ULONG> vector(256);
  for (ULONG i = 0; i < 256; ++i) vector[i] = i | ((255 - i) << 8) | ((i ^ 0x55) << 16);
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 256, vector.data()};
  for (ULONG v : {0u, 1u, 0x80u, 0xFEu, 0xFFu}) {
    BYTE byte = static_cast<BYTE>(v);
    ExpectFamily(f, &byte, &xlate, 0, vector[v], "pixel " + std::to_string(v));
  }
  XLATEOBJ trivial{0, XO_TRIVIAL, 0, 0, 0, nullptr};
  BYTE byte = 0x42;
  ExpectFamily(f, &byte, &trivial, 0, 0x42, "a trivial translation without a vector");
  XLATEOBJ shortVector{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 2, vector.data()};
  ExpectFamily(f, &byte, &shortVector, 0, 0, "an index beyond the vector");
}

TEST(Converters, SixteenBitPixelsThroughTheTranslation) {
  Family f{Convert16BPPto24BPP, SwapConvert16BPPto24BPP, Convert16BPPtoGray8BPP,
           SwapConvert16BPPtoGray8BPP};
  HPALETTE rgb565 = EngCreatePalette(PAL_BITFIELDS, 0, nullptr, 0xF800, 0x07E0, 0x001F);
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  XLATEOBJ* xlate = platform::CreateXlateObj(rgb565, rgb);
  const BYTE red[2] = {0x00, 0xF8};
  const BYTE green[2] = {0xE0, 0x07};
  const BYTE blue[2] = {0x1F, 0x00};
  ExpectFamily(f, red, xlate, 0, 0x0000FF, "red");
  ExpectFamily(f, green, xlate, 0, 0x00FF00, "green");
  ExpectFamily(f, blue, xlate, 0, 0xFF0000, "blue");
  platform::DeleteXlateObj(xlate);
  EngDeletePalette(rgb565);
  EngDeletePalette(rgb);
}

TEST(Converters, TwentyFourAndThirtyTwoBitPixelsAsTheirFirstThreeBytes) {
  Family f24{Convert24BPPto24BPP, SwapConvert24BPPto24BPP, Convert24BPPtoGray8BPP,
             SwapConvert24BPPtoGray8BPP};
  Family f32{Convert32BPPto24BPP, SwapConvert32BPPto24BPP, Convert32BPPtoGray8BPP,
             SwapConvert32BPPtoGray8BPP};
  const BYTE pixel[4] = {0x10, 0x20, 0x30, 0xFF};
  ExpectFamily(f24, pixel, nullptr, 0, 0x302010, "24 bpp");
  ExpectFamily(f32, pixel, nullptr, 0, 0x302010, "32 bpp, fourth byte ignored");
  BYTE grey = 0;
  Convert24BPPtoGray8BPP(&grey, pixel, nullptr, 0);
  EXPECT_EQ(grey, 4 + 18 + 5);
  EXPECT_EQ(&Convert32BPPto24BPP, &Convert24BPPto24BPP) << "one routine under two names";
  EXPECT_EQ(&SwapConvert32BPPto24BPP, &SwapConvert24BPPto24BPP);
  EXPECT_EQ(&SwapConvert32BPPtoGray8BPP, &SwapConvert24BPPtoGray8BPP);
  BYTE inPlace[3] = {1, 2, 3};
  SwapConvert24BPPto24BPP(inPlace, inPlace, nullptr, 0);
  EXPECT_EQ(inPlace[0], 3);
  EXPECT_EQ(inPlace[2], 1) << "a swap may convert in place";
}

TEST(Converters, IndexedGreyTakesTheTranslatedIndexAsTheLevel) {
  ULONG vector[16];
  for (ULONG i = 0; i < 16; ++i) vector[i] = 0xABCD00 | (i * 17);
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 16, vector};
  BYTE out = 0;
  const BYTE one = 0x40;  // pixel 1 set
  ConvertIndexed1BPPtoGray8BPP(&out, &one, &xlate, 1);
  EXPECT_EQ(out, vector[1] & 0xFF);
  ConvertIndexed1BPPtoGray8BPP(&out, &one, &xlate, 0);
  EXPECT_EQ(out, vector[0] & 0xFF);
  const BYTE nibbles = 0x3C;
  ConvertIndexed4BPPtoGray8BPP(&out, &nibbles, &xlate, 0);
  EXPECT_EQ(out, 3 * 17);
  ConvertIndexed4BPPtoGray8BPP(&out, &nibbles, &xlate, 1);
  EXPECT_EQ(out, 12 * 17);
  const BYTE level = 0x9A;
  ConvertGray8BPPtoGray8BPP(&out, &level, nullptr, 0);
  EXPECT_EQ(out, 0x9A);
}

TEST(Converters, TheTableFillsOnlyTheGreyAndColourColumns) {
  const ConvertRoutine plain[6][2] = {
      {Convert1BPPtoGray8BPP, Convert1BPPto24BPP},   {Convert4BPPtoGray8BPP, Convert4BPPto24BPP},
      {Convert8BPPtoGray8BPP, Convert8BPPto24BPP},   {Convert16BPPtoGray8BPP, Convert16BPPto24BPP},
      {Convert24BPPtoGray8BPP, Convert24BPPto24BPP}, {Convert32BPPtoGray8BPP, Convert32BPPto24BPP}};
  const ConvertRoutine swapped[6][2] = {{SwapConvert1BPPtoGray8BPP, SwapConvert1BPPto24BPP},
                                        {SwapConvert4BPPtoGray8BPP, SwapConvert4BPPto24BPP},
                                        {SwapConvert8BPPtoGray8BPP, SwapConvert8BPPto24BPP},
                                        {SwapConvert16BPPtoGray8BPP, SwapConvert16BPPto24BPP},
                                        {SwapConvert24BPPtoGray8BPP, SwapConvert24BPPto24BPP},
                                        {SwapConvert32BPPtoGray8BPP, SwapConvert32BPPto24BPP}};
  for (int s = 0; s < 6; ++s) {
    for (int d = 0; d < 6; ++d) {
      for (int swap = 0; swap < 2; ++swap) {
        ConvertRoutine expected = nullptr;
        if (d == 2) expected = swap != 0 ? swapped[s][0] : plain[s][0];
        if (d == 4) expected = swap != 0 ? swapped[s][1] : plain[s][1];
        EXPECT_EQ(pfnConvertTable[swap][s][d], expected) << swap << " " << s << " " << d;
      }
    }
  }
}

}  // namespace converters_test
}  // namespace
