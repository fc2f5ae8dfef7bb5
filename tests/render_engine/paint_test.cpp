// Paint: regions filled with solid colours, patterns and hatches under every mix, against a
// model built on the published raster operations; the choice of fill routine; hatches whose
// background mix leaves the band alone; and the clip whose bounds are the only rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "brushes.h"
#include "fill.h"
#include "raster_ops.h"
#include "rop_reference.h"
#include "surfaces.h"

namespace {
namespace paint_test {

using qdtest::Bitmap;
using qdtest::Clip;

BYTE Weighted(ULONG c) {
  ULONG red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

// The pattern ROP3 of a binary raster operation (mix value 1 .. 16).
BYTE Rop3OfMix(ULONG mix) {
  static const BYTE table[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  return table[mix & 15];
}

ULONG ApplyRop(BYTE rop3, ULONG d, ULONG p, int bytes) {
  ULONG out = 0;
  for (int k = 0; k < bytes; ++k) {
    out |= ULONG{roptest::ReferenceRop3(rop3, static_cast<BYTE>(d >> (8 * k)), 0,
                                        static_cast<BYTE>(p >> (8 * k)))}
           << (8 * k);
  }
  return out;
}

class Paint : public qdtest::BandFixture {
 protected:
  std::vector<ULONG> Pixels() const {
    std::vector<ULONG> out;
    for (LONG y = 0; y < band->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < band->sizlBitmap.cx; ++x) out.push_back(Get(x, y));
    return out;
  }
  void Expect(const std::vector<ULONG>& expected, const std::string& what) {
    std::vector<ULONG> actual = Pixels();
    LONG w = band->sizlBitmap.cx;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(actual[i], expected[i]) << what << " at " << i % w << ", " << i / w;
    }
  }
};

// Solid colours, 24-bit patterns and hatches (enlarged to 16 × 16 at the 300-dpi brush rate,
// their bits the mask), all sixteen mixes in both bytes, brush origins and band offsets, on
// both bands, over regions of one and several rectangles.
TEST_F(Paint, RandomPaintsMatchTheModel) {
  std::mt19937 random(23);
  auto pick = [&](LONG lo, LONG hi) { return std::uniform_int_distribution<LONG>(lo, hi)(random); };
  Bitmap pattern(5, 3, BMF_24BPP);
  pattern.Randomize(4);
  Bitmap hatch(8, 8, BMF_1BPP);
  hatch.Randomize(5);
  ULONG hatchColours[2] = {0x3060C0, 0xF0E0D0};
  XLATEOBJ hatchXlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, hatchColours};
  for (ULONG kind : {VX_BAND_COLOR24, VX_BAND_GRAY8}) {
    StartPage(kind, kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW, 40, 20);
    VXSetStretchBrushRate(context, 200);
    const bool grey = kind == VX_BAND_GRAY8;
    const int bytes = grey ? 1 : 3;
    const LONG bw = 40, bh = 20;
    BRUSHOBJ* patternBrush = PatternBrush(pattern, nullptr, nullptr);
    BRUSHOBJ* hatchBrush = PatternBrush(hatch, nullptr, &hatchXlate, HS_CROSS);
    for (int round = 0; round < 200; ++round) {
      LONG offset = pick(0, 5) * 20;
      ASSERT_TRUE(VXSetBandOffset(context, offset));
      std::vector<RECTL> rects;
      for (int i = pick(1, 4); i > 0; --i) {
        LONG l = pick(-5, bw), t = pick(-5, bh);
        rects.push_back({l, t, l + pick(1, bw), t + pick(1, bh)});
      }
      Clip clip(rects);
      POINTL origin{pick(-20, 20), pick(-20, 20)};
      int brushKind = round % 3;
      ULONG foreground = static_cast<ULONG>(pick(1, 16));
      ULONG background = brushKind == 2 ? static_cast<ULONG>(pick(1, 16)) : foreground;
      MIX mix = foreground | (background << 8);
      BRUSHOBJ solid{static_cast<ULONG>(random()) & 0xFFFFFF, nullptr, 0};
      BRUSHOBJ* brush = brushKind == 0 ? &solid : brushKind == 1 ? patternBrush : hatchBrush;

      // The brush colour and mask bit at destination (x, y).
      auto brushAt = [&](LONG x, LONG y, bool* bit) {
        *bit = true;
        ULONG c = solid.iSolidColor;
        LONG py = y + origin.y + offset;
        if (brushKind == 1) {
          c = pattern.Get(((x + origin.x) % 5 + 5) % 5, (py % 3 + 3) % 3);
        } else if (brushKind == 2) {
          LONG hx = ((x + origin.x) % 16 + 16) % 16 / 2, hy = (py % 16 + 16) % 16 / 2;
          *bit = hatch.Get(hx, hy) != 0;
          c = hatchColours[hatch.Get(hx, hy)];
        }
        return grey ? ULONG{Weighted(c)} : c;
      };
      Randomize(static_cast<unsigned>(round));
      std::vector<ULONG> expected = Pixels();
      if ((mix & 0xFFFF) != 0x0B0B) {
        for (LONG y = 0; y < bh; ++y) {
          for (LONG x = 0; x < bw; ++x) {
            bool inside = false;
            for (const RECTL& r : rects)
              inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (!inside) continue;
            bool bit;
            ULONG p = brushAt(x, y, &bit);
            ULONG& d = expected[static_cast<size_t>(y) * bw + x];
            d = ApplyRop(Rop3OfMix(bit ? foreground : background), d, p, bytes);
          }
        }
      }
      std::string what = "round " + std::to_string(round) + " brush " + std::to_string(brushKind) +
                         " mix " + std::to_string(mix);
      ASSERT_TRUE(VXDrvPaint(context, device, clip.get(), brush, &origin, mix)) << what;
      Expect(expected, what);
      EXPECT_EQ(context->lastError, 0u);
    }
  }
}

TEST_F(Paint, TheFillRoutineByBrushSizeAndMix) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 8, 8);
  Bitmap pattern(2, 2, BMF_24BPP);
  BRUSHOBJ* patternBrush = PatternBrush(pattern, nullptr, nullptr);
  void* realization = BRUSHOBJ_pvGetRbrush(patternBrush);
  ASSERT_NE(realization, nullptr);
  SurfaceStruct target;
  PixelFormat format;
  FillSurfaceStruct(context, &target, &format, band, nullptr, nullptr, nullptr);
  BRUSHOBJ solidBrush{0x123456, nullptr, 0};
  SolidColorRecord solid;
  PixelFormat solidFormat;
  const SurfaceStruct* one = SelectBrush(context, &solidBrush, &target, &solid, &solidFormat);
  const SurfaceStruct* two = SelectBrush(context, patternBrush, &target, realization, nullptr);
  struct Case {
    const SurfaceStruct* brush;
    MIX mix;
    FillRoutine expected;
  };
  const Case cases[] = {
      {one, 0x0D0D, VXPaintSpecial},  // copy pen
      {one, 0x0101, VXPaintSpecial},  // black
      {one, 0x1010, VXPaintSpecial},  // white
      {one, 0x0404, VXPaintSpecial},  // not copy pen
      {one, 0x0707, VXPaintSolid},    // xor pen reads the destination
      {one, 0x0B0D, VXPaintSpecial},  // a solid colour has no mask: the foreground alone
      {two, 0x0D0D, VXPaintPattern},    {two, 0x0707, VXPaintPattern},
      {two, 0x0B0D, VXPaintPatternMix},
  };
  for (const Case& c : cases) {
    FillInfo info;
    ASSERT_TRUE(InitSimpleFill(&target, c.brush, MixToRop4(c.mix), &info));
    EXPECT_EQ(QuerySimpleFillFunction(&info), c.expected) << "mix " << c.mix;
  }
}

