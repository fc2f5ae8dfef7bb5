// Rop3Table as data: codes in order, flags equal to the published dependencies, the invert
// bit on exactly the listed entries; and the ROP4 classification that reads it.
#include <gtest/gtest.h>

#include <set>

#include "raster_ops.h"
#include "rop3_kernels.h"
#include "rop3_table.h"
#include "rop_reference.h"

namespace {

const std::set<unsigned> kInvertedEntries = {
    0x01, 0x03, 0x05, 0x06, 0x07, 0x09, 0x0B, 0x0D, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15,
    0x17, 0x19, 0x1B, 0x1D, 0x1F, 0x21, 0x23, 0x25, 0x29, 0x2B, 0x2F, 0x31, 0x33, 0x37, 0x3B,
    0x3F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4D, 0x4F, 0x51, 0x53, 0x54, 0x55, 0x57, 0x5D, 0x5F,
    0x61, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x77, 0x79, 0x7B, 0x7D, 0x7F,
};

TEST(Rop3Table, EntriesAreInCodeOrderWithBothNibblesAlike) {
  for (unsigned i = 0; i < ROP3_TABLE_SIZE; ++i) {
    SCOPED_TRACE(i);
    const Rop3TableEntry& entry = Rop3Table[i];
    EXPECT_EQ(entry.Code, i);
    EXPECT_EQ(entry.Reserved, 0);
    EXPECT_EQ(entry.Flags & ~0x77, 0);
    EXPECT_EQ(entry.Flags >> 4, entry.Flags & 0x0F);
    EXPECT_NE(entry.ColorKernel, nullptr);
    EXPECT_NE(entry.GrayKernel, nullptr);
    if (i != 0x55) {
      EXPECT_NE(entry.ColorKernel, entry.GrayKernel);
    }
  }
  EXPECT_EQ(Rop3Table[0x55].ColorKernel, RopTable55_Gray);
  EXPECT_EQ(Rop3Table[0x55].GrayKernel, RopTable55_Gray);
}

TEST(Rop3Table, DependencyBitsEqualTheTruthTable) {
  for (unsigned code = 0; code < ROP3_TABLE_SIZE; ++code) {
    SCOPED_TRACE(code);
    BYTE flags = Rop3Table[code].Flags;
    EXPECT_EQ((flags & ROP3_FLAG_SOURCE) != 0, roptest::DependsOnSource(code));
    EXPECT_EQ((flags & ROP3_FLAG_PATTERN) != 0, roptest::DependsOnPattern(code));
  }
}

TEST(Rop3Table, InvertBitIsSetForExactlyTheListedFiftyNineEntries) {
  ASSERT_EQ(kInvertedEntries.size(), 59u);
  for (unsigned code = 0; code < ROP3_TABLE_SIZE; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ((Rop3Table[code].Flags & ROP3_FLAG_INVERT) != 0, kInvertedEntries.count(code) == 1);
  }
}

// The ROP4 needs of every 16-bit value, from the truth tables of its two bytes.
TEST(QueryROP4, EveryRop4NeedsWhatItsTruthTablesDependOn) {
  for (ULONG rop4 = 0; rop4 <= 0xFFFF; ++rop4) {
    unsigned fore = rop4 & 0xFF, back = rop4 >> 8;
    ULONG want = 0;
    if (roptest::DependsOnSource(fore) || roptest::DependsOnSource(back)) want |= ROP4_NEEDS_SOURCE;
    if (roptest::DependsOnPattern(fore) || roptest::DependsOnPattern(back))
      want |= ROP4_NEEDS_PATTERN;
    if (fore != back) want |= ROP4_NEEDS_MASK;
    ASSERT_EQ(QueryROP4(rop4), want) << std::hex << rop4;
  }
}

TEST(QueryROP4, TypicalOperations) {
  const struct {
    ULONG rop4, needs;
  } cases[] = {
      {0xAAAA, 0},                                       // destination unchanged
      {0xCCCC, ROP4_NEEDS_SOURCE},                       // source copy
      {0xF0F0, ROP4_NEEDS_PATTERN},                      // pattern copy
      {0xB8B8, ROP4_NEEDS_SOURCE | ROP4_NEEDS_PATTERN},  // PSDPxax
      {0x5555, 0},                                       // destination inverted
      {0xFF00, ROP4_NEEDS_MASK},                         // white where the mask is 0
      {0xAACC, ROP4_NEEDS_SOURCE | ROP4_NEEDS_MASK},     // masked source copy
      {0xAAF0, ROP4_NEEDS_PATTERN | ROP4_NEEDS_MASK},    // masked pattern copy
      {0x1CCCC, ROP4_NEEDS_SOURCE},                      // only the low 16 bits count
  };
  for (const auto& c : cases) EXPECT_EQ(QueryROP4(c.rop4), c.needs) << std::hex << c.rop4;
}

}  // namespace
