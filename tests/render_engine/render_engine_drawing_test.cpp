// The drawing entries through the loaded module: mapping of the device surface onto the band,
// the checks they make themselves, the transfers the engine draws and what the graphics engine
// draws for them into the band.
#include <gtest/gtest.h>

#include "vx_module.h"

namespace {

using qdtest::Bitmap;

class RenderEngineDrawing : public qdtest::VxFixture {};

TEST_F(RenderEngineDrawing, CopyBitsFromABitmapLandsInTheBand) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap picture(8, 4, BMF_24BPP);
  picture.Randomize(1);
  // Right and bottom are exclusive: the 8 by 4 picture fills x 10 to 17 and y 2 to 5, so source
  // pixel (7, 3) lands at (17, 5).
  RECTL to{10, 2, 18, 6};
  POINTL from{0, 0};
  ASSERT_TRUE(vx.DrvCopyBits(context, device_, picture.so(), nullptr, nullptr, &to, &from))
      << "a direct source needs no translation";
  for (LONG y = 0; y < 4; ++y) {
    for (LONG x = 0; x < 8; ++x) ASSERT_EQ(BandPixel(10 + x, 2 + y), picture.Get(x, y));
  }
  // The pixel just left of the target must keep the white the band started with, which would show
  // a copy that begins too early.
  EXPECT_EQ(BandPixel(9, 2), 0xFFFFFFu);
}

TEST_F(RenderEngineDrawing, IndexedSourcesNeedATranslation) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap indexed(8, 4, BMF_8BPP);
  RECTL to{0, 0, 8, 4};
  POINTL from{0, 0};
  // Without a translation an 8-bit index has no colour, so both entries must fail and leave the
  // band untouched. The same call succeeds below once a table is passed.
  EXPECT_FALSE(vx.DrvCopyBits(context, device_, indexed.so(), nullptr, nullptr, &to, &from));
  EXPECT_FALSE(vx.DrvBitBlt(context, device_, indexed.so(), nullptr, nullptr, nullptr, &to, &from,
                            nullptr, nullptr, nullptr, 0xCCCC));
  EXPECT_TRUE(BandIsWhite());
  ULONG vector[256];
  // Equal bytes in each entry make the result independent of channel order: index 0x40 becomes
  // 0x404040 whichever end red is on.
  for (ULONG i = 0; i < 256; ++i) vector[i] = i * 0x010101;
  XLATEOBJ greys{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, vector};
  indexed.Set(2, 1, 0x40);
  ASSERT_TRUE(vx.DrvCopyBits(context, device_, indexed.so(), nullptr, &greys, &to, &from));
  EXPECT_EQ(BandPixel(2, 1), 0x404040u);
}

TEST_F(RenderEngineDrawing, ANopRopOrANopMixLeavesTheBandAsItIs) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  RECTL all{0, 0, kWidth, kHeight};
  // 0xAA is the operation whose result is the destination itself, here for foreground and
  // background. The entry must succeed before it looks at any surface, as even the target is null.
  EXPECT_TRUE(vx.DrvBitBlt(context, nullptr, nullptr, nullptr, nullptr, nullptr, &all, nullptr,
                           nullptr, nullptr, nullptr, 0xAAAA))
      << "0xAAAA needs no operand at all";
  BRUSHOBJ black{0, nullptr, 0};
  // Mix 0x0B is R2_NOP, given in both the foreground and the background byte. The black brush
  // would show on the white band if anything were painted.
  EXPECT_TRUE(vx.DrvPaint(context, device_, nullptr, &black, nullptr, 0x0B0B));
  // Path and line attributes are null too, so the mix has to be checked before either is used.
  EXPECT_TRUE(vx.DrvStrokePath(context, device_, nullptr, nullptr, nullptr, &black, nullptr,
                               nullptr, 0x0B0B));
  EXPECT_TRUE(BandIsWhite());
}

