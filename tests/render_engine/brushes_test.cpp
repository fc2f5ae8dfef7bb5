// Brushes: the three images of a realization, hatch enlargement by the stretch brush rate,
// solid colours on both bands, the brush origin and the band offset that keep a pattern
// continuous down the page, and the records the operands are built from.
#include "brushes.h"

#include <gtest/gtest.h>

#include <vector>

#include "band_fixture.h"
#include "raster_ops.h"

namespace {
namespace brushes_test {

using qdtest::Bitmap;

// The three terms are rounded down one by one, so a mid grey can lose a level: 0x80 in each
// channel gives 38 + 75 + 14 = 127, the value the solid colour cases expect.
BYTE Weighted(ULONG red, ULONG green, ULONG blue) {
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

// PaintBand draws through the engine, so a pattern brush that has no realization yet gets one on
// the way. An ASSERT that fails inside it ends only the helper, and the calling test goes on.
class Brushes : public qdtest::BandFixture {
 protected:
  // PATCOPY with the brush over the whole band.
  void PaintBand(BRUSHOBJ* brush, POINTL origin = {0, 0}) {
    RECTL all{0, 0, band->sizlBitmap.cx, band->sizlBitmap.cy};
    ASSERT_TRUE(
        BitBlt(nullptr, nullptr, nullptr, nullptr, all, {0, 0}, {0, 0}, brush, origin, 0xF0F0));
  }
};

TEST_F(Brushes, ARealizationHoldsColourGreyAndMaskImages) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  // Pattern and mask are bottom-up while the realized images are top-down, so the rows have to be
  // turned over. The mask is also larger than the pattern, to show that its image is cut to 5 × 3.
  Bitmap pattern(5, 3, BMF_4BPP, /*topDown=*/false);
  pattern.Randomize(3);
  Bitmap mask(9, 4, BMF_1BPP, /*topDown=*/false);
  mask.Randomize(4);
  ULONG vector[16];
  // The entries run from 0x310203 to 0x402030 and differ in all three bytes, so a wrong index or a
  // wrong byte order shows.
  for (ULONG i = 0; i < 16; ++i) vector[i] = 0x010203 * (i + 1) + 0x300000;
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 16, vector};
  BRUSHOBJ* brush = PatternBrush(pattern, &mask, &xlate);
  ASSERT_TRUE(
      VXDrvRealizeBrush(context, brush, device, pattern.so(), mask.so(), &xlate, HS_DDI_MAX));
  ASSERT_NE(brush->pvRbrush, nullptr);

