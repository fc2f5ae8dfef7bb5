// Raster operations through VXDrvBitBlt on both band formats, on the row-wise fast paths and
// on the generic per-pixel routines: every ROP3 against its truth table, ROP4s with an
// explicit mask and with the brush's own mask, and operands the ROP4 needs but lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "bit_blt.h"
#include "raster_paths.h"
#include "rop_reference.h"

namespace {
namespace bitblt_rop_test {

using qdtest::Bitmap;

struct Family {
  const char* name;
  ULONG kind;
  ULONG flags;
};

const Family kColour{"colour", VX_BAND_COLOR24, VX_FLAG_BLUE_LOW};
const Family kGrey{"grey", VX_BAND_GRAY8, VX_FLAG_GRAY_INDICES};

BYTE Weighted(BYTE red, BYTE green, BYTE blue) {
  // Each share is truncated on its own, so white would come to 76 + 150 + 28 = 254; the extra 1
  // for green of 254 or more brings it to 255. The order of the divisions must stay, since summing
  // first would round differently.
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

void FillBitmap(Bitmap& bitmap, ULONG value) {
  for (LONG y = 0; y < bitmap.height(); ++y) {
    for (LONG x = 0; x < bitmap.width(); ++x) bitmap.Set(x, y, value);
  }
}

// The offset of the first byte where two images differ, or -1.
long FirstDifference(const std::vector<BYTE>& got, const std::vector<BYTE>& expected) {
  // Compares the common length first. If one image is merely longer, the offset where the shorter
  // ends is reported, so a difference in size is not taken for equality.
  for (size_t i = 0; i < got.size() && i < expected.size(); ++i) {
    if (got[i] != expected[i]) return static_cast<long>(i);
  }
  return got.size() == expected.size() ? -1
                                       : static_cast<long>(std::min(got.size(), expected.size()));
}

class BitBltRops : public qdtest::BandFixture {
 protected:
  // The band as it must be: fill outside to, code in every byte of to's pixels.
  std::vector<BYTE> Expected(BYTE fill, const RECTL& to, BYTE code) const {
    // The vector covers the row padding as well, so a write past the end of a row is caught too.
    std::vector<BYTE> bytes(band->cjBits, fill);
    ULONG pixel = bpp() / 8;
    for (LONG y = to.top; y < to.bottom; ++y) {
      // Here x counts bytes, not pixels: a left edge of 5 starts at byte 15 on the colour band and
      // at byte 5 on the grey one.
      for (LONG x = to.left * static_cast<LONG>(pixel); x < to.right * static_cast<LONG>(pixel);
           ++x) {
        // Rows are counted from the start of the bits, so this holds for a band whose top row
        // comes first in memory.
        bytes[static_cast<size_t>(y) * band->lDelta + x] = code;
      }
    }
    return bytes;
  }
};

// D = 0xAA, S = 0xCC and P = 0xF0 in every byte: code r must leave r. Once with a 1-bpp
// source and a realized pattern brush, once with a 24-bit source and a solid colour.
TEST_F(BitBltRops, EveryRop3LeavesItsCodeForTheTruthTableInputs) {
  for (const Family& family : {kColour, kGrey}) {
    StartPage(family.kind, family.flags);
    bool grey = family.kind == VX_BAND_GRAY8;
    Bitmap bits(48, 16, BMF_1BPP);
    // With all bits set, each source pixel takes entry 1 of the colour table. Entry 0 is black, so
    // a bit read wrongly changes the result.
    FillBitmap(bits, 1);
    ULONG sourceVector[2] = {0x000000, 0xCCCCCC};
    XLATEOBJ sourceXlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, sourceVector};
    Bitmap hatch(8, 8, BMF_1BPP);
    FillBitmap(hatch, 1);
    ULONG patternVector[2] = {0x000000, 0xF0F0F0};
    XLATEOBJ patternXlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, patternVector};
    BRUSHOBJ* pattern = PatternBrush(hatch, nullptr, &patternXlate);
    // 0xCE weighs to 0xCC on the grey band.
    Bitmap picture(48, 16, BMF_24BPP);
    // 0xCE is 206, which weighs to 61 + 121 + 22 = 204, or 0xCC. The table colours and the solid
    // brush are given as the final level instead: weighing 0xF0F0F0 would give 239, not the 240
    // the test counts on.
    FillBitmap(picture, grey ? 0xCECECE : 0xCCCCCC);
    BRUSHOBJ solid{0xF0F0F0, nullptr, 0};
    struct Operands {
      const char* name;
      SURFOBJ* source;
      XLATEOBJ* xlate;
      BRUSHOBJ* brush;
    };
    const Operands operands[] = {{"1-bpp source, pattern brush", bits.so(), &sourceXlate, pattern},
                                 {"24-bit source, solid brush", picture.so(), nullptr, &solid}};
    // The left edge of 5 and the source start of 2 are no multiples of 8, so the 1-bpp source has
    // to be shifted within its bytes.
    const RECTL to{5, 3, 37, 11};
    for (bool fast : {true, false}) {
      SetFastRasterPaths(fast);
      for (const Operands& o : operands) {
        for (unsigned code = 0; code < 256; ++code) {
          // The destination is an operand and the previous code has overwritten it, so it is
          // filled again for each code.
          Fill(0xAA);
          // Multiplying by 0x101 puts the code in both bytes of the ROP4, so that no mask is
          // needed: 0x5A becomes 0x5A5A. At each bit position the three inputs spell that
          // position's number: at bit 6 pattern and source are 1 and the destination is 0, binary
          // 110, which selects bit 6 of the code.
          ASSERT_TRUE(BitBlt(o.source, nullptr, nullptr, o.xlate, to, {2, 1}, {0, 0}, o.brush,
                             {0, 0}, code * 0x101));
          ASSERT_EQ(FirstDifference(Bytes(), Expected(0xAA, to, static_cast<BYTE>(code))), -1)
              << family.name << ", " << o.name << (fast ? ", fast" : ", generic") << ", code "
              << code;
        }
      }
    }
  }
}

// Random destination, source, pattern and mask: each pixel takes the foreground ROP3 where
// its mask bit is 1 and the background ROP3 where it is 0, against the truth table.
TEST_F(BitBltRops, Rop4WithAnExplicitMaskPicksTheByteByTheMaskBit) {
  // The low byte is the foreground ROP3 and the high byte the background one. 0xAACC thus copies
  // the source where the mask is 1 and leaves the destination where it is 0, and 0xCCAA does the
  // reverse.
  const ROP4 rop4s[] = {0xAACC, 0xCCAA, 0xAAF0, 0xF0AA, 0x00FF, 0x5AA5,
                        0xB8E2, 0x6996, 0x1F8E, 0xCC66, 0xFB22, 0x0F33};
  for (const Family& family : {Family{"colour", VX_BAND_COLOR24, VX_FLAG_BLUE_LOW},
                               Family{"grey", VX_BAND_GRAY8, VX_FLAG_RED_LOW}}) {
    StartPage(family.kind, family.flags);
    bool grey = family.kind == VX_BAND_GRAY8;
    Bitmap source(30, 14, BMF_24BPP);
    source.Randomize(3);
    Bitmap patternBits(8, 8, BMF_24BPP);
    patternBits.Randomize(4);
    BRUSHOBJ* brush = PatternBrush(patternBits, nullptr, nullptr);
    Bitmap mask(32, 12, BMF_1BPP);
    mask.Randomize(5);
    // On the grey band colours are weighed to one byte before the ROP is applied, so the reference
    // has to do the same. The lowest byte is taken as red, in line with the VX_FLAG_RED_LOW given
    // to the grey family.
    auto operand = [&](ULONG c) {
      return grey ? Weighted(static_cast<BYTE>(c), static_cast<BYTE>(c >> 8),
                             static_cast<BYTE>(c >> 16))
                  : c;
    };
    // The 20 by 9 destination fits the source from (6, 2) and the mask from (5, 2), so nothing is
    // cut. The offsets of source, mask and pattern all differ, so using one in place of another
    // shows.
    const RECTL to{7, 4, 27, 13};
    const POINTL from{6, 2};
    const POINTL maskAt{5, 2};
    const POINTL origin{3, 5};
    for (bool fast : {true, false}) {
      SetFastRasterPaths(fast);
      for (ROP4 rop4 : rop4s) {
        Randomize(rop4);
        // The transfer overwrites the destination operand, so its old pixels are kept for the
        // reference.
        std::vector<ULONG> before;
        for (LONG y = 0; y < band->sizlBitmap.cy; ++y) {
          for (LONG x = 0; x < band->sizlBitmap.cx; ++x) before.push_back(Get(x, y));
        }
        ASSERT_TRUE(BitBlt(source.so(), mask.so(), nullptr, nullptr, to, from, maskAt, brush,
                           origin, rop4));
        for (LONG y = 0; y < band->sizlBitmap.cy; ++y) {
          for (LONG x = 0; x < band->sizlBitmap.cx; ++x) {
            ULONG d = before[static_cast<size_t>(y) * band->sizlBitmap.cx + x];
            ULONG expected = d;
            if (x >= to.left && x < to.right && y >= to.top && y < to.bottom) {
              LONG dx = x - to.left;
              LONG dy = y - to.top;
              bool bit = mask.Get(maskAt.x + dx, maskAt.y + dy) != 0;
              // For 0xB8E2 a mask bit of 1 picks 0xE2 and a mask bit of 0 picks 0xB8.
              BYTE rop = static_cast<BYTE>(bit ? rop4 : rop4 >> 8);
              ULONG s = operand(source.Get(from.x + dx, from.y + dy));
              // The pattern repeats every 8 pixels and is placed by band position plus origin, not
              // from the corner of the destination. At (7, 4) with origin (3, 5) it is read at
              // column 10 % 8 = 2 and row 9 % 8 = 1.
              ULONG p = operand(patternBits.Get((x + origin.x) % 8, (y + origin.y) % 8));
              // An inverting ROP also sets bits above the pixel, which the band cannot hold, so
              // they are cut before comparing.
              expected = qdtest::TruthTableRop(rop, d, s, p) & (grey ? 0xFF : 0xFFFFFF);
            }
            ASSERT_EQ(Get(x, y), expected)
                << family.name << (fast ? ", fast" : ", generic") << ", rop4 " << std::hex << rop4
                << std::dec << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}

// Without a mask surface, a ROP4 whose bytes differ takes the brush's own mask: the bits of
// a one-bit pattern, or the mask given with the pattern.
TEST_F(BitBltRops, Rop4WithoutAMaskTakesTheBrushesOwnMask) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap hatch(8, 8, BMF_1BPP);
  hatch.Randomize(9);
  ULONG vector[2] = {0x102030, 0x405060};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector};
  BRUSHOBJ* oneBit = PatternBrush(hatch, nullptr, &xlate);
  Bitmap colours(8, 8, BMF_24BPP);
  colours.Randomize(10);
  Bitmap ownMask(8, 8, BMF_1BPP);
  ownMask.Randomize(11);
  BRUSHOBJ* masked = PatternBrush(colours, &ownMask, nullptr);
  const RECTL to{2, 1, 50, 20};
  struct Case {
    const char* name;
    BRUSHOBJ* brush;
    const Bitmap* maskBits;
    ROP4 rop4;
  };
  // The mask is the brush's own, so the ROP4 decides which half of the one-bit pattern appears.
  // 0xAAF0 paints the pattern where its bit is 1, which is always colour 0x405060, and 0xF0AA
  // where it is 0, which is always 0x102030.
  const Case cases[] = {{"one-bit pattern, pattern where 1", oneBit, &hatch, 0xAAF0},
                        {"one-bit pattern, pattern where 0", oneBit, &hatch, 0xF0AA},
                        {"pattern with its mask", masked, &ownMask, 0xAAF0},
                        {"pattern with its mask, inverted where 0", masked, &ownMask, 0x55F0}};
  for (bool fast : {true, false}) {
    SetFastRasterPaths(fast);
    for (const Case& c : cases) {
      Randomize(7);
      std::vector<ULONG> before;
      // 24 rows and 96 columns are the band size StartPage uses when none is given.
      for (LONG y = 0; y < 24; ++y) {
        for (LONG x = 0; x < 96; ++x) before.push_back(Get(x, y));
      }
      ASSERT_TRUE(
          BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, c.brush, {1, 2}, c.rop4));
      for (LONG y = 0; y < 24; ++y) {
        for (LONG x = 0; x < 96; ++x) {
          ULONG d = before[static_cast<size_t>(y) * 96 + x];
          ULONG expected = d;
          if (x >= to.left && x < to.right && y >= to.top && y < to.bottom) {
            // The 1 and the 2 are the brush origin passed to BitBlt above and must change with it.
            // Pattern and mask are read at the same column and row, so they stay in step across
            // the tiles.
            LONG column = (x + 1) % 8;
            LONG row = (y + 2) % 8;
            ULONG p = c.brush == oneBit ? vector[hatch.Get(column, row)] : colours.Get(column, row);
            bool bit = c.maskBits->Get(column, row) != 0;
            // The source operand is 0 because none of these ROP4s reads a source: 0xF0 is the
            // pattern, 0xAA the destination and 0x55 its inverse.
            expected =
                qdtest::TruthTableRop(static_cast<BYTE>(bit ? c.rop4 : c.rop4 >> 8), d, 0, p) &
                0xFFFFFF;
          }
          ASSERT_EQ(Get(x, y), expected)
              << c.name << (fast ? ", fast" : ", generic") << " at " << x << ", " << y;
        }
      }
    }
  }
}

// What the ROP4 needs but the call does not give draws nothing, and is no failure; a brush
// the graphics engine cannot realize is one.
TEST_F(BitBltRops, MissingOperandsDrawNothing) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Randomize(1);
  std::vector<BYTE> before = Bytes();
  const RECTL to{0, 0, 40, 10};
  BRUSHOBJ solid{0x123456, nullptr, 0};
  Bitmap source(40, 10, BMF_24BPP);
  EXPECT_TRUE(
      BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, nullptr, {0, 0}, 0xCCCC))
      << "no source";
  // 0xB8 reads source, pattern and destination, so the source that is given does not suffice.
  EXPECT_TRUE(
      BitBlt(source.so(), nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, nullptr, {0, 0}, 0xB8B8))
      << "no brush";
  // The two bytes differ, so a mask is required. It would come from the brush, but a solid colour
  // has no pattern to take one from.
  EXPECT_TRUE(
      BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, &solid, {0, 0}, 0xAAF0))
      << "no mask, and a solid brush has none of its own";
  EXPECT_EQ(Bytes(), before);
  // This brush was not made by PatternBrush, so there is no pattern behind it to realize. The call
  // fails where the pattern is needed, for 0xF0F0, and the band must then still be unchanged.
  BRUSHOBJ unknown{BRUSH_REALIZE, nullptr, 0};
  EXPECT_FALSE(
      BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, &unknown, {0, 0}, 0xF0F0))
      << "a pattern brush the graphics engine cannot realize";
  EXPECT_EQ(Bytes(), before);
  // 0xAA leaves the destination alone and reads no pattern, so the same brush is never realized
  // and the call succeeds.
  EXPECT_TRUE(
      BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, &unknown, {0, 0}, 0xAAAA));
  EXPECT_TRUE(
      BitBlt(nullptr, nullptr, nullptr, nullptr, to, {0, 0}, {0, 0}, nullptr, {0, 0}, 0x0000));
  EXPECT_EQ(Get(0, 0), 0u) << "BLACKNESS needs no operand";
  EXPECT_EQ(Get(39, 9), 0u);
  // Column 40 is the first one right of the destination, so it must still hold its value from
  // before the transfer.
  EXPECT_EQ(Get(40, 9), qdtest::ReadTestPixel(before.data() + 9 * band->lDelta, 40, 24));
}