TEST_F(RenderEngineDrawing, RunLengthSourcesAreDrawnByTheGraphicsEngine) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  std::vector<BYTE> rle{4, 0x30, 0, 1};  // bottom line: four pixels of 0x30
  // Without the top-down flag the bitmap is stored bottom line first, so the single run fills y =
  // 1. The pair 0, 1 ends the bitmap, leaving the upper line without data.
  HBITMAP h = EngCreateBitmap({4, 2}, static_cast<LONG>(rle.size()), BMF_8RLE, 0, rle.data());
  SURFOBJ* compressed = EngLockSurface(reinterpret_cast<HSURF>(h));
  RECTL to{0, 0, 4, 2};
  POINTL from{0, 0};
  ASSERT_TRUE(vx.DrvCopyBits(context, device_, compressed, nullptr, nullptr, &to, &from))
      << "no translation asked before handing over";
  EXPECT_EQ(BandPixel(0, 1), 0x30u);
  // The line that no run covers is copied as 0, not skipped, so it replaces the band's white.
  EXPECT_EQ(BandPixel(0, 0), 0u);
  // The lock is released before the surface is deleted, as a surface should not be deleted while
  // it is still locked.
  EngUnlockSurface(compressed);
  EngDeleteSurface(reinterpret_cast<HSURF>(h));
}

TEST_F(RenderEngineDrawing, PaintAndStretchDrawIntoTheBand) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  // Two separate rectangles test that a complex clip is walked to its end: (1, 1) lies in the
  // first, (5, 1) in the second, and (4, 1) in the gap between them must stay white.
  qdtest::Clip clip({{1, 1, 3, 3}, {5, 0, 6, 2}});
  BRUSHOBJ blue{0x0000FF, nullptr, 0};
  // The low byte of the mix is the foreground operation and the next byte the background one; both
  // are set to copy the pen.
  ASSERT_TRUE(
      vx.DrvPaint(context, device_, clip.get(), &blue, nullptr, R2_COPYPEN | (R2_COPYPEN << 8)));
  EXPECT_EQ(BandPixel(1, 1), 0x0000FFu);
  EXPECT_EQ(BandPixel(5, 1), 0x0000FFu);
  EXPECT_EQ(BandPixel(4, 1), 0xFFFFFFu);

  Bitmap hatch(8, 8, BMF_1BPP);
  // Stretching 8 by 8 to 16 by 16 turns each source pixel into a 2 by 2 block. The one set bit
  // therefore covers (0, 0) to (1, 1) in green, and (2, 1) already belongs to the neighbouring
  // index 0, which is black.
  hatch.Set(0, 0, 1);
  ULONG vector[2] = {0x000000, 0x00FF00};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector};
  RECTL to{0, 0, 16, 16};
  RECTL from{0, 0, 8, 8};
  ASSERT_TRUE(vx.DrvStretchBlt(context, device_, hatch.so(), nullptr, nullptr, &xlate, nullptr,
                               nullptr, &to, &from, nullptr, COLORONCOLOR));
  EXPECT_EQ(BandPixel(1, 1), 0x00FF00u);
  EXPECT_EQ(BandPixel(2, 1), 0x000000u);
  // The call is the same except for the missing translation, so its failure can only come from
  // that.
  EXPECT_FALSE(vx.DrvStretchBlt(context, device_, hatch.so(), nullptr, nullptr, nullptr, nullptr,
                                nullptr, &to, &from, nullptr, COLORONCOLOR))
      << "an indexed source without a translation";
}

TEST_F(RenderEngineDrawing, AMaskShorterThanTheSourceGoesStraightToTheGraphicsEngine) {
  // The mask is 4 pixels wide against a source of 8. With no such mask, an indexed source without
  // a translation is refused, as the stretch test above shows; here the call has to succeed.
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  Bitmap source(8, 8, BMF_8BPP);
  Bitmap mask(4, 8, BMF_1BPP);
  RECTL to{0, 0, 8, 8};
  RECTL from{0, 0, 8, 8};
  POINTL maskAt{0, 0};
  // No translation is asked for: the graphics engine draws, reading the 8-bit source as
  // it is through the mask.
  mask.Set(0, 0, 1);
  source.Set(0, 0, 0x12);
  EXPECT_TRUE(vx.DrvStretchBlt(context, device_, source.so(), mask.so(), nullptr, nullptr, nullptr,
                               nullptr, &to, &from, &maskAt, COLORONCOLOR));
  // The mask bit is set at (0, 0), so index 0x12 arrives there as the raw pixel value. At (1, 0)
  // the bit is clear and the band stays white, although the source holds 0 there.
  EXPECT_EQ(BandPixel(0, 0), 0x12u);
  EXPECT_EQ(BandPixel(1, 0), 0xFFFFFFu);
}

