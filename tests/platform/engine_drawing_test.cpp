// The engine's paint, line, text and path services.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixtures.h"

namespace {

using qdtest::Bitmap;

// The pixels of a bitmap as text rows, '#' where the pixel is not 0.
std::vector<std::string> Picture(const Bitmap& b) {
  // Only zero or non-zero survives in the picture, so tests that care about the colour also read
  // single pixels with Get.
  std::vector<std::string> rows;
  for (LONG y = 0; y < b.height(); ++y) {
    std::string row;
    for (LONG x = 0; x < b.width(); ++x) row += b.Get(x, y) != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(EnginePaint, FillsTheClipRegionUnderTheMix) {
  Bitmap target(6, 4, BMF_8BPP);
  qdtest::Clip clip({{0, 0, 2, 2}, {3, 1, 6, 4}});
  BRUSHOBJ* brush = platform::CreateSolidBrush(0x0F);
  // The low byte of the mix is for the foreground and the next byte for the background; here both
  // copy the brush.
  ASSERT_TRUE(EngPaint(target.so(), clip.get(), brush, nullptr, R2_COPYPEN | (R2_COPYPEN << 8)));
  EXPECT_EQ(Picture(target), (std::vector<std::string>{"##....", "##.###", "...###", "...###"}));
  // XOR with the same 0x0F turns the painted pixels back to 0. A pixel painted twice, or missed,
  // would remain visible.
  ASSERT_TRUE(EngPaint(target.so(), clip.get(), brush, nullptr, R2_XORPEN));
  EXPECT_EQ(Picture(target), (std::vector<std::string>{"......", "......", "......", "......"}))
      << "a mix without a background byte applies its foreground everywhere";
  CLIPOBJ* whole = EngCreateClip();
  // R2_MERGEPEN is OR, which on the cleared pixels gives the brush's own value.
  ASSERT_TRUE(EngPaint(target.so(), whole, brush, nullptr, R2_MERGEPEN));
  EXPECT_EQ(target.Get(5, 3), 0x0Fu) << "a trivial clip is the whole surface";
  EngDeleteClip(whole);
  platform::DeleteBrush(brush);
}

TEST(EnginePaint, ABrushMaskSeparatesForegroundAndBackgroundMixes) {
  Bitmap target(8, 2, BMF_1BPP);
  Bitmap pattern(2, 1, BMF_1BPP);
  // Both pattern pixels are 1, so any gaps in the result come from the mask alone.
  pattern.Set(0, 0, 1);
  pattern.Set(1, 0, 1);
  Bitmap mask(2, 1, BMF_1BPP);
  mask.Set(0, 0, 1);
  BRUSHOBJ* hatch =
      platform::CreatePatternBrush(target.hsurf(), pattern.so(), mask.so(), nullptr, HS_VERTICAL);
  CLIPOBJ* whole = EngCreateClip();
  // Mask column 0 falls on x = 1, 3, 5 and 7. Pixel 0 lies left of the origin and wraps to column
  // 1, where the mask is 0 and R2_NOP leaves the target alone.
  POINTL origin{1, 0};
  ASSERT_TRUE(EngPaint(target.so(), whole, hatch, &origin, R2_COPYPEN | (R2_NOP << 8)));
  EXPECT_EQ(Picture(target), (std::vector<std::string>{".#.#.#.#", ".#.#.#.#"}))
      << "only where the mask bit is 1, the pattern starting at the brush origin";
  EngDeleteClip(whole);
  platform::DeleteBrush(hatch);
}

TEST(EngineLineTo, DrawsUpToButNotIncludingTheLastPoint) {
  Bitmap target(6, 4, BMF_24BPP);
  BRUSHOBJ pen{0x00FF00, nullptr, 0};
  ASSERT_TRUE(EngLineTo(target.so(), nullptr, &pen, 0, 0, 5, 0, nullptr, R2_COPYPEN));
  // With 2 rows over 3 columns, the exact heights at x = 1 and 2 are 1.67 and 2.33, which both
  // round to row 2. The end point (3, 3) is left out, so row 3 stays empty.
  ASSERT_TRUE(EngLineTo(target.so(), nullptr, &pen, 0, 1, 3, 3, nullptr, R2_COPYPEN));
  EXPECT_EQ(Picture(target), (std::vector<std::string>{"#####.", "#.....", ".##...", "......"}));
  EXPECT_EQ(target.Get(2, 0), 0x00FF00u);
  // The line runs along row 3 from column 0 to 5, but only columns 0 and 1 are inside the clip.
  qdtest::Clip clip({{0, 3, 2, 4}});
  ASSERT_TRUE(EngLineTo(target.so(), clip.get(), &pen, 0, 3, 6, 3, nullptr, R2_COPYPEN));
  EXPECT_EQ(Picture(target)[3], "##....");
}

TEST(EngineTextOut, DrawsOpaqueBoxGlyphBitsAndExtraRectangles) {
  Bitmap target(16, 6, BMF_8BPP);
  // A 9-pixel wide glyph: two bytes a row; its column 8 is bit 0x80 of the second byte.
  std::vector<BYTE> storage(sizeof(GLYPHBITS) + 4);
  auto* glyph = reinterpret_cast<GLYPHBITS*>(storage.data());
  // The origin is added to the glyph's position, so at {2, 3} the bitmap's top left corner lands
  // on (2, 1).
  glyph->ptlOrigin = {0, -2};
  glyph->sizlBitmap = {9, 2};
  // The highest bit is the leftmost pixel: 0x81 sets columns 0 and 7, which appear at x = 2 and x
  // = 9.
  glyph->aj[0] = 0x81;
  glyph->aj[1] = 0x80;
  glyph->aj[2] = 0x00;
  glyph->aj[3] = 0x00;
  GLYPHDEF def{glyph};
  GLYPHPOS position{1, &def, {2, 3}};
  STROBJ* text = platform::CreateStringObject(&position, 1, nullptr, TRUE);
  BRUSHOBJ fore{0x40, nullptr, 0};
  BRUSHOBJ opaque{0x01, nullptr, 0};
  RECTL box{0, 0, 12, 4};
  // The list is passed without a count, so an empty rectangle marks its end. The first one lies
  // below the opaque box, so its colour can only come from fore.
  RECTL extra[2] = {{2, 4, 11, 5}, {0, 0, 0, 0}};
  ASSERT_TRUE(EngTextOut(target.so(), text, nullptr, nullptr, extra, &box, &fore, &opaque, nullptr,
                         R2_COPYPEN));
  EXPECT_EQ(target.Get(0, 0), 0x01u) << "opaque box";
  EXPECT_EQ(target.Get(2, 1), 0x40u) << "glyph column 0";
  EXPECT_EQ(target.Get(9, 1), 0x40u) << "glyph column 7";
  EXPECT_EQ(target.Get(10, 1), 0x40u) << "glyph column 8, in the second byte";
  EXPECT_EQ(target.Get(3, 1), 0x01u) << "a clear glyph bit keeps the box";
  EXPECT_EQ(target.Get(5, 4), 0x40u) << "extra rectangle";
  EXPECT_EQ(target.Get(12, 0), 0u) << "outside the box";
  platform::DeleteStringObject(text);
}

TEST(EngineTextOut, EnumeratesGlyphPositionsInBatches) {
  std::vector<BYTE> storage(sizeof(GLYPHBITS));
  auto* dot = reinterpret_cast<GLYPHBITS*>(storage.data());
  dot->ptlOrigin = {0, 0};
  dot->sizlBitmap = {1, 1};
  dot->aj[0] = 0x80;
  GLYPHDEF def{dot};
  std::vector<GLYPHPOS> positions;
  for (LONG i = 0; i < 40; ++i) positions.push_back({static_cast<HGLYPH>(i), &def, {i, 0}});
  // The final FALSE leaves pgp null, so the positions can only be reached through enumeration; the
  // other text tests pass TRUE.
  STROBJ* text = platform::CreateStringObject(positions.data(), 40, nullptr, FALSE);
  EXPECT_EQ(text->pgp, nullptr);
  ULONG count = 0;
  GLYPHPOS* batch = nullptr;
  STROBJ_vEnumStart(text);
  EXPECT_TRUE(STROBJ_bEnum(text, &count, &batch));
  EXPECT_EQ(count, platform::kGlyphBatch);
  // FALSE means that nothing follows this batch, not that the batch is empty: it still holds the
  // remaining glyphs.
  EXPECT_FALSE(STROBJ_bEnum(text, &count, &batch));
  EXPECT_EQ(count, 40 - platform::kGlyphBatch);
  Bitmap target(40, 1, BMF_1BPP);
  BRUSHOBJ fore{1, nullptr, 0};
  // The enumeration has already been run to its end above, so drawing all 40 dots requires
  // EngTextOut to start it again.
  ASSERT_TRUE(EngTextOut(target.so(), text, nullptr, nullptr, nullptr, nullptr, &fore, nullptr,
                         nullptr, R2_COPYPEN));
  EXPECT_EQ(Picture(target)[0], std::string(40, '#'));
  platform::DeleteStringObject(text);
}

// Solid glyphs under PATCOPY are copied straight from their bits; the same colour as a 1 x 1
// pattern goes through the transfer loop. Both give the same pixels, clipped alike.
TEST(EngineTextOut, TheSolidGlyphCopyMatchesTheGenericTransfer) {
  // A row of 19 pixels takes 3 bytes, so 11 rows need 33.
  std::vector<BYTE> storage(sizeof(GLYPHBITS) + 3 * 11);
  auto* glyph = reinterpret_cast<GLYPHBITS*>(storage.data());
  // The first glyph is placed at (1, 9), so its left edge is at column -1 and it has to be cut on
  // the left even before clipping.
  glyph->ptlOrigin = {-2, -9};
  glyph->sizlBitmap = {19, 11};
  // The cast keeps the low 8 bits, giving an irregular pattern: i = 4 gives 297, stored as 41.
  // Bits are also set in the five unused positions at the end of rows, where they must not be
  // drawn.
  for (size_t i = 0; i < 33; ++i) glyph->aj[i] = static_cast<BYTE>(i * 73 + 5);
  GLYPHDEF def{glyph};
  std::vector<GLYPHPOS> positions;
  // The glyphs are 7 pixels apart but 19 wide, so they overlap, and the last one, starting at
  // column 34, runs off the 48-pixel target.
  for (LONG i = 0; i < 6; ++i)
    positions.push_back({static_cast<HGLYPH>(i), &def, {1 + 7 * i, 9 + (i % 3)}});
  STROBJ* text = platform::CreateStringObject(positions.data(), 6, nullptr, TRUE);
  // The edges at columns 13, 20 and 45 fall inside bytes at 1 bpp, which makes a copy by whole
  // bytes wrong there.
  qdtest::Clip clip({{0, 0, 13, 6}, {20, 3, 45, 14}});
  for (ULONG format : {BMF_1BPP, BMF_8BPP, BMF_24BPP}) {
    Bitmap fast(48, 16, format);
    Bitmap generic(48, 16, format);
    // Both targets start from the same seed, so pixels outside the glyphs have to match as well.
    fast.Randomize(9);
    generic.Randomize(9);
    const ULONG colour = format == BMF_1BPP ? 1 : format == BMF_8BPP ? 0x5A : 0x123456;
    BRUSHOBJ solid{colour, nullptr, 0};
    Bitmap dot(1, 1, format);
    dot.Set(0, 0, colour);
    BRUSHOBJ* pattern =
        platform::CreatePatternBrush(generic.hsurf(), dot.so(), nullptr, nullptr, HS_DDI_MAX);
    ASSERT_TRUE(EngTextOut(fast.so(), text, nullptr, clip.get(), nullptr, nullptr, &solid, nullptr,
                           nullptr, R2_COPYPEN));
    ASSERT_TRUE(EngTextOut(generic.so(), text, nullptr, clip.get(), nullptr, nullptr, pattern,
                           nullptr, nullptr, R2_COPYPEN));
    EXPECT_EQ(fast.Pixels(), generic.Pixels()) << "format " << format;
    platform::DeleteBrush(pattern);
  }
  platform::DeleteStringObject(text);
}

// Path coordinates are fixed point with four fraction bits, so one pixel is 16 units: Fix(6, 4) is
// {96, 64}.
POINTFIX Fix(LONG x, LONG y) { return {x * 16, y * 16}; }

TEST(EnginePaths, FillsByTheEvenOddOrTheWindingRule) {
  // Two overlapping squares drawn the same way round.
  POINTFIX a[4] = {Fix(0, 0), Fix(6, 0), Fix(6, 4), Fix(0, 4)};
  POINTFIX b[4] = {Fix(3, 2), Fix(9, 2), Fix(9, 6), Fix(3, 6)};
  PATHDATA records[2] = {{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, a},
                         {PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, b}};
  PATHOBJ* path = platform::CreatePathObject(records, 2);
  BRUSHOBJ ink{1, nullptr, 0};
  Bitmap evenOdd(10, 7, BMF_1BPP);
  // In the shared area, columns 3 to 5 of rows 2 and 3, a scan line has crossed two edges. An even
  // count is outside by this rule, which leaves the hole.
  ASSERT_TRUE(
      EngFillPath(evenOdd.so(), path, nullptr, &ink, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(Picture(evenOdd),
            (std::vector<std::string>{"######....", "######....", "###...###.", "###...###.",
                                      "...######.", "...######.", ".........."}));
  Bitmap winding(10, 7, BMF_1BPP);
  // Both squares run the same way round, so the shared area has the winding number 2. Anything but
  // 0 is filled, and the hole disappears.
  ASSERT_TRUE(EngFillPath(winding.so(), path, nullptr, &ink, nullptr, R2_COPYPEN, FP_WINDINGMODE));
  EXPECT_EQ(Picture(winding)[2], "#########.");
  platform::DeletePathObject(path);
  PATHOBJ forged{0, 0};
  EXPECT_FALSE(
      EngFillPath(winding.so(), &forged, nullptr, &ink, nullptr, R2_COPYPEN, FP_WINDINGMODE));
}

TEST(EnginePaths, StraightBezierCurvesFillLikeTheirLines) {
  POINTFIX start = Fix(0, 0);
  POINTFIX curve[3] = {Fix(2, 2), Fix(4, 4), Fix(6, 6)};  // control points on the diagonal
  POINTFIX back[2] = {Fix(0, 6), Fix(0, 0)};
  // The curve has no start point of its own: it continues from the last point of the record before
  // it. Its three points are two control points and the end.
  PATHDATA records[3] = {{PD_BEGINSUBPATH, 1, &start},
                         {PD_BEZIERS, 3, curve},
                         {PD_ENDSUBPATH | PD_CLOSEFIGURE, 2, back}};
  PATHOBJ* path = platform::CreatePathObject(records, 3);
  // The path object's flag is derived from the record types, since no flag was passed to
  // CreatePathObject.
  EXPECT_EQ(path->fl & PO_BEZIERS, PO_BEZIERS);
  BRUSHOBJ ink{1, nullptr, 0};
  Bitmap target(6, 6, BMF_1BPP);
  ASSERT_TRUE(EngFillPath(target.so(), path, nullptr, &ink, nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  // A pixel is filled if its centre is inside, with the right edge excluded. On row 2 the diagonal
  // is at x = 2.5, so centres 0.5 and 1.5 are filled and 2.5 is not.
  EXPECT_EQ(Picture(target),
            (std::vector<std::string>{"......", "#.....", "##....", "###...", "####..", "#####."}));
  platform::DeletePathObject(path);
}

TEST(EnginePaths, StrokesCosmeticAndGeometricLines) {
  POINTFIX square[4] = {Fix(1, 1), Fix(5, 1), Fix(5, 4), Fix(1, 4)};
  PATHDATA closed{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, square};
  PATHOBJ* outline = platform::CreatePathObject(&closed, 1);
  BRUSHOBJ ink{1, nullptr, 0};
  Bitmap cosmetic(7, 6, BMF_1BPP);
  // Without LA_GEOMETRIC in fl the line is cosmetic: one pixel wide, whatever the transform.
  LINEATTRS thin{};
  // Each edge omits its last point, but the next edge starts there, and closing the figure
  // supplies the fourth edge, so all corners are drawn.
  ASSERT_TRUE(
      EngStrokePath(cosmetic.so(), outline, nullptr, nullptr, &ink, nullptr, &thin, R2_COPYPEN));
  EXPECT_EQ(Picture(cosmetic), (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#...#.",
                                                         ".#####.", "......."}));

  POINTFIX line[2] = {Fix(1, 4), Fix(9, 4)};
  PATHDATA open{PD_BEGINSUBPATH | PD_ENDSUBPATH, 2, line};
  PATHOBJ* bar = platform::CreatePathObject(&open, 1);
  // The transform scales only the pen. The path is already in device coordinates, so the bar still
  // runs from x = 1 to 9.
  XFORMOBJ* doubled = platform::CreateXformObj(2, 0, 0, 2);
  LINEATTRS wide{};
  wide.fl = LA_GEOMETRIC;
  wide.iEndCap = ENDCAP_BUTT;
  wide.elWidth.e = 2;  // 4 device pixels through the transform
  Bitmap geometric(11, 8, BMF_1BPP);
  // The 4-pixel pen is centred on y = 4 and so covers rows 2 to 5. Butt caps end exactly at the
  // end points, filling columns 1 to 8.
  ASSERT_TRUE(
      EngStrokePath(geometric.so(), bar, nullptr, doubled, &ink, nullptr, &wide, R2_COPYPEN));
  EXPECT_EQ(Picture(geometric),
            (std::vector<std::string>{"...........", "...........", ".########..", ".########..",
                                      ".########..", ".########..", "...........", "..........."}));
  wide.iEndCap = ENDCAP_SQUARE;
  Bitmap capped(12, 8, BMF_1BPP);
  // Each cap adds 2 pixels, so the bar reaches from -1 to 11. The part left of the surface is cut,
  // leaving columns 0 to 10.
  ASSERT_TRUE(EngStrokePath(capped.so(), bar, nullptr, doubled, &ink, nullptr, &wide, R2_COPYPEN));
  EXPECT_EQ(Picture(capped)[3], "###########.") << "square caps reach half the width further";

  Bitmap both(7, 6, BMF_8BPP);
  BRUSHOBJ fill{5, nullptr, 0};
  BRUSHOBJ edge{9, nullptr, 0};
  // The outline must be drawn after the fill: pixel (1, 1) belongs to both and has to end with the
  // edge's 9, while (2, 2) lies only in the interior and keeps 5.
  ASSERT_TRUE(EngStrokeAndFillPath(both.so(), outline, nullptr, nullptr, &edge, &thin, &fill,
                                   nullptr, R2_COPYPEN, FP_ALTERNATEMODE));
  EXPECT_EQ(both.Get(2, 2), 5u);
  EXPECT_EQ(both.Get(1, 1), 9u);
  platform::DeleteXformObj(doubled);
  platform::DeletePathObject(bar);
  platform::DeletePathObject(outline);
}

}  // namespace