// A hatch painted with the foreground copying and the background a no-operation draws its
// lines and leaves the band between them as it was.
TEST_F(Paint, AHatchWithANopBackgroundPaintsOnlyItsLines) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 32, 16);
  VXSetStretchBrushRate(context, 200);
  Bitmap hatch(8, 8, BMF_1BPP);
  for (LONG x = 0; x < 8; ++x) hatch.Set(x, 3, 1);  // one horizontal line
  ULONG colours[2] = {0xFFFFFF, 0x0000FF};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, colours};
  BRUSHOBJ* brush = PatternBrush(hatch, nullptr, &xlate, HS_HORIZONTAL);
  Fill(0x40);
  Clip all({{0, 0, 32, 16}});
  POINTL origin{0, 0};
  ASSERT_TRUE(VXDrvPaint(context, device, all.get(), brush, &origin, R2_COPYPEN | (R2_NOP << 8)));
  for (LONG y = 0; y < 16; ++y) {
    for (LONG x = 0; x < 32; ++x) {
      // The line is pattern row 3, two pixels high at the 200 % brush rate.
      EXPECT_EQ(Get(x, y), y == 6 || y == 7 ? 0x0000FFu : 0x404040u) << x << ", " << y;
    }
  }
}

// A clip object that gives no rectangles of its own is filled over its bounds, when they lie
// within the band.
TEST_F(Paint, AClipWithoutRectanglesIsFilledOverItsBounds) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW, 16, 8);
  CLIPOBJ* clip = EngCreateClip();
  clip->iDComplexity = DC_TRIVIAL;
  clip->rclBounds = {2, 1, 5, 3};
  BRUSHOBJ black{0, nullptr, 0};
  POINTL origin{0, 0};
  ASSERT_TRUE(VXDrvPaint(context, device, clip, &black, &origin, 0x0D0D));
  EXPECT_EQ(Get(2, 1), 0u);
  EXPECT_EQ(Get(4, 2), 0u);
  EXPECT_EQ(Get(5, 2), 255u);
  EXPECT_EQ(Get(2, 3), 255u);
  clip->rclBounds = {2, 1, 17, 3};
  std::vector<BYTE> before = Bytes();
  EXPECT_FALSE(VXDrvPaint(context, device, clip, &black, &origin, 0x0D0D));
  EXPECT_EQ(context->lastError, kErrorClipNotRebuilt);
  EXPECT_EQ(Bytes(), before);
  EngDeleteClip(clip);
}

}  // namespace paint_test
}  // namespace
