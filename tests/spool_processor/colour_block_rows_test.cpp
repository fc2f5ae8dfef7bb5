// The frame the three colour coders share: block-row flags, pending white, pad columns,
// whitening of the band, rows per call and the coded-size limit, lines consumed, plane bits.
#include <gtest/gtest.h>

#include <algorithm>

#include "coders/block_coders.h"
#include "test_bands.h"

namespace qdtest {
namespace {

// What differs between the coders as far as the shared frame goes: height is the lines in a block
// row and also the pixels across a block, and blockBytes is the coded size of one block.
struct Coder {
  const char* name;
  ColourCoder code;
  uint32_t height;
  size_t blockBytes;
};

// googletest finds this by argument-dependent lookup and prints the coder's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Coder& c, std::ostream* os) { *os << c.name; }

const Coder kCoders[] = {
    {"xbicolquick", xbicolquick, 4, 8},
    {"xbicolfine", xbicolfine, 4, 16},
    {"xbicolfine2", xbicolfine2, 8, 28},
};

const std::map<char, Rgb> kLegend = {{'a', {200, 100, 50}}};

class ColourBlockRows : public testing::TestWithParam<Coder> {};

// Tests the half-open range [from, to). Below, 0xAA marks output that the coder left alone and
// 0xFF marks coded white.
bool AllAre(const std::vector<uint8_t>& bytes, size_t from, size_t to, uint8_t value) {
  return std::all_of(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to),
                     [&](uint8_t b) { return b == value; });
}

TEST_P(ColourBlockRows, BlankBandFlagsEveryRowAndWritesNothing) {
  const Coder& coder = GetParam();
  ColourBand band(64, 4 * coder.height);
  const CodedBand coded = CodeColourBand(coder.code, band, 2);
  EXPECT_EQ(coded.rows, 4);
  // One flag for each block row, 1 for blank and 0 for inked, and then 0xFF to end the list.
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{1, 1, 1, 1, 0xFF}));
  EXPECT_TRUE(AllAre(coded.output, 0, coded.output.size(), 0xAA));
  EXPECT_EQ(coded.linesConsumed, 4 * coder.height);
  EXPECT_EQ(coded.planeFlags, 0x0F);  // bits above the four planes dropped
}

TEST_P(ColourBlockRows, InkedRowIsWrittenWholeWithWhiteAroundAndPadColumns) {
  const Coder& coder = GetParam();
  const uint32_t h = coder.height;
  ColourBand band(8 * h, 3 * h);      // 8 block columns
  band.Draw(3 * h, h, "a", kLegend);  // block 3 of row 1
  const CodedBand coded = CodeColourBand(coder.code, band, 2);
  ASSERT_EQ(coded.rows, 3);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{1, 0, 1, 0xFF}));
  const size_t b = coder.blockBytes;
  // A skipped row still keeps its place in the output, so row n starts at n times this size. For
  // xbicolfine2 that is 10 x 28 = 280 bytes.
  const size_t row = 10 * b;                                  // 8 blocks and 2 pad columns
  EXPECT_TRUE(AllAre(coded.output, 0, row, 0xAA));            // row 0 not written
  // White blocks ahead of the first inked one can't be skipped once the row turns out to have ink,
  // so they have to appear as 0xFF.
  EXPECT_TRUE(AllAre(coded.output, row, row + 3 * b, 0xFF));  // pending white
  EXPECT_FALSE(AllAre(coded.output, row + 3 * b, row + 4 * b, 0xFF));
  EXPECT_TRUE(AllAre(coded.output, row + 4 * b, 2 * row, 0xFF));  // white and pad
  EXPECT_TRUE(AllAre(coded.output, 2 * row, coded.output.size(), 0xAA));
  // Coding whitens the band it reads, so a band must be drawn again before it can be coded a
  // second time.
  EXPECT_TRUE(band.IsWhite());
}

TEST_P(ColourBlockRows, AllBlackBlockIsZeroBytesAndUsesBlack) {
  const Coder& coder = GetParam();
  const uint32_t h = coder.height;
  ColourBand band(2 * h, h);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = h; x < 2 * h; ++x) band.Set(x, y, kBlackRgb);
  }
  const CodedBand coded = CodeColourBand(coder.code, band);
  const size_t b = coder.blockBytes;
  EXPECT_TRUE(AllAre(coded.output, 0, b, 0xFF));
  EXPECT_TRUE(AllAre(coded.output, b, 2 * b, 0x00));
  // Black ink clears bit 3 alone: 0x0F becomes 0x07, and the three colour planes stay marked as
  // unused.
  EXPECT_EQ(coded.planeFlags, 0x07);
}

