// The choice of converter: by depths and kinds, with the byte-order rules for sources in
// the band's own depth and for 32-bit sources.
#include <gtest/gtest.h>

#include <string>

#include "converters.h"

namespace {

// An operand owns both its pixel format and the surface that points to it. surface.format holds
// the address of the member next to it, so a copied operand would still point into the original;
// that is why copying is deleted.
struct Operand {
  Operand(USHORT kind, BYTE bpp, BYTE channels, BYTE bandCode, XLATEOBJ* xlate = nullptr,
          BYTE planes = 1) {
    // The fourth field is derived from the depth: 24 and 32 bits give 1, while 1, 4, 8 and 16 bits
    // give 0.
    format = {planes, bpp, channels, static_cast<ULONG>(bpp >= 24 ? 1 : 0), bandCode, xlate};
    surface.kind = kind;
    surface.format = &format;
  }
  Operand(const Operand&) = delete;
  PixelFormat format{};
  SurfaceStruct surface{};
};

// Returning by value works although copying is deleted, because since C++17 the returned operand
// is built directly in the caller's storage. Its format pointer therefore stays right.
Operand ColorBand(BYTE code) { return Operand(kKindDirect, 24, 3, code); }
Operand GrayBand(BYTE code) { return Operand(kKindDirect, 8, 1, code); }

XLATEOBJ g_trivial{0, XO_TRIVIAL, 0, 0, 0, nullptr};
// The flag announces a table but there are no entries. That is enough here, since the tests
// compare the chosen routine's address and do not run it.
XLATEOBJ g_table{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 0, nullptr};
XLATEOBJ g_redBlue{0, 0, PAL_RGB, PAL_BGR, 0, nullptr};  // exchanges red and blue
ULONG g_mono[2] = {0, 1};
XLATEOBJ g_toMono{0, XO_TABLE, PAL_RGB, PAL_INDEXED, 2, g_mono};

// Temporaries may be passed as operands, as they live until the end of the full expression, which
// is after the query has returned.
ConvertRoutine Query(const Operand& d, const Operand& s) {
  return QueryConvertFunction(&d.surface, &s.surface, 1);
}

TEST(QueryConvertFunction, IndexedSourcesNeverSwap) {
  Operand one(kKindIndexed, 1, 1, kBandCodeNotBand, &g_table);
  Operand four(kKindIndexed, 4, 3, kBandCodeNotBand, &g_table);
  Operand eight(kKindIndexed, 8, 3, kBandCodeNotBand, &g_table);
  // On the index band, 1-bit and 4-bit sources get their own Indexed routines, but an 8-bit source
  // gets the plain Convert8BPPtoGray8BPP.
  EXPECT_EQ(Query(GrayBand(kBandCodeGrayIndices), one), ConvertIndexed1BPPtoGray8BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGrayIndices), four), ConvertIndexed4BPPtoGray8BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGrayIndices), eight), Convert8BPPtoGray8BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGray), one), Convert1BPPtoGray8BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGray), four), Convert4BPPtoGray8BPP);
  EXPECT_EQ(Query(ColorBand(kBandCodeColor), one), Convert1BPPto24BPP);
  EXPECT_EQ(Query(ColorBand(kBandCodeColorRedLow), eight), Convert8BPPto24BPP);
}

TEST(QueryConvertFunction, SourcesOfTheBandsDepthSwapUnlessTheirTranslationIsTrivial) {
  Operand trivial(kKindDirect, 24, 3, kBandCodeNotBand, &g_trivial);
  Operand table(kKindDirect, 24, 3, kBandCodeNotBand, &g_table);
  EXPECT_EQ(Query(ColorBand(kBandCodeColor), trivial), Convert24BPPto24BPP);
  // Only the translation differs from the line before: without XO_TRIVIAL the 24-bit source gets
  // the swapping routine.
  EXPECT_EQ(Query(ColorBand(kBandCodeColor), table), SwapConvert24BPPto24BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGray), trivial), Convert24BPPtoGray8BPP);
  // The same table that made a 24-bit source swap has no such effect at 16 bits.
  Operand sixteen(kKindDirect, 16, 3, kBandCodeNotBand, &g_table);
  EXPECT_EQ(Query(ColorBand(kBandCodeColor), sixteen), Convert16BPPto24BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGray), sixteen), Convert16BPPtoGray8BPP);
}

