// The binary raster operations: which routine each code and format gets, and what every
// routine does, against its own formula and against the truth table of its code.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster_ops.h"
#include "rop2_routines.h"
#include "rop_reference.h"

namespace {

// One row pairs a code with its routine for three channels, its routine for one, and the expected
// result for a single byte, where d is the destination and p the pen.
struct Rop2Case {
  ULONG code;
  Rop2Routine color;
  Rop2Routine gray;
  BYTE (*formula)(BYTE d, BYTE p);
};

// Each code is a ternary operation that ignores the source, so each hex digit is 0, 5, A or F,
// which leaves 16 codes. The low digit is the result where the pen bit is 0, the high digit where
// it is 1. In 0x5A, A means D and 5 means not D, which together is D xor P. The complement is
// computed as int, and returning BYTE cuts it back to eight bits.
const Rop2Case kRop2Cases[] = {
    {0x00, Rop2Black_Color24BPP, Rop2Black_Gray8BPP, [](BYTE, BYTE) -> BYTE { return 0; }},
    {0x05, Rop2NotMergePen_Color24BPP, Rop2NotMergePen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return ~(d | p); }},
    {0x0A, Rop2MaskNotPen_Color24BPP, Rop2MaskNotPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return d & ~p; }},
    {0x0F, Rop2NotCopyPen_Color24BPP, Rop2NotCopyPen_Gray8BPP,
     [](BYTE, BYTE p) -> BYTE { return ~p; }},
    {0x50, Rop2MaskPenNot_Color24BPP, Rop2MaskPenNot_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return p & ~d; }},
    {0x55, Rop2Not_Color24BPP, Rop2Not_Gray8BPP, [](BYTE d, BYTE) -> BYTE { return ~d; }},
    {0x5A, Rop2XorPen_Color24BPP, Rop2XorPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return d ^ p; }},
    {0x5F, Rop2NotMaskPen_Color24BPP, Rop2NotMaskPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return ~(d & p); }},
    {0xA0, Rop2MaskPen_Color24BPP, Rop2MaskPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return d & p; }},
    {0xA5, Rop2NotXorPen_Color24BPP, Rop2NotXorPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return ~(d ^ p); }},
    {0xAA, Rop2Nop_Gray8BPP, Rop2Nop_Gray8BPP, [](BYTE d, BYTE) -> BYTE { return d; }},
    {0xAF, Rop2MergeNotPen_Color24BPP, Rop2MergeNotPen_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return d | ~p; }},
    {0xF0, Rop2CopyPen_Color24BPP, CopyGray8BPP, [](BYTE, BYTE p) -> BYTE { return p; }},
    {0xF5, Rop2MergePenNot_Color24BPP, Rop2MergePenNot_Gray8BPP,
     [](BYTE d, BYTE p) -> BYTE { return p | ~d; }},
    {0xFA, Rop2MergePen_Color24BPP, OrGray8BPP, [](BYTE d, BYTE p) -> BYTE { return d | p; }},
    {0xFF, Rop2White_Color24BPP, Rop2White_Gray8BPP, [](BYTE, BYTE) -> BYTE { return 0xFF; }},
};

TEST(QueryRop2Function, EachOfTheSixteenCodesGetsItsRoutinePerFormat) {
  for (const Rop2Case& c : kRop2Cases) {
    SCOPED_TRACE(c.code);
    // Format 1 is the colour band; 0 and 2 share the one-channel routines.
    EXPECT_EQ(QueryRop2Function(c.code, 1), c.color);
    EXPECT_EQ(QueryRop2Function(c.code, 0), c.gray);
    EXPECT_EQ(QueryRop2Function(c.code, 2), c.gray);
  }
}

TEST(QueryRop2Function, OtherCodesGetNone) {
  int known = 0;
  for (ULONG code = 0; code < 0x100; ++code) {
    if (QueryRop2Function(code, 1) != nullptr) ++known;
  }
  EXPECT_EQ(known, 16);
  // 0x66 is source xor destination. It depends on the source, so it has no binary form.
  EXPECT_EQ(QueryRop2Function(0x66, 1), nullptr);
  EXPECT_EQ(QueryRop2Function(0x66, 0), nullptr);
  // The code is not cut to its low byte: 0x1F0 gets nothing although 0xF0 has a routine.
  EXPECT_EQ(QueryRop2Function(0x1F0, 1), nullptr);
  EXPECT_EQ(QueryRop2Function(0xAA, 1), Rop2Nop_Gray8BPP);
}

// Random pixels with channel steps 1 and 3: each routine writes its formula, which is the
// truth table of its code with S ignored, into its channels and nowhere else. Routines whose
// code does not depend on the pen get none.
TEST(Rop2Routines, EveryRoutineAppliesItsFormulaToItsChannelsOnly) {
  // The fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(2);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const Rop2Case& c : kRop2Cases) {
    for (bool color : {true, false}) {
      for (ULONG step : {1u, 3u}) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << (color ? " colour" : " grey") << " step " << step);
        Rop2Routine routine = color ? c.color : c.gray;
        int channels = color ? 3 : 1;
        for (int trial = 0; trial < 32; ++trial) {
          // The third channel lies at 2 * step, so three more bytes follow it as a guard: with
          // step 3 the channels are at 0, 3 and 6 in a buffer of 10.
          std::vector<BYTE> d(2 * step + 4), p(2 * step + 4);
          for (auto& b : d) b = static_cast<BYTE>(byte(random));
          for (auto& b : p) b = static_cast<BYTE>(byte(random));
          // Starting from a copy of the destination means that bytes between and behind the
          // channels are expected to stay as they were.
          std::vector<BYTE> want = d;
          for (int ch = 0; ch < channels; ++ch) {
            BYTE dv = d[ch * step], pv = p[ch * step];
            want[ch * step] = c.formula(dv, pv);
            // The formula itself is checked against the truth table, with the source set to 0, so
            // a wrong row in the table cannot hide a wrong routine.
            ASSERT_EQ(c.formula(dv, pv), roptest::ReferenceRop3(c.code, dv, 0, pv));
          }
          // For 0x00, 0x55, 0xAA and 0xFF the pen is null, so a routine that reads it needlessly
          // would fault here.
          const BYTE* pen = roptest::DependsOnPattern(c.code) ? p.data() : nullptr;
          routine(d.data(), step, pen, step);
          ASSERT_EQ(d, want);
        }
      }
    }
  }
}

TEST(GetCopyPenFunc, EightAndTwentyFourBitsHaveACopyRoutine) {
  Rop2Routine routine = nullptr;
  EXPECT_TRUE(GetCopyPenFunc(&routine, 8));
  EXPECT_EQ(routine, CopyGray8BPP);
  EXPECT_TRUE(GetCopyPenFunc(&routine, 24));
  EXPECT_EQ(routine, Rop2CopyPen_Color24BPP);
  for (ULONG bpp : {0u, 1u, 4u, 16u, 32u}) {
    // The pointer is set to a real routine first, so the null check proves that a refused depth
    // clears it and does not just leave it alone.
    routine = Rop2Black_Gray8BPP;
    EXPECT_FALSE(GetCopyPenFunc(&routine, bpp)) << bpp;
    EXPECT_EQ(routine, nullptr) << bpp;
  }
}

}  // namespace
