// xmonoblk: black planes regrouped into 8 x 8 blocks, blank groups, pad columns, the
// whitening of the band and the group limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "coders/block_coders.h"
#include "test_bands.h"

namespace qdtest {
namespace {

// A band that starts all white (0xFF). A stride of 0 means rows without padding, rounded up to
// whole bytes: a width of 12 gives 2.
struct MonoBand {
  MonoBand(uint32_t width_, uint32_t lines_, uint32_t stride_ = 0)
      : width(width_),
        lines(lines_),
        stride(stride_ ? stride_ : (width_ + 7) / 8),
        bytes(size_t{stride} * lines_, 0xFF) {}

  uint32_t width;
  uint32_t lines;
  uint32_t stride;
  std::vector<uint8_t> bytes;
};

struct MonoCoded {
  LONG groups = 0;
  std::vector<uint8_t> flags;
  std::vector<uint8_t> output;
  DWORD linesConsumed = 0;
};

// Runs the coder on the band, which it whitens in place, so a band has to be filled again before a
// second call. The 0xAA fill makes bytes the coder never wrote stand out.
MonoCoded Code(MonoBand& band, DWORD padColumns = 0, DWORD linesConsumed = 0) {
  MonoCoded coded;
  // More than the largest case writes: 2,047 groups of 4 blocks of 8 bytes are 65,504.
  coded.output.assign(70000, 0xAA);
  // Room for a partial last group and the closing 0xFF: 3 lines still get 4 entries.
  std::vector<uint8_t> flags(band.lines / 8 + 4, 0xAA);
  coded.linesConsumed = linesConsumed;
  coded.groups = xmonoblk(padColumns, flags.data(), band.bytes.data(), coded.output.data(),
                          static_cast<DWORD>(band.bytes.size()), band.stride, band.width,
                          &coded.linesConsumed);
  // Keeps the flags up to and including the closing 0xFF. Without one the whole buffer is kept, so
  // the comparisons of flags or their count fail.
  const auto end = std::find(flags.begin(), flags.end(), 0xFF);
  coded.flags.assign(flags.begin(), end == flags.end() ? end : end + 1);
  return coded;
}

TEST(Xmonoblk, WritesEachByteColumnTopLineFirstInvertedThenPadZeros) {
  MonoBand band(16, 8, 4);  // 2 byte columns, 2 bytes of stride padding
  for (uint32_t line = 0; line < 8; ++line) {
    band.bytes[line * 4] = static_cast<uint8_t>(0x10 + line);
    band.bytes[line * 4 + 1] = static_cast<uint8_t>(0xF0 | line);
  }
  const MonoCoded coded = Code(band, 1);
  EXPECT_EQ(coded.groups, 1);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{0, 0xFF}));
  // Two byte columns and one pad column make 24 bytes; the 25th, still AA, shows that nothing was
  // written past them.
  EXPECT_EQ(Hex({coded.output.begin(), coded.output.begin() + 25}),
            "EF EE ED EC EB EA E9 E8 0F 0E 0D 0C 0B 0A 09 08 00 00 00 00 00 00 00 00 AA");
  EXPECT_TRUE(
      std::all_of(band.bytes.begin(), band.bytes.end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(coded.linesConsumed, 8u);
}

TEST(Xmonoblk, BlankGroupIsFlaggedAndNotWritten) {
  MonoBand band(64, 24);
  band.bytes[8 * 8 + 3] = 0x7F;  // one black pixel in the second group
  const MonoCoded coded = Code(band, 2);
  EXPECT_EQ(coded.groups, 3);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{1, 0, 1, 0xFF}));
  // 8 byte columns and 2 pad columns of 8 bytes, 80 in all. A blank group keeps its place in the
  // output, so the second group starts at 80 and the third group's room stays untouched.
  const size_t row = (8 + 2) * 8;
  EXPECT_TRUE(std::all_of(coded.output.begin(), coded.output.begin() + row,
                          [](uint8_t b) { return b == 0xAA; }));
  EXPECT_EQ(coded.output[row + 3 * 8], 0x80);  // column 3, top line of the group
  EXPECT_TRUE(std::all_of(coded.output.begin() + 2 * row, coded.output.end(),
                          [](uint8_t b) { return b == 0xAA; }));
}