// A missing font or a missing opaque brush makes the text call succeed without drawing. The last
// call passes both with the same string, which proves that the glyph itself can be drawn.
TEST_F(RenderEngineDrawing, TextWithoutItsObjectsDrawsNothing) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  BRUSHOBJ fore{0, nullptr, 0};
  BRUSHOBJ opaque{0, nullptr, 0};
  FONTOBJ font{};
  // GLYPHBITS ends in its bit data, so its own size has room for the single byte a 1 by 1 glyph
  // needs. The storage starts zeroed, which leaves the glyph origin at (0, 0), and the dot falls
  // exactly on the position given below.
  std::vector<BYTE> storage(sizeof(GLYPHBITS));
  auto* dot = reinterpret_cast<GLYPHBITS*>(storage.data());
  dot->sizlBitmap = {1, 1};
  // The highest bit is the leftmost pixel of a glyph row.
  dot->aj[0] = 0x80;
  GLYPHDEF def{dot};
  GLYPHPOS position{0, &def, {4, 4}};
  STROBJ* text = platform::CreateStringObject(&position, 1, nullptr, TRUE);
  EXPECT_TRUE(vx.DrvTextOut(context, device_, text, nullptr, nullptr, nullptr, nullptr, &fore,
                            &opaque, nullptr, R2_COPYPEN));
  EXPECT_TRUE(vx.DrvTextOut(context, device_, text, &font, nullptr, nullptr, nullptr, &fore,
                            nullptr, nullptr, R2_COPYPEN));
  EXPECT_TRUE(BandIsWhite());
  ASSERT_TRUE(vx.DrvTextOut(context, device_, text, &font, nullptr, nullptr, nullptr, &fore,
                            &opaque, nullptr, R2_COPYPEN));
  EXPECT_EQ(BandPixel(4, 4), 0u);
  platform::DeleteStringObject(text);
}

struct GrayLineCase {
  ULONG flags;
  bool geometric;
  ULONG expected;
};

// The graphics engine writes a solid colour as it is: on the grey band the entries hand it the
// colour's grey, for cosmetic and geometric lines alike.
TEST_F(RenderEngineDrawing, SolidLinesReachTheGreyBandInGrey) {
  const GrayLineCase cases[] = {
      {VX_FLAG_RED_LOW, false, 76},   // red is the low byte: 0xFF × 30 %
      {VX_FLAG_BLUE_LOW, false, 28},  // blue is the low byte: 0xFF × 11 %
      {VX_FLAG_RED_LOW, true, 76},    // geometric
  };
  for (const GrayLineCase& c : cases) {
    // The byte order is a property of the band, so each case starts its own page and closes the
    // context again at the end of the loop.
    StartPage(VX_BAND_GRAY8, c.flags);
    // Path coordinates are fixed point with four fraction bits, so 16 units make one pixel. The
    // line runs from (0, 2) to (10, 2) and passes through the tested pixel (3, 2).
    POINTFIX line[2] = {{0, 16 * 2}, {16 * 10, 16 * 2}};
    PATHDATA record{PD_BEGINSUBPATH | PD_ENDSUBPATH, 2, line};
    PATHOBJ* path = platform::CreatePathObject(&record, 1);
    BRUSHOBJ red{0x0000FF, nullptr, 0};
    LINEATTRS attributes{};
    attributes.fl = c.geometric ? LA_GEOMETRIC : 0;
    attributes.elWidth.e = 1;
    attributes.iEndCap = ENDCAP_BUTT;
    ASSERT_TRUE(vx.DrvStrokePath(context, device_, path, nullptr, nullptr, &red, nullptr,
                                 &attributes, R2_COPYPEN));
    EXPECT_EQ(BandPixel(3, 2), c.expected)
        << "flags " << c.flags << (c.geometric ? " geometric" : "");
    EXPECT_EQ(red.iSolidColor, 0x0000FFu) << "the caller's brush is not changed";
    platform::DeletePathObject(path);
    vx.CloseContext(context);
    // The member must not keep the address of a closed context.
    context = nullptr;
  }
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  // Green is the middle byte, so its grey does not depend on which end red is on. Its 151 together
  // with red's 76 and blue's 28 adds up to 255.
  BRUSHOBJ green{0x00FF00, nullptr, 0};
  // This entry takes whole pixel coordinates instead of a path, so it needs its own check of the
  // grey conversion.
  ASSERT_TRUE(vx.DrvLineTo(context, device_, nullptr, &green, 0, 5, 8, 5, nullptr,
                           R2_COPYPEN | (R2_COPYPEN << 8)));
  EXPECT_EQ(BandPixel(2, 5), 151u);
}