struct ThirtyTwoCase {
  XLATEOBJ* xlate;
  BYTE bandCode;
  ConvertRoutine expected;
  const char* what;
};

TEST(QueryConvertFunction, ThirtyTwoBitSourcesSwapByTheirTranslationAndTheBand) {
  // For the two colour bands, an identity and a red-blue exchange give opposite answers: code 1
  // swaps for the identity, code 0 for the exchange. The grey band swaps only for the exchange,
  // and the index band does not swap even then. The last row shows that a translation which is
  // neither falls back to the plain routine, where the identity would swap.
  const ThirtyTwoCase cases[] = {
      {&g_trivial, kBandCodeColor, SwapConvert32BPPto24BPP, "identity onto band code 1"},
      {&g_trivial, kBandCodeColorRedLow, Convert32BPPto24BPP, "identity onto band code 0"},
      {&g_trivial, kBandCodeGray, Convert32BPPtoGray8BPP, "identity onto the grey band"},
      {&g_redBlue, kBandCodeGray, SwapConvert32BPPtoGray8BPP, "red and blue exchanged, grey band"},
      {&g_redBlue, kBandCodeColorRedLow, SwapConvert32BPPto24BPP, "exchanged onto band code 0"},
      {&g_redBlue, kBandCodeColor, Convert32BPPto24BPP, "exchanged onto band code 1"},
      {&g_redBlue, kBandCodeGrayIndices, Convert32BPPtoGray8BPP, "exchanged onto band code 3"},
      {&g_toMono, kBandCodeColor, Convert32BPPto24BPP, "any other translation"},
  };
  for (const ThirtyTwoCase& c : cases) {
    Operand source(kKindDirect, 32, 3, kBandCodeNotBand, c.xlate);
    // The destination must match its code in depth and channels: the grey codes need an 8-bit
    // operand with one channel, the colour codes a 24-bit one with three.
    bool gray = c.bandCode == kBandCodeGray || c.bandCode == kBandCodeGrayIndices;
    ConvertRoutine got =
        gray ? Query(GrayBand(c.bandCode), source) : Query(ColorBand(c.bandCode), source);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The source's own band code decides here. An 8-bit source marked as no band gets a converting
// routine, while these two are copied, even with a table attached.
TEST(QueryConvertFunction, TheGreyBandAsSourceIsCopied) {
  Operand band(kKindDirect, 8, 1, kBandCodeGray, &g_trivial);
  Operand indices(kKindDirect, 8, 1, kBandCodeGrayIndices, &g_table);
  EXPECT_EQ(Query(GrayBand(kBandCodeGray), band), ConvertGray8BPPtoGray8BPP);
  EXPECT_EQ(Query(GrayBand(kBandCodeGrayIndices), indices), ConvertGray8BPPtoGray8BPP);
}

TEST(QueryConvertFunction, DestinationsTheEngineDoesNotDrawGetNone) {
  // This source is accepted by the colour band in the tests above, so a null result in the next
  // checks is due to the destination.
  Operand source(kKindDirect, 24, 3, kBandCodeNotBand, &g_trivial);
  EXPECT_EQ(Query(Operand(kKindDirect, 16, 3, kBandCodeNotBand), source), nullptr);
  EXPECT_EQ(Query(Operand(kKindIndexed, 8, 3, kBandCodeNotBand), source), nullptr)
      << "8-bit indexed";
  EXPECT_EQ(Query(Operand(kKindIndexed, 1, 1, kBandCodeNotBand), source), nullptr);
  EXPECT_EQ(Query(Operand(kKindDirect, 32, 3, kBandCodeNotBand), source), nullptr);
  EXPECT_EQ(Query(Operand(kKindDirect, 24, 3, kBandCodeColor, nullptr, 2), source), nullptr)
      << "more than one plane";
  // From here the destination is a valid band and the source is at fault, first by its three
  // planes and then by its depth of 0.
  EXPECT_EQ(Query(ColorBand(kBandCodeColor),
                  Operand(kKindDirect, 24, 3, kBandCodeNotBand, &g_trivial, 3)),
            nullptr);
  EXPECT_EQ(Query(ColorBand(kBandCodeColor), Operand(kKindCompact, 0, 0, kBandCodeNotBand)),
            nullptr)
      << "an unknown depth";
}

}  // namespace