TEST_P(ColourBlockRows, PlaneBitsAreOnlyCleared) {
  const Coder& coder = GetParam();
  ColourBand blank(coder.height, coder.height);
  // A blank band clears nothing among the low four bits, so 0xF5 loses just its upper half and
  // gives 0x05.
  EXPECT_EQ(CodeColourBand(coder.code, blank, 0, 0, nullptr, 0xF5).planeFlags, 0x05);
  // Yellow clears bit 0. In 0x0A that bit is already clear and must not be set again; 0x0F becomes
  // 0x0E.
  for (const auto& [before, after] : {std::pair<uint8_t, uint8_t>{0x0A, 0x0A}, {0x0F, 0x0E}}) {
    // Built anew for each pass, because coding the band turns it white.
    ColourBand yellow(coder.height, coder.height);
    yellow.Draw(0, 0, "y", {{'y', {255, 255, 0}}});  // needs yellow ink only
    EXPECT_EQ(CodeColourBand(coder.code, yellow, 0, 0, nullptr, before).planeFlags, after);
  }
}

TEST_P(ColourBlockRows, CodingStartsAtTheLinesConsumed) {
  const Coder& coder = GetParam();
  const uint32_t h = coder.height;
  ColourBand band(h, 3 * h);
  band.Draw(0, 0, "a", kLegend);
  band.Draw(0, 2 * h, "a", kLegend);
  // The last argument presets the lines consumed to h, so block row 0 is passed over although it
  // has ink. Rows 1 and 2 are coded, blank and inked, which gives the flags 1, 0.
  const CodedBand coded = CodeColourBand(coder.code, band, 0, 0, nullptr, 0xFF, h);
  EXPECT_EQ(coded.rows, 2);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{1, 0, 0xFF}));
  EXPECT_EQ(coded.linesConsumed, 3 * h);
  EXPECT_EQ(band.At(0, 0), kLegend.at('a'));  // before the lines consumed: untouched
  // Output rows count from where this call starts: the first one belongs to band row 1, which is
  // blank and therefore not written.
  EXPECT_TRUE(AllAre(coded.output, 0, coder.blockBytes, 0xAA));
}

TEST_P(ColourBlockRows, ShortBandStillCodesOneRowWithTheMissingLinesWhite) {
  const Coder& coder = GetParam();
  ColourBand band(coder.height, 2);  // fewer lines than a block row, sized exactly
  band.Draw(0, 1, "a", kLegend);
  const CodedBand coded = CodeColourBand(coder.code, band);
  EXPECT_EQ(coded.rows, 1);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{0, 0xFF}));
  // The count advances by a whole block row, not by the 2 lines present, so it can end up beyond
  // the band's height.
  EXPECT_EQ(coded.linesConsumed, coder.height);
  EXPECT_TRUE(band.IsWhite());
  // A call past the end of the band codes one blank row and moves on.
  const CodedBand after = CodeColourBand(coder.code, band, 0, 0, nullptr, 0xFF, coder.height);
  EXPECT_EQ(after.rows, 1);
  EXPECT_EQ(after.flags, (std::vector<uint8_t>{1, 0xFF}));
  EXPECT_EQ(after.linesConsumed, 2 * coder.height);
}

TEST_P(ColourBlockRows, PixelsPastTheWidthCountAsWhite) {
  const Coder& coder = GetParam();
  const uint32_t h = coder.height;
  // Both bands get the same two inked columns. In the narrow one the rest of the second block lies
  // outside the band, and in the full one it is real white, so equal output shows that both are
  // treated alike.
  ColourBand narrow(h + 2, h);  // the second block column has 2 pixels in the band
  ColourBand full(2 * h, h);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = h; x < h + 2; ++x) {
      narrow.Set(x, y, kLegend.at('a'));
      full.Set(x, y, kLegend.at('a'));
    }
  }
  const CodedBand a = CodeColourBand(coder.code, narrow);
  const CodedBand b = CodeColourBand(coder.code, full);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(Hex({a.output.begin(), a.output.begin() + static_cast<long>(2 * coder.blockBytes)}),
            Hex({b.output.begin(), b.output.begin() + static_cast<long>(2 * coder.blockBytes)}));
  EXPECT_TRUE(narrow.IsWhite());
}

