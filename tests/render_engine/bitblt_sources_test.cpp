// Sources on their way through a transfer: every depth converted into both band formats, in
// its byte order or swapped, from odd pixel offsets and bottom-up bitmaps; the grey band
// copied onto itself; and targets the engine has no kernels for, drawn by the graphics
// engine instead.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "raster_paths.h"

namespace {
namespace bitblt_sources_test {

using qdtest::Bitmap;

// Each weight is applied in whole numbers and rounded down by itself, so white would reach only 76
// + 150 + 28 = 254; the extra 1 for a green of 254 or more brings it to 255.
BYTE Weighted(ULONG red, ULONG green, ULONG blue) {
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}
BYTE B0(ULONG c) { return static_cast<BYTE>(c); }
BYTE B1(ULONG c) { return static_cast<BYTE>(c >> 8); }
BYTE B2(ULONG c) { return static_cast<BYTE>(c >> 16); }
// Exchanges the lowest and the third byte and drops the top one: 0x123456 becomes 0x563412.
ULONG Swapped(ULONG c) { return ULONG{B0(c)} << 16 | ULONG{B1(c)} << 8 | B2(c); }

// A translation vector of n entries of pseudo-random colours.
std::vector<ULONG> Vector(size_t n, unsigned seed) {
  // The shift leaves the top byte of every entry 0, so each is a plain 24-bit colour, and a seed
  // gives the same vector on every run.
  std::vector<ULONG> v(n);
  uint32_t state = seed;
  for (ULONG& c : v) {
    state = state * 1664525u + 1013904223u;
    c = state >> 8;
  }
  return v;
}

// One kind of transfer. The function in expected takes the source pixel as Bitmap::Get reads it
// and returns what the fixture's Get must then read from the band.
struct SourceCase {
  std::string name;
  ULONG format;
  bool topDown;
  XLATEOBJ* xlate;
  ULONG kind;
  ULONG flags;
  std::function<ULONG(ULONG)> expected;  // band pixel for a source pixel value
};

class BitBltSources : public qdtest::BandFixture {};

TEST_F(BitBltSources, EveryDepthIsConvertedInOrderOrSwapped) {
  // These vectors must outlive the loops below: the XLATEOBJs keep their data pointers and the
  // lambdas made by through and lowByte refer to them. Each has an entry for every pixel value of
  // its depth, up to 65536 for 16 bpp, so no random pixel indexes past the end.
  std::vector<ULONG> two = Vector(2, 1);
  std::vector<ULONG> sixteen = Vector(16, 2);
  std::vector<ULONG> all = Vector(256, 3);
  std::vector<ULONG> wide = Vector(65536, 4);
  XLATEOBJ x1{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, two.data()};
  XLATEOBJ x4{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 16, sixteen.data()};
  XLATEOBJ x8{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, all.data()};
  XLATEOBJ x16{0, XO_TABLE, PAL_BITFIELDS, PAL_BGR, 65536, wide.data()};
  // It has neither a table nor any flag. Given with a 24 bpp source, it exchanges red and blue on
  // the colour band but leaves the grey result as it is without a translation.
  XLATEOBJ nonTrivial{0, 0, PAL_RGB, PAL_BGR, 0, nullptr};
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  XLATEOBJ* redBlue = platform::CreateXlateObj(rgb, bgr);
  // Proves that the object really exchanges red and blue before the 32 bpp cases rely on it.
  ASSERT_EQ(XLATEOBJ_iXlate(redBlue, 0xFF), 0xFF0000u);

  // The band keeps 24 bits, so the top byte of a 32 bpp pixel must not count.
  auto colour = [](ULONG c) { return c & 0xFFFFFF; };
  auto swapped = [](ULONG c) { return Swapped(c); };
  auto grey = [](ULONG c) { return ULONG{Weighted(B0(c), B1(c), B2(c))}; };
  auto swappedGrey = [](ULONG c) { return ULONG{Weighted(B2(c), B1(c), B0(c))}; };
  // The vector is held by reference and f by value, because f is a parameter that is gone once
  // through returns.
  auto through = [](const std::vector<ULONG>& v, std::function<ULONG(ULONG)> f) {
    return [&v, f](ULONG index) { return f(v[index]); };
  };
  // With VX_FLAG_GRAY_INDICES the low byte of the translated entry is the grey level itself, and
  // no weights are applied.
  auto lowByte = [](const std::vector<ULONG>& v) { return [&v](ULONG i) { return v[i] & 0xFF; }; };
  const ULONG kColour = VX_BAND_COLOR24;
  const ULONG kGrey = VX_BAND_GRAY8;
  const SourceCase cases[] = {
      {"1 bpp to colour", BMF_1BPP, true, &x1, kColour, VX_FLAG_BLUE_LOW, through(two, colour)},
      {"1 bpp to grey", BMF_1BPP, true, &x1, kGrey, VX_FLAG_RED_LOW, through(two, grey)},
      {"1 bpp to grey indices", BMF_1BPP, false, &x1, kGrey, VX_FLAG_GRAY_INDICES, lowByte(two)},
      {"4 bpp to colour", BMF_4BPP, true, &x4, kColour, VX_FLAG_BLUE_LOW, through(sixteen, colour)},
      {"4 bpp to grey", BMF_4BPP, false, &x4, kGrey, VX_FLAG_RED_LOW, through(sixteen, grey)},
      {"4 bpp to grey indices", BMF_4BPP, true, &x4, kGrey, VX_FLAG_GRAY_INDICES, lowByte(sixteen)},
      {"8 bpp to colour", BMF_8BPP, false, &x8, kColour, VX_FLAG_BLUE_LOW, through(all, colour)},
      {"8 bpp to grey", BMF_8BPP, true, &x8, kGrey, VX_FLAG_RED_LOW, through(all, grey)},
      {"16 bpp to colour", BMF_16BPP, true, &x16, kColour, VX_FLAG_BLUE_LOW, through(wide, colour)},
      {"16 bpp to grey", BMF_16BPP, false, &x16, kGrey, VX_FLAG_RED_LOW, through(wide, grey)},
      {"24 bpp to colour", BMF_24BPP, true, nullptr, kColour, VX_FLAG_BLUE_LOW, colour},
      {"24 bpp to colour, bottom-up", BMF_24BPP, false, nullptr, kColour, VX_FLAG_BLUE_LOW, colour},
      {"24 bpp to colour, translated", BMF_24BPP, true, &nonTrivial, kColour, VX_FLAG_BLUE_LOW,
       swapped},
      {"24 bpp to grey", BMF_24BPP, false, nullptr, kGrey, VX_FLAG_RED_LOW, grey},
      {"24 bpp to grey, translated", BMF_24BPP, true, &nonTrivial, kGrey, VX_FLAG_RED_LOW, grey},
      {"32 bpp to colour, blue low", BMF_32BPP, true, nullptr, kColour, VX_FLAG_BLUE_LOW, swapped},
      {"32 bpp to colour, red low", BMF_32BPP, false, nullptr, kColour, VX_FLAG_RED_LOW, colour},
      {"32 bpp to colour, red and blue exchanged", BMF_32BPP, true, redBlue, kColour,
       VX_FLAG_RED_LOW, swapped},
      {"32 bpp to grey", BMF_32BPP, true, nullptr, kGrey, VX_FLAG_RED_LOW, grey},
      {"32 bpp to grey, red and blue exchanged", BMF_32BPP, false, redBlue, kGrey, VX_FLAG_RED_LOW,
       swappedGrey},
  };
  // The 33 × 7 pixels read source columns 5 to 37 and rows 1 to 7, which stay inside the 48 × 10
  // bitmap, and leave a margin on all sides of the band to show stray writes.
  const RECTL to{3, 2, 36, 9};
  const POINTL from{5, 1};  // odd: mid-byte for 1 and 4 bpp
  for (const SourceCase& c : cases) {
    StartPage(c.kind, c.flags);
    Bitmap source(48, 10, c.format, c.topDown);
    source.Randomize(static_cast<unsigned>(c.format * 7 + c.flags));
    for (bool fast : {true, false}) {
      SetFastRasterPaths(fast);
      // The low byte of the ROP4 applies where the mask is 1 and the high byte where it is 0. As
      // 0xAA keeps the destination, a mask read the wrong way round would leave the fill in place.
      for (ROP4 rop4 : {0xCCCCu, 0xAACCu}) {  // a copy, and a copy through a full mask
        Fill(0x77);
        if (rop4 == 0xCCCC) {
          ASSERT_TRUE(CopyBits(source.so(), nullptr, c.xlate, to, from)) << c.name;
        } else {
          Bitmap mask(40, 10, BMF_1BPP);
          for (LONG y = 0; y < 10; ++y) {
            for (LONG x = 0; x < 40; ++x) mask.Set(x, y, 1);
          }
          ASSERT_TRUE(BitBlt(source.so(), mask.so(), nullptr, c.xlate, to, from, {0, 0}, nullptr,
                             {0, 0}, rop4))
              << c.name;
        }
        for (LONG y = 0; y < band->sizlBitmap.cy; ++y) {
          for (LONG x = 0; x < band->sizlBitmap.cx; ++x) {
            bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
            // Band pixel (3, 2) must show source pixel (5, 1), and (35, 8) must show (37, 7).
            // Every other pixel has to keep the 0x77 fill.
            ULONG expected = inside
                                 ? c.expected(source.Get(from.x + x - to.left, from.y + y - to.top))
                                 : (bpp() == 24 ? 0x777777u : 0x77u);
            ASSERT_EQ(Get(x, y), expected)
                << c.name << (fast ? ", fast" : ", generic") << ", rop4 " << std::hex << rop4
                << std::dec << " at " << x << ", " << y;
          }
        }
      }
    }
  }
  // The cases hold bare pointers to this translation, so it is freed only after the last transfer.
  platform::DeleteXlateObj(redBlue);
  EngDeletePalette(rgb);
  EngDeletePalette(bgr);
}

// The grey band holds grey levels: copied onto itself it needs no translation.
TEST_F(BitBltSources, TheGreyBandCopiesOntoItselfWithoutATranslation) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  Randomize(5);
  std::vector<ULONG> before;
  // The row is saved first, so the check compares with what the band held before the copy.
  for (LONG x = 0; x < 10; ++x) before.push_back(Get(x + 4, 3));
  ASSERT_TRUE(CopyBits(device, nullptr, nullptr, {20, 10, 30, 11}, {4, 3}));
  for (LONG x = 0; x < 10; ++x) EXPECT_EQ(Get(20 + x, 10), before[static_cast<size_t>(x)]);
}

// A target of another format than the engine's two is drawn by the graphics engine, exactly as
// it draws it when asked directly.
TEST_F(BitBltSources, TargetsWithoutKernelsOfTheEnginesGoToTheGraphicsEngine) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap source(16, 8, BMF_24BPP);
  source.Randomize(8);
  Bitmap mask(16, 8, BMF_1BPP);
  mask.Randomize(9);
  BRUSHOBJ ink{0x5A, nullptr, 0};
  for (ULONG format : {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_32BPP}) {
    Bitmap mine(16, 8, format);
    Bitmap theirs(16, 8, format);
    // Both bitmaps start from the same seed and so with the same pixels. That matters because the
    // ROP4 below reads the destination.
    mine.Randomize(format);
    theirs.Randomize(format);
    RECTL to{1, 1, 15, 7};
    POINTL from{2, 1};
    POINTL maskAt{0, 0};
    ULONG colours[2] = {0, 0xFFFFFF};
    // Only the 1, 4 and 8 bpp targets get this two-entry table; 16 and 32 bpp pass none. The
    // colours themselves matter little, since both calls get the same object.
    XLATEOBJ xlate{0, XO_TABLE, PAL_RGB, PAL_INDEXED, 2, colours};
    XLATEOBJ* pxlo =
        format == BMF_24BPP || format == BMF_32BPP || format == BMF_16BPP ? nullptr : &xlate;
    // 0xCCE2 uses every operand: where the mask is 1, 0xE2 paints the brush where source bits are
    // 1 and keeps the destination where they are 0; where the mask is 0, 0xCC copies the source.
    ASSERT_TRUE(VXDrvBitBlt(context, mine.so(), source.so(), mask.so(), nullptr, pxlo, &to, &from,
                            &maskAt, &ink, nullptr, 0xCCE2))
        << format;
    ASSERT_TRUE(EngBitBlt(theirs.so(), source.so(), mask.so(), nullptr, pxlo, &to, &from, &maskAt,
                          &ink, nullptr, 0xCCE2));
    EXPECT_EQ(mine.Pixels(), theirs.Pixels()) << format;
    ASSERT_TRUE(VXDrvCopyBits(context, mine.so(), source.so(), nullptr, pxlo, &to, &from));
    ASSERT_TRUE(EngCopyBits(theirs.so(), source.so(), nullptr, pxlo, &to, &from));
    EXPECT_EQ(mine.Pixels(), theirs.Pixels()) << format;
  }
  // Here the target is the engine's own band, so it is the mask's format alone that sends the call
  // away. The fill shows afterwards that the refused call drew nothing at the corner.
  Bitmap notAMask(16, 8, BMF_8BPP);
  Fill(0x11);
  RECTL to{0, 0, 8, 8};
  POINTL origin{0, 0};
  EXPECT_FALSE(VXDrvBitBlt(context, device, source.so(), notAMask.so(), nullptr, nullptr, &to,
                           &origin, &origin, nullptr, nullptr, 0xAACC))
      << "an 8-bit mask goes to the graphics engine, which refuses it";
  EXPECT_EQ(Get(0, 0), 0x111111u);
}

}  // namespace bitblt_sources_test
}  // namespace