TEST(Xmonoblk, WholeStrideDecidesWhetherAGroupIsBlank) {
  MonoBand band(8, 8, 4);
  // The black lies only in padding: the group counts as not blank, yet its coded column is all
  // zeros.
  band.bytes[5 * 4 + 2] = 0x00;  // stride padding, beyond the one byte column
  const MonoCoded coded = Code(band);
  EXPECT_EQ(coded.flags, (std::vector<uint8_t>{0, 0xFF}));
  EXPECT_EQ(Hex({coded.output.begin(), coded.output.begin() + 8}), "00 00 00 00 00 00 00 00");
}

TEST(Xmonoblk, WidthNotAMultipleOf8TakesTheLastPartialByteColumn) {
  MonoBand band(12, 8);  // 2 byte columns, stride 2
  // The last line's second byte is coded whole, inverted to F0, and lands at index 8 + 7 = 15.
  band.bytes[7 * 2 + 1] = 0x0F;
  const MonoCoded coded = Code(band);
  EXPECT_EQ(Hex({coded.output.begin(), coded.output.begin() + 16}),
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F0");
}

TEST(Xmonoblk, ShortBandCodesOneGroupWithTheMissingLinesWhite) {
  MonoBand band(8, 3);
  band.bytes[2] = 0x00;
  const MonoCoded coded = Code(band);
  EXPECT_EQ(coded.groups, 1);
  EXPECT_EQ(Hex({coded.output.begin(), coded.output.begin() + 8}), "00 00 FF 00 00 00 00 00");
  // Consumption advances by a whole group, past the 3 lines the band has.
  EXPECT_EQ(coded.linesConsumed, 8u);
}

// linesConsumed is the count passed in; groups is the number expected back.
struct GroupsCase {
  const char* name;
  uint32_t width;
  uint32_t padColumns;
  uint32_t lines;
  DWORD linesConsumed;
  LONG groups;
};

void PrintTo(const GroupsCase& c, std::ostream* os) { *os << c.name; }

class XmonoblkGroups : public testing::TestWithParam<GroupsCase> {};

TEST_P(XmonoblkGroups, FollowTheSourceAndCodedLimits) {
  const GroupsCase& c = GetParam();
  // The band is left white, so these limits count blank groups like the others.
  MonoBand band(c.width, c.lines);
  const MonoCoded coded = Code(band, c.padColumns, c.linesConsumed);
  EXPECT_EQ(coded.groups, c.groups);
  EXPECT_EQ(coded.flags.size(), static_cast<size_t>(c.groups) + 1);
  EXPECT_EQ(coded.linesConsumed, c.linesConsumed + 8 * static_cast<DWORD>(c.groups));
}

// In RestOfTheBand, 192 of the 200 lines are already consumed, which leaves 8 lines or one group.
INSTANTIATE_TEST_SUITE_P(
    Limits, XmonoblkGroups,
    testing::Values(
        // 65,536 / 592 bytes a line = 110 lines: 13 groups.
        GroupsCase{"SourceLimit", 4736, 0, 200, 0, 13},
        GroupsCase{"RestOfTheBand", 4736, 0, 200, 192, 1},
        // 2,048 groups of 4 blocks reach 8,192 blocks: one fewer.
        GroupsCase{"CodedLimit", 32, 0, 16384, 0, 2047},
        // 8,192 groups of 4 blocks (1 + 3 pad): as many as stay below, 8,191 / 4.
        GroupsCase{"CodedLimitWithPad", 8, 3, 65536, 0, 2047},
        GroupsCase{"ShortBand", 64, 0, 40, 0, 5}),
    [](const testing::TestParamInfo<GroupsCase>& info) { return std::string(info.param.name); });

TEST(Xmonoblk, RefusesMissingBuffersAndShortStrides) {
  std::vector<uint8_t> band(64, 0xFF);
  std::vector<uint8_t> output(1024);
  uint8_t flags[2] = {0xAA, 0xAA};
  DWORD consumed = 0;
  EXPECT_EQ(xmonoblk(0, flags, nullptr, output.data(), 64, 8, 64, &consumed), 0);
  // Even a refused call closes the flag list, so a reader of the flags finds no groups.
  EXPECT_EQ(flags[0], 0xFF);
  // 64 pixels need 8 bytes a line, so a stride of 7 is refused and the consumed count stays as it
  // was.
  EXPECT_EQ(xmonoblk(0, flags, band.data(), output.data(), 64, 7, 64, &consumed), 0);
  EXPECT_EQ(consumed, 0u);
}

}  // namespace
}  // namespace qdtest