TEST_P(ColourBlockRows, RefusesMissingBuffersAndShortStrides) {
  const Coder& coder = GetParam();
  // 8 lines of 64 pixels at 3 bytes each: 192 bytes a line, 1,536 in all. Each call below spoils
  // one argument of this otherwise consistent set.
  std::vector<uint8_t> band(64 * 3 * 8, 0xFF);
  std::vector<uint8_t> output(1024);
  uint8_t flags[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  uint8_t planes = 0xFF;
  DWORD consumed = 0;
  EXPECT_EQ(
      coder.code(0, flags, &planes, nullptr, 0, output.data(), 1536, 192, 64, &consumed, nullptr),
      0);
  // Even a refused call ends the flag list at its first byte, so a caller that walks the flags
  // finds no rows.
  EXPECT_EQ(flags[0], 0xFF);
  EXPECT_EQ(coder.code(0, flags, &planes, band.data(), 0, output.data(), 1536, 191, 64, &consumed,
                       nullptr),
            0);
  EXPECT_EQ(coder.code(0, flags, &planes, band.data(), 0, output.data(), 1536, 192, 0, &consumed,
                       nullptr),
            0);
  // Checked after all three refusals: neither the position in the band nor the plane bits may move
  // when nothing was coded.
  EXPECT_EQ(consumed, 0u);
  EXPECT_EQ(planes, 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Coders, ColourBlockRows, testing::ValuesIn(kCoders),
                         [](const testing::TestParamInfo<Coder>& info) {
                           // The name becomes part of the test name, where googletest accepts only
                           // letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// Rows per call: the source bytes left up to the coder's limit, in block rows, and no more
// rows than keep the coded bytes within 65,535.
struct RowsCase {
  // The band is width by lines pixels, padColumns counts extra blocks at the end of each coded
  // row, and rows is the number expected from one call.
  const char* name;
  ColourCoder coder;
  uint32_t width;
  uint32_t padColumns;
  uint32_t lines;
  LONG rows;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class RowsPerCall : public testing::TestWithParam<RowsCase> {};

TEST_P(RowsPerCall, FollowTheSourceAndCodedLimits) {
  const RowsCase& c = GetParam();
  // The band stays blank, so these cases also show that the coded-size limit counts every row at
  // full size, even one that is flagged blank and not written.
  ColourBand band(c.width, c.lines);
  const CodedBand coded = CodeColourBand(c.coder, band, c.padColumns);
  EXPECT_EQ(coded.rows, c.rows);
  ASSERT_EQ(coded.flags.size(), static_cast<size_t>(c.rows) + 1);
  EXPECT_EQ(coded.flags.back(), 0xFF);
  const uint32_t height = c.coder == xbicolfine2 ? 8 : 4;
  EXPECT_EQ(coded.linesConsumed, static_cast<DWORD>(c.rows) * height);
}

// In Fine2CodedLimitWithPad, 8 pixels make one block, and 3 pad columns bring the row to 4 x 28 =
// 112 bytes; 65,535 / 112 leaves room for 585 whole rows, well below the 2,048 that the lines
// would give.
INSTANTIATE_TEST_SUITE_P(
    Limits, RowsPerCall,
    testing::Values(
        // 393,216 / 14,880 bytes a line = 26 lines: 6 rows.
        RowsCase{"QuickSourceLimit", xbicolquick, 4960, 8, 64, 6},
        // 196,608 / 14,880 = 13 lines: 3 rows.
        RowsCase{"FineSourceLimit", xbicolfine, 4960, 8, 64, 3},
        // 393,216 / 14,880 = 26 lines: 3 rows of 8.
        RowsCase{"Fine2SourceLimit", xbicolfine2, 4960, 4, 64, 3},
        // 1,024 rows of 64 bytes would be 65,536 bytes: one row fewer.
        RowsCase{"QuickCodedLimit", xbicolquick, 32, 0, 4096, 1023},
        RowsCase{"FineCodedLimit", xbicolfine, 32, 0, 2048, 511},
        // With pad columns 4,096 rows of 64 bytes: as many as fit, 65,535 / 64.
        RowsCase{"QuickCodedLimitWithPad", xbicolquick, 8, 6, 16384, 1023},
        RowsCase{"Fine2CodedLimitWithPad", xbicolfine2, 8, 3, 16384, 585},
        RowsCase{"BandShorterThanTheLimit", xbicolquick, 64, 0, 20, 5}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST(ColourBlockRowsLayout, A4WidthRowsAre9984BytesApart) {
  // W = 4,960 pixels, W32 = 4,992: 1,240 blocks and 8 pad columns of 8 bytes.
  ColourBand band(4960, 8);
  // The last pixel of the line, on the first line of block row 1: 4959 = 1239 x 4 + 3, so it is
  // pixel 3 of block 1239.
  band.Draw(4959, 4, "a", kLegend);
  const CodedBand coded = CodeColourBand(xbicolquick, band, 8);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{1, 0, 0xFF}));
  EXPECT_TRUE(AllAre(coded.output, 0, 9984, 0xAA));
  EXPECT_TRUE(AllAre(coded.output, 9984, 9984 + 1239 * 8, 0xFF));
  // Two 3-byte colours come first, then 16 bits, one for each pixel from the high bit down. 0x10
  // is 0001 0000, so only the fourth pixel takes the second colour, 200, 100, 50.
  EXPECT_EQ(Hex({coded.output.begin() + 9984 + 1239 * 8, coded.output.begin() + 9984 + 1240 * 8}),
            "FF FF FF C8 64 32 10 00");  // pixel 3 of the last block: white + colour
  EXPECT_TRUE(AllAre(coded.output, 9984 + 1240 * 8, 2 * 9984, 0xFF));
  EXPECT_TRUE(AllAre(coded.output, 2 * 9984, coded.output.size(), 0xAA));
}

}  // namespace
}  // namespace qdtest