  // The realization starts with the header of the colour image; the grey and the mask image are
  // reached from it through SelectBrush and QueryMaskBitmap.
  auto* color = static_cast<BrushImageHeader*>(brush->pvRbrush);
  const SurfaceStruct& c = color->surface;
  EXPECT_EQ(c.width, 5);
  EXPECT_EQ(c.height, 3);
  EXPECT_EQ(c.stride, 16u) << "(3 × 5 + 3) / 4 × 4";
  EXPECT_EQ(c.kind, kKindDirect);
  EXPECT_EQ(c.bitmapFlags, BMF_TOPDOWN);
  EXPECT_EQ(c.format->bitsPerPixel, 24);
  EXPECT_EQ(c.format->bandCode, kBandCodeColor);
  // A target with nothing but a format is enough here: its grey band code makes SelectBrush return
  // the grey image, although the page itself is a colour one.
  SurfaceStruct target{};
  PixelFormat grayFormat{1, 8, 1, 0, kBandCodeGray, nullptr};
  target.format = &grayFormat;
  const SurfaceStruct* gray = SelectBrush(context, brush, &target, brush->pvRbrush, nullptr);
  EXPECT_EQ(gray->stride, 8u);
  EXPECT_EQ(gray->format->bitsPerPixel, 8);
  const SurfaceStruct* maskImage = QueryMaskBitmap(&c);
  ASSERT_NE(maskImage, nullptr);
  EXPECT_EQ(QueryMaskBitmap(gray), maskImage) << "from either image";
  EXPECT_EQ(maskImage->width, 5) << "the pattern's size";
  EXPECT_EQ(maskImage->stride, 4u);
  EXPECT_EQ(maskImage->format->bitsPerPixel, 1);
  EXPECT_EQ(maskImage->format->bandCode, kBandCodeBrushMask);
  for (LONG y = 0; y < 3; ++y) {
    for (LONG x = 0; x < 5; ++x) {
      ULONG colour = vector[pattern.Get(x, y)];
      EXPECT_EQ(qdtest::ReadTestPixel(c.scan0 + y * c.stride, x, 24), colour) << x << ", " << y;
      // The low byte takes the red weight here even though the page has VX_FLAG_BLUE_LOW. Solid
      // colours differ: with that flag their low byte takes the blue weight.
      EXPECT_EQ(qdtest::ReadTestPixel(gray->scan0 + y * gray->stride, x, 8),
                Weighted(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16));
      EXPECT_EQ(qdtest::ReadTestPixel(maskImage->scan0 + y * maskImage->stride, x, 1),
                mask.Get(x, y));
    }
  }
}

// The rate is a percentage and the size the edge of the realized hatch in pixels: 8 × 400 / 100 =
// 32.
struct RateCase {
  ULONG rate;
  LONG size;
};

TEST_F(Brushes, HatchesAreEnlargedByTheStretchBrushRate) {
  Bitmap hatch(8, 8, BMF_1BPP);
  hatch.Randomize(6);
  Bitmap otherMask(8, 8, BMF_1BPP);
  otherMask.Randomize(60);
  ULONG vector[2] = {0x0000FF, 0x00FF00};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector};
  for (const RateCase& c : {RateCase{100, 8}, RateCase{200, 16}, RateCase{400, 32}}) {
    // A page of 80 × 40 is larger than the biggest hatch of 32, so the repeat is tested in both
    // directions as well.
    StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 80, 40);
    ASSERT_EQ(VXSetStretchBrushRate(context, c.rate), context);
    BRUSHOBJ* brush = PatternBrush(hatch, nullptr, &xlate, HS_CROSS);
    PaintBand(brush);
    ASSERT_NE(brush->pvRbrush, nullptr);
    EXPECT_EQ(static_cast<BrushImageHeader*>(brush->pvRbrush)->surface.width, c.size) << c.rate;
    LONG scale = c.size / 8;
    for (LONG y = 0; y < 40; ++y) {
      for (LONG x = 0; x < 80; ++x) {
        // Wrap to the enlarged hatch first, then divide to get back to the original bit: at rate
        // 400, x = 37 gives 37 mod 32 = 5, and 5 / 4 is column 1.
        ULONG bit = hatch.Get((x % c.size) / scale, (y % c.size) / scale);
        ASSERT_EQ(Get(x, y), vector[bit]) << "rate " << c.rate << " at " << x << ", " << y;
      }
    }
    // The enlarged bits are the brush's mask too; a mask given with the hatch is dropped
    // with the hatch's own size.
    BRUSHOBJ* withMask = PatternBrush(hatch, &otherMask, &xlate, HS_CROSS);
    // 0xAAF0 paints the brush where its mask is 1 and keeps the 0x44 fill elsewhere, which makes
    // the brush's mask visible.
    for (BRUSHOBJ* b : {brush, withMask}) {
      Fill(0x44);
      RECTL all{0, 0, 80, 40};
      ASSERT_TRUE(
          BitBlt(nullptr, nullptr, nullptr, nullptr, all, {0, 0}, {0, 0}, b, {0, 0}, 0xAAF0));
      // Only at rate 100 does the given mask still have the size of the hatch, so only there is it
      // used. At 200 and 400 both brushes must draw the same pixels.
      const Bitmap& bits = c.rate == 100 && b == withMask ? otherMask : hatch;
      for (LONG y = 0; y < 40; ++y) {
        for (LONG x = 0; x < 80; ++x) {
          ULONG bit = bits.Get((x % c.size) / scale, (y % c.size) / scale);
          // The mask bit decides whether a pixel is painted, the hatch bit which colour it gets.
          // Where the hatch is its own mask, only the second colour can appear.
          ULONG colour = vector[hatch.Get((x % c.size) / scale, (y % c.size) / scale)];
          ASSERT_EQ(Get(x, y), bit != 0 ? colour : 0x444444u)
              << "rate " << c.rate << " at " << x << ", " << y;
        }
      }
    }
  }
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  VXSetStretchBrushRate(context, 400);
  Bitmap colours(8, 8, BMF_24BPP);
  colours.Randomize(7);
  BRUSHOBJ* colourBrush = PatternBrush(colours, nullptr, nullptr);
  PaintBand(colourBrush);
  EXPECT_EQ(static_cast<BrushImageHeader*>(colourBrush->pvRbrush)->surface.width, 8)
      << "only one-bit patterns are hatches";
  // Column 9 wraps to column 1. Enlarged four times, the pattern would show pixel (2, 0) here
  // instead.
  EXPECT_EQ(Get(9, 2), colours.Get(1, 2));
}

// The field painted is the band pixel as Get reads it: a grey level on the grey band, 24 bits on
// the colour band.
struct SolidCase {
  ULONG kind;
  ULONG flags;
  ULONG color;
  ULONG painted;
};