struct DispatchCase {
  const char* name;
  ULONG rop4;
  bool subByteSource;
  bool solid;
  bool mask;
  BitBltRoutine expected;
};

// The routine by source class (none, whole bytes, sub-byte), brush class (none, 1 × 1, larger)
// and mask; a solid pattern copy without a mask paints one row and copies it.
TEST(BitBltDispatch, TheRoutineFollowsTheOperandClasses) {
  BYTE bits[16] = {};
  // All operands share one small buffer, as the routine is only chosen here and not run. A
  // non-null Base together with a size makes an operand present, in contrast to an empty DibInfo.
  auto operand = [&](LONG width, LONG height, ULONG subByte) {
    DibInfo d{};
    d.Base = bits;
    d.Width = width;
    d.Height = height;
    d.SubByte = subByte;
    return d;
  };
  // Which operands count is decided by the ROP4 and not by what is given: source and pattern are
  // set up in each case, yet 0x5555 needs neither. With a mask both bytes count together, so
  // 0xF0CC needs a pattern for one and a source for the other.
  const DispatchCase cases[] = {
      {"destination only", 0x5555, false, false, false, VXDestBlt},
      {"solid", 0x5A5A, false, true, false, VXSolidBlt},
      {"solid pattern copy", 0xF0F0, false, true, false, VXSpecialBlt},
      {"inverted solid pattern copy", 0x0F0F, false, true, false, VXSpecialBlt},
      {"pattern copy of a larger pattern", 0xF0F0, false, false, false, VXPatternBlt},
      {"source", 0xCCCC, false, false, false, VXSrcBlt},
      {"source and solid", 0xB8B8, false, true, false, VXSrcSolidBlt},
      {"source and pattern", 0xB8B8, false, false, false, VXSrcPatternBlt},
      {"sub-byte source", 0x6666, true, false, false, VXSrcBlt2},
      {"sub-byte source and solid", 0xE2E2, true, true, false, VXSrcSolidBlt2},
      {"sub-byte source and pattern", 0xE2E2, true, false, false, VXSrcPatternBlt2},
      {"masked destination", 0xAA55, false, false, true, VXMaskDestBlt},
      {"masked solid pattern copy", 0xAAF0, false, true, true, VXMaskSolidBlt},
      {"masked pattern", 0xAAF0, false, false, true, VXMaskPatternBlt},
      {"masked source", 0xAACC, false, false, true, VXMaskSrcBlt},
      {"masked source and solid", 0xCCB8, false, true, true, VXMaskSrcSolidBlt},
      {"masked source and pattern", 0xCCB8, false, false, true, VXMaskSrcPatternBlt},
      {"masked sub-byte source", 0xAACC, true, false, true, VXMaskSrcBlt2},
      {"masked sub-byte source and solid", 0xF0CC, true, true, true, VXMaskSrcSolidBlt2},
      {"masked sub-byte source and pattern", 0xF0CC, true, false, true, VXMaskSrcPatternBlt2},
  };
  for (const DispatchCase& c : cases) {
    DibInfo d = operand(4, 4, 0);
    DibInfo s = operand(4, 4, c.subByteSource ? 1 : 0);
    // A 1 by 1 pattern stands for a solid colour, and 8 by 8 for a real pattern.
    DibInfo p = c.solid ? operand(1, 1, 0) : operand(8, 8, 0);
    // Without a mask the operand stays empty, which fits the unmasked cases because both bytes of
    // their ROP4 are equal.
    DibInfo m = c.mask ? operand(8, 8, 1) : DibInfo{};
    EXPECT_EQ(QueryBitBltFunction(&d, &s, &p, &m, c.rop4), c.expected) << c.name;
  }
  DibInfo d = operand(4, 4, 0);
  DibInfo none{};
  DibInfo p = operand(1, 1, 0);
  // From here on operands are left out one at a time; a null routine is the answer when one the
  // ROP4 needs is absent.
  EXPECT_EQ(QueryBitBltFunction(&none, &none, &p, &none, 0xF0F0), nullptr) << "no destination";
  EXPECT_EQ(QueryBitBltFunction(&d, &none, &p, &none, 0xCCCC), nullptr) << "no source";
  EXPECT_EQ(QueryBitBltFunction(&d, &none, &none, &none, 0xF0F0), nullptr) << "no pattern";
  EXPECT_EQ(QueryBitBltFunction(&d, &none, &p, &none, 0xAAF0), nullptr) << "no mask";
  EXPECT_EQ(QueryBitBltFunction(&d, &none, &p, &none, 0x0000), VXDestBlt)
      << "blackness needs nothing";
}

}  // namespace bitblt_rop_test
}  // namespace