TEST_F(RenderEngineDrawing, SolidFillsReachTheGreyBandInGrey) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW);
  // In sixteenths of a pixel this is a square from (0, 0) to (8, 8), which fills pixels 0 to 7 in
  // both directions.
  POINTFIX square[4] = {{0, 0}, {16 * 8, 0}, {16 * 8, 16 * 8}, {0, 16 * 8}};
  PATHDATA record{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, square};
  PATHOBJ* path = platform::CreatePathObject(&record, 1);
  BRUSHOBJ red{0x0000FF, nullptr, 0};
  ASSERT_TRUE(
      vx.DrvFillPath(context, device_, path, nullptr, &red, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(BandPixel(3, 3), 76u);
  BRUSHOBJ green{0x00FF00, nullptr, 0};
  LINEATTRS thin{};
  // Two brushes with different greys show that stroke and fill are converted separately: (0, 0)
  // lies on the outline, (4, 4) well inside it.
  ASSERT_TRUE(vx.DrvStrokeAndFillPath(context, device_, path, nullptr, nullptr, &green, &thin, &red,
                                      nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(BandPixel(0, 0), 151u) << "the stroke";
  EXPECT_EQ(BandPixel(4, 4), 76u) << "the fill";
  // Both brushes belong to the caller, so the grey may be used for the drawing call but must not
  // remain in them.
  EXPECT_EQ(red.iSolidColor, 0x0000FFu);
  EXPECT_EQ(green.iSolidColor, 0x00FF00u);
  platform::DeletePathObject(path);
}

TEST_F(RenderEngineDrawing, FillsGoToTheGraphicsEngineAndPatternBrushesAreRealizedByTheEngine) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW);
  POINTFIX square[4] = {{0, 0}, {16 * 4, 0}, {16 * 4, 16 * 4}, {0, 16 * 4}};
  PATHDATA record{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, square};
  PATHOBJ* path = platform::CreatePathObject(&record, 1);
  BRUSHOBJ ink{0x123456, nullptr, 0};
  ASSERT_TRUE(
      vx.DrvFillPath(context, device_, path, nullptr, &ink, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  // The colour band receives the brush colour unchanged, with no grey conversion. The square ends
  // at 4, so (3, 3) is its last filled pixel and (4, 4) the first one outside.
  EXPECT_EQ(BandPixel(3, 3), 0x123456u);
  EXPECT_EQ(BandPixel(4, 4), 0xFFFFFFu);
  LINEATTRS thin{};
  BRUSHOBJ edge{0x654321, nullptr, 0};
  ASSERT_TRUE(vx.DrvStrokeAndFillPath(context, device_, path, nullptr, nullptr, &edge, &thin, &ink,
                                      nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  // The corner was filled with 0x123456 before; the outline must win over the fill there.
  EXPECT_EQ(BandPixel(0, 0), 0x654321u);
  platform::DeletePathObject(path);

  // No bit is set in the pattern, so it paints index 0, black, over the whole white band.
  Bitmap pattern(8, 8, BMF_1BPP);
  BRUSHOBJ* brush =
      platform::CreatePatternBrush(deviceSurface_, pattern.so(), nullptr, nullptr, HS_CROSS);
  ULONG vector[2] = {0, 0xFFFFFF};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, vector};
  // The brush is realized by a direct call before it is used; a non-null pvRbrush shows that the
  // realization was attached to it.
  ASSERT_TRUE(vx.DrvRealizeBrush(context, brush, device_, pattern.so(), nullptr, &xlate, HS_CROSS));
  EXPECT_NE(brush->pvRbrush, nullptr);
  RECTL all{0, 0, kWidth, kHeight};
  // 0xF0 copies the pattern alone, so the source surface and its translation can be null.
  ASSERT_TRUE(vx.DrvBitBlt(context, device_, nullptr, nullptr, nullptr, nullptr, &all, nullptr,
                           nullptr, brush, nullptr, 0xF0F0))
      << "the pattern is painted from the engine's realization";
  EXPECT_EQ(BandPixel(5, 5), 0u);
  platform::DeleteBrush(brush);
}

}  // namespace