TEST_F(Brushes, SolidColoursReachTheGreyBandByTheGreyWeights) {
  const SolidCase cases[] = {
      {VX_BAND_GRAY8, VX_FLAG_RED_LOW, 0x0000FF, 76},   // red in the low byte
      {VX_BAND_GRAY8, VX_FLAG_BLUE_LOW, 0x0000FF, 28},  // blue in the low byte
      {VX_BAND_GRAY8, VX_FLAG_RED_LOW, 0xFFFFFF, 255},
      {VX_BAND_GRAY8, VX_FLAG_RED_LOW, 0x808080, 127},
      {VX_BAND_GRAY8, VX_FLAG_GRAY_INDICES, 0x123456, 0x56},  // the low byte is the grey
      {VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 0x123456, 0x123456},
      {VX_BAND_COLOR24, VX_FLAG_RED_LOW, 0x123456, 0x123456},
  };
  for (const SolidCase& c : cases) {
    StartPage(c.kind, c.flags);
    BRUSHOBJ solid{c.color, nullptr, 0};
    PaintBand(&solid);
    EXPECT_EQ(Get(0, 0), c.painted) << std::hex << c.color << " flags " << c.flags;
    EXPECT_EQ(Get(95, 23), c.painted);
  }
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  SolidColorRecord record;
  PixelFormat format;
  // The caller owns both the record and the format. With red in the low byte, 0xFF0000 is pure
  // blue, so the one pixel becomes 255 × 11 / 100 = 28.
  FillSolidInfo(context, 0xFF0000, &record, &format);
  EXPECT_EQ(record.surface.kind, kKindCompact);
  EXPECT_EQ(record.surface.width, 1);
  EXPECT_EQ(record.surface.stride, 4u);
  EXPECT_EQ(format.bandCode, kBandCodeGray);
  EXPECT_EQ(record.pixel[0], 28);
  EXPECT_EQ(QueryMaskBitmap(&record.surface), nullptr) << "a solid colour has no mask";

  Bitmap picture(8, 2, BMF_24BPP);
  BRUSHOBJ solid{0x0000FF, nullptr, 0};
  RECTL to{0, 0, 8, 2};
  POINTL origin{0, 0};
  // The target's format decides, not the page's: on the grey band the same brush would give 76.
  ASSERT_TRUE(VXDrvBitBlt(context, picture.so(), nullptr, nullptr, nullptr, nullptr, &to, &origin,
                          &origin, &solid, &origin, 0xF0F0));
  EXPECT_EQ(picture.Get(7, 1), 0x0000FFu)
      << "a 24-bit bitmap beside the grey band takes the colour";
}

