// What QueryRop3Function chooses: kernels by destination format, post-steps by the invert
// bit, complements through the toggled invert bit, and the two bytes of a ROP4 apart.
#include <gtest/gtest.h>

#include <array>

#include "raster_ops.h"
#include "rop3_kernels.h"
#include "rop3_post_steps.h"
#include "rop3_table.h"

namespace {

BltInfo Query(ULONG rop4, ULONG color) {
  BltInfo info{};
  QueryRop3Function(rop4, color, &info);
  return info;
}

// Shift 0 reads the foreground nibble of the flags and shift 4 the background nibble, so one mask
// serves both.
bool EntryInverts(unsigned entry, int shift) {
  return (Rop3Table[entry].Flags >> shift) & ROP3_FLAG_INVERT;
}

// For example, 0xCC uses entry 0x33, whose kernel already yields S because the entry is inverted;
// toggling the bit leaves nothing to do afterwards.
TEST(QueryRop3Function, CodesFrom0x80UseTheComplementsEntryWithTheInvertBitToggled) {
  for (unsigned code = 0x80; code < 0x100; ++code) {
    SCOPED_TRACE(code);
    const Rop3TableEntry& entry = Rop3Table[0xFF - code];
    // The same code in both bytes lets the foreground and background be held against one table
    // entry.
    BltInfo color = Query(code << 8 | code, 1);
    EXPECT_EQ(color.ForegroundKernel, entry.ColorKernel);
    EXPECT_EQ(color.BackgroundKernel, entry.ColorKernel);
    EXPECT_EQ(color.ForegroundPostStep,
              EntryInverts(0xFF - code, 0) ? NopColor24BPP : InvertColor24BPP);
    EXPECT_EQ(color.BackgroundPostStep,
              EntryInverts(0xFF - code, 4) ? NopColor24BPP : InvertColor24BPP);
    BltInfo gray = Query(code << 8 | code, 0);
    EXPECT_EQ(gray.ForegroundKernel, entry.GrayKernel);
    // Grey has its own inverting step but shares the colour family's no-op.
    EXPECT_EQ(gray.ForegroundPostStep,
              EntryInverts(0xFF - code, 0) ? NopColor24BPP : InvertGray8BPP);
  }
}

// Here the invert bit is used as stored, the opposite of the test above: a set bit selects the
// inverting step.
TEST(QueryRop3Function, CodesBelow0x80UseTheirOwnEntry) {
  for (unsigned code = 0; code < 0x80; ++code) {
    SCOPED_TRACE(code);
    BltInfo gray = Query(code << 8 | code, 0);
    EXPECT_EQ(gray.ForegroundKernel, Rop3Table[code].GrayKernel);
    EXPECT_EQ(gray.BackgroundKernel, Rop3Table[code].GrayKernel);
    EXPECT_EQ(gray.ForegroundPostStep, EntryInverts(code, 0) ? InvertGray8BPP : NopColor24BPP);
    EXPECT_EQ(gray.BackgroundPostStep, EntryInverts(code, 4) ? InvertGray8BPP : NopColor24BPP);
  }
}

// Masked source copy: S where the mask is 1, the untouched destination where it is 0.
TEST(QueryRop3Function, MaskedSourceCopyCopiesForMaskOneAndLeavesDestinationForMaskZero) {
  for (ULONG color : {1u, 0u}) {
    SCOPED_TRACE(color);
    // The low byte 0xCC is the foreground (S) and the high byte 0xAA the background (D).
    BltInfo info = Query(0xAACC, color);
    EXPECT_EQ(info.ForegroundKernel, color == 1 ? RopTable33_RGB : RopTable33_Gray);
    EXPECT_EQ(info.ForegroundPostStep, NopColor24BPP);
    // 0xAA maps to entry 0x55, whose kernel does nothing and is the grey one in both formats.
    EXPECT_EQ(info.BackgroundKernel, RopTable55_Gray);
    EXPECT_EQ(info.BackgroundPostStep, NopColor24BPP);

    std::array<BYTE, 3> d = {1, 2, 3};
    const std::array<BYTE, 3> s = {0x10, 0x20, 0x30};
    // The pattern may be null because neither byte depends on P.
    info.ForegroundKernel(d.data(), 1, s.data(), 1, nullptr, 0);
    info.ForegroundPostStep(d.data(), 1);
    // The grey kernel writes the first byte only, so 2 and 3 survive.
    EXPECT_EQ(
        d, (color == 1 ? std::array<BYTE, 3>{0x10, 0x20, 0x30} : std::array<BYTE, 3>{0x10, 2, 3}));
    d = {1, 2, 3};
    info.BackgroundKernel(d.data(), 1, s.data(), 1, nullptr, 0);
    info.BackgroundPostStep(d.data(), 1);
    EXPECT_EQ(d, (std::array<BYTE, 3>{1, 2, 3}));
  }
}

// 0x55 and 0xAA share entry 0x55 and differ only in the post-step: 0x55 keeps the invert bit, 0xAA
// toggles it off.
TEST(QueryRop3Function, InvertAndNopShareTheNoOpKernel) {
  BltInfo info = Query(0xAA55, 1);
  EXPECT_EQ(info.ForegroundKernel, RopTable55_Gray);
  EXPECT_EQ(info.ForegroundPostStep, InvertColor24BPP);
  EXPECT_EQ(info.BackgroundKernel, RopTable55_Gray);
  EXPECT_EQ(info.BackgroundPostStep, NopColor24BPP);
  std::array<BYTE, 3> d = {0x00, 0x0F, 0xF0};
  info.ForegroundKernel(d.data(), 1, nullptr, 0, nullptr, 0);
  info.ForegroundPostStep(d.data(), 1);
  EXPECT_EQ(d, (std::array<BYTE, 3>{0xFF, 0xF0, 0x0F}));
}

// 0xFF maps to entry 0x00, which is not inverted, so toggling adds the inversion: the kernel
// writes 0 and the post-step makes it 0xFF.
TEST(QueryRop3Function, WhitenessClearsAndInverts) {
  BltInfo info = Query(0xFFFF, 0);
  EXPECT_EQ(info.ForegroundKernel, RopTable00_Gray);
  EXPECT_EQ(info.ForegroundPostStep, InvertGray8BPP);
  BYTE d = 0x12;
  info.ForegroundKernel(&d, 0, nullptr, 0, nullptr, 0);
  info.ForegroundPostStep(&d, 0);
  EXPECT_EQ(d, 0xFF);
}

// Only colour flag 1 means three colour bytes; every other value is a grey destination.
TEST(QueryRop3Function, ColourFlagOtherThanOneChoosesTheGreyFamily) {
  for (ULONG color : {0u, 2u, 3u, 0xFFFFFFFFu}) {
    // Entry 0x01 has its invert bit set, so the post-step also reveals which family was chosen.
    BltInfo info = Query(0x0101, color);
    EXPECT_EQ(info.ForegroundKernel, RopTable01_Gray);
    EXPECT_EQ(info.ForegroundPostStep, InvertGray8BPP);
  }
}

// The three calls work on the same array, so each expectation builds on the one before.
TEST(PostSteps, InvertTouchesOnlyThePixelsChannels) {
  std::array<BYTE, 8> bytes = {0x01, 0x5A, 0x02, 0x5A, 0x03, 0x5A, 0x5A, 0x5A};
  // With a step of 2 the channels lie at offsets 0, 2 and 4; the 0x5A bytes between and after them
  // must survive.
  InvertColor24BPP(bytes.data(), 2);
  EXPECT_EQ(bytes, (std::array<BYTE, 8>{0xFE, 0x5A, 0xFD, 0x5A, 0xFC, 0x5A, 0x5A, 0x5A}));
  // Grey ignores the step and flips byte 0 alone, bringing 0xFE back to 0x01.
  InvertGray8BPP(bytes.data(), 2);
  EXPECT_EQ(bytes, (std::array<BYTE, 8>{0x01, 0x5A, 0xFD, 0x5A, 0xFC, 0x5A, 0x5A, 0x5A}));
  NopColor24BPP(bytes.data(), 2);
  EXPECT_EQ(bytes, (std::array<BYTE, 8>{0x01, 0x5A, 0xFD, 0x5A, 0xFC, 0x5A, 0x5A, 0x5A}));
}

}  // namespace