// Destination pixel (x, y) shows brush pixel ((x + origin x) mod width, (y + origin y + band
// offset) mod height): the next band continues where the last one ended.
TEST_F(Brushes, ThePatternContinuesAcrossBandsFromTheBrushOrigin) {
  Bitmap colours(8, 5, BMF_24BPP);
  colours.Randomize(11);
  // A band of 12 rows is no multiple of the pattern's 5, so the three bands start at pattern rows
  // 0, 2 and 4 for origin 0. A brush that began afresh in each band would fail.
  const LONG kBand = 12;
  for (POINTL origin : {POINTL{0, 0}, POINTL{3, 0}, POINTL{-2, 7}}) {
    StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 40, kBand);
    BRUSHOBJ* brush = PatternBrush(colours, nullptr, nullptr);
    std::vector<ULONG> page;
    for (LONG bandTop = 0; bandTop < 3 * kBand; bandTop += kBand) {
      // The offset has to be set before the band is painted, since it is what moves the pattern on
      // to the band's place in the page.
      ASSERT_TRUE(VXSetBandOffset(context, bandTop));
      PaintBand(brush, origin);
      for (LONG y = 0; y < kBand; ++y) {
        for (LONG x = 0; x < 40; ++x) page.push_back(Get(x, y));
      }
    }
    for (LONG y = 0; y < 3 * kBand; ++y) {
      for (LONG x = 0; x < 40; ++x) {
        // The remainder keeps the sign in C++, so 8 is added and taken off again: x = 0 with
        // origin -2 gives -2, then column 6.
        LONG column = ((x + origin.x) % 8 + 8) % 8;
        LONG row = ((y + origin.y) % 5 + 5) % 5;
        ASSERT_EQ(page[static_cast<size_t>(y) * 40 + x], colours.Get(column, row))
            << "origin " << origin.x << ", " << origin.y << ", page pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(Brushes, PatternsTheEngineCannotReadAreNotRealized) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap indexed(8, 8, BMF_8BPP);
  BRUSHOBJ* brush = PatternBrush(indexed, nullptr, nullptr);
  EXPECT_FALSE(
      VXDrvRealizeBrush(context, brush, device, indexed.so(), nullptr, nullptr, HS_DDI_MAX))
      << "an indexed pattern without a translation";
  std::vector<BYTE> rle{4, 0x30, 0, 1};
  // The bitmap is built over the bytes of rle, so the vector must stay alive until the surface is
  // deleted.
  HBITMAP h = EngCreateBitmap({4, 2}, static_cast<LONG>(rle.size()), BMF_8RLE, 0, rle.data());
  SURFOBJ* compressed = EngLockSurface(reinterpret_cast<HSURF>(h));
  ULONG vector[256] = {};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, vector};
  // A translation is given this time, which leaves the compressed format as the reason for the
  // refusal. The next call has a readable pattern and a translation but no target surface.
  EXPECT_FALSE(VXDrvRealizeBrush(context, brush, device, compressed, nullptr, &xlate, HS_DDI_MAX));
  EXPECT_FALSE(
      VXDrvRealizeBrush(context, brush, nullptr, indexed.so(), nullptr, &xlate, HS_DDI_MAX));
  // A refused call must not leave a realization behind, or later drawing would take the brush as
  // realized.
  EXPECT_EQ(brush->pvRbrush, nullptr);
  EngUnlockSurface(compressed);
  EngDeleteSurface(reinterpret_cast<HSURF>(h));
  // Associating no surface takes the band away from the context; the call after it has a pattern,
  // a translation and a target.
  ASSERT_TRUE(VXAssociateSurface(context, nullptr, nullptr, 0));
  EXPECT_FALSE(VXDrvRealizeBrush(context, brush, device, indexed.so(), nullptr, &xlate, HS_DDI_MAX))
      << "no band is locked";
}

// What QueryMoveInfo must report: the bytes from one pixel to the next, the mask that picks a
// pixel's place within a byte, and the direction of the rows.
struct MoveCase {
  BYTE bitsPerPixel;
  BYTE planes;
  USHORT bitmapFlags;
  ULONG step, mask;
  LONG direction;
};

TEST(BrushRecords, MoveInfoByDepth) {
  // Depths below a byte have step 0 and use the mask: 7 for eight pixels in a byte, 1 for two.
  // From 8 bpp on, one plane gives bits / 8, so 24 gives 3, while two planes give step 1. Rows run
  // forward only with BMF_TOPDOWN.
  const MoveCase cases[] = {{1, 1, BMF_TOPDOWN, 0, 7, 1}, {4, 1, 0x20, 0, 1, -1},
                            {8, 1, BMF_TOPDOWN, 1, 0, 1}, {16, 1, BMF_TOPDOWN, 2, 0, 1},
                            {24, 1, 0x20, 3, 0, -1},      {32, 1, BMF_TOPDOWN, 4, 0, 1},
                            {24, 2, BMF_TOPDOWN, 1, 0, 1}};
  for (const MoveCase& c : cases) {
    PixelFormat format{c.planes, c.bitsPerPixel, 3, 0, 255, nullptr};
    SurfaceStruct s{};
    s.format = &format;
    s.bitmapFlags = c.bitmapFlags;
    // No case expects 99, nor a direction of 0, so a value that was not written shows.
    ULONG step = 99, mask = 99;
    LONG direction = 0;
    QueryMoveInfo(&s, &step, &mask, &direction);
    EXPECT_EQ(step, c.step) << int{c.bitsPerPixel};
    EXPECT_EQ(mask, c.mask) << int{c.bitsPerPixel};
    EXPECT_EQ(direction, c.direction) << int{c.bitsPerPixel};
  }
  PixelFormat odd{1, 2, 3, 0, 255, nullptr};
  SurfaceStruct s{};
  s.format = &odd;
  ULONG step = 99, mask = 99;
  LONG direction = 0;
  QueryMoveInfo(&s, &step, &mask, &direction);
  EXPECT_EQ(step, 99u) << "other depths write neither";
  EXPECT_EQ(mask, 99u);
}

// The low byte of a mix is the foreground and the high byte the background, and each becomes the
// ROP3 in the same half of the ROP4. R2_WHITE is 16, whose low four bits are 0, so a background of
// 0 gives 0xFF as well.
TEST(BrushRecords, MixesBecomeRop4s) {
  EXPECT_EQ(MixToRop4(R2_COPYPEN | R2_COPYPEN << 8), 0xF0F0u);
  EXPECT_EQ(MixToRop4(R2_WHITE | R2_WHITE << 8), 0xFFFFu);
  EXPECT_EQ(MixToRop4(R2_COPYPEN | R2_NOP << 8), 0xAAF0u);
  EXPECT_EQ(MixToRop4(R2_BLACK | R2_XORPEN << 8), 0x5A00u);
  EXPECT_EQ(MixToRop4(R2_NOTCOPYPEN), 0xFF0Fu) << "background 0 is R2_WHITE's slot";
}

}  // namespace brushes_test
}  // namespace
