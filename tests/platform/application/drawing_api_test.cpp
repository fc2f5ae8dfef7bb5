// The drawing API against the recording driver: which hooks get which calls, the clip objects
// and brush realizations they get, bitmaps of every depth and layout, masks, clip rectangles,
// escapes, settings changes and the calls the API refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "recording_printer.h"
#include "test_bitmaps.h"

namespace {

using platform::Brush;
using platform::PrintDocument;
using platform::Rgb;
using qdtest::Recording;
using qdtest::TestDib;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// The settings most tests start from: 24 bits a pixel with every hook on, so pixels read back as
// 0xRRGGBB and calls arrive at their own driver functions. A band height of 0 prints the page in
// one piece. Tests change single fields of the returned copy.
recording::RecordingSettings Colour(LONG width = 64, LONG height = 48, LONG band = 0) {
  recording::RecordingSettings s;
  s.width = width;
  s.height = height;
  s.bandHeight = band;
  s.format = BMF_24BPP;
  s.hooks = recording::kAllHooks;
  s.dpi = 96;
  return s;
}

// One call of every kind.
bool EveryCall(PrintDocument& d) {
  TestDib picture(8, 8, 24, true, [](LONG x, LONG) { return x < 4 ? 0xFF0000u : 0x0000FFu; });
  const RECTL region[] = {{0, 0, 4, 4}};
  platform::Pen pen;
  platform::Pen wide;
  wide.geometric = true;
  wide.width = 3;
  platform::TextStyle text;
  const POINTL triangle[] = {{10, 10}, {30, 10}, {20, 30}};
  // The nine calls are chosen so that each lands on a different hook. What separates the polygons
  // is the pen: with nullptr the polygon is filled, with a pen it is stroked and filled in one
  // call. The wide geometric pen sends the polyline to the path hook, while the plain pen lets the
  // single line go to DrvLineTo.
  return d.FillRectangle({1, 1, 9, 9}, Brush::Solid(kRed)) &&         // DrvBitBlt
         d.DrawBitmap({10, 1, 18, 9}, picture.dib, {0, 0}) &&         // DrvCopyBits
         d.StretchBitmap({20, 1, 36, 17}, picture.dib, {0, 0, 8, 8},  // DrvStretchBlt
                         platform::StretchMode::ColorOnColor) &&
         d.DrawText({2, 40}, "Hi", text) &&                       // DrvTextOut
         d.PaintRegion(region, Brush::Solid(kBlue)) &&            // DrvPaint
         d.DrawPolygon(triangle, nullptr, Brush::Solid(kRed)) &&  // DrvFillPath
         d.DrawPolyline(triangle, wide) &&                        // DrvStrokePath
         d.DrawPolygon(triangle, &pen, Brush::Solid(kBlue)) &&    // DrvStrokeAndFillPath
         d.DrawLine({0, 47}, {63, 40}, pen);                      // DrvLineTo
}

// Prints the same nine calls with all hooks, with none and with some, and expects identical pixels
// each time. The call counts show which route was taken, and the pixels show that the route makes
// no difference.
TEST(DrawingApi, EachCallGoesToItsHookOrToTheEngine) {
  qdtest::RecordingPrinter printer;
  Recording hooked = printer.Print(Colour(), {EveryCall});
  ASSERT_TRUE(hooked.ok) << hooked.error;
  for (ULONG hook :
       {INDEX_DrvBitBlt, INDEX_DrvCopyBits, INDEX_DrvStretchBlt, INDEX_DrvTextOut, INDEX_DrvPaint,
        INDEX_DrvFillPath, INDEX_DrvStrokePath, INDEX_DrvStrokeAndFillPath, INDEX_DrvLineTo}) {
    EXPECT_EQ(hooked.CallsOf(hook), 1u) << "hook index " << hook;
  }

  recording::RecordingSettings unhooked = Colour();
  unhooked.hooks = 0;
  Recording engine = printer.Print(unhooked, {EveryCall});
  ASSERT_TRUE(engine.ok) << engine.error;
  // Nine calls become ten drawings, because the outlined polygon is split in two, and each drawing
  // costs one read and one write. DrvCopyBits is called although its hook flag is off: it is the
  // engine's way to a device surface.
  EXPECT_EQ(engine.calls.size(), 2 * 10u)
      << "each call read and written back through DrvCopyBits, the outlined polygon as a fill "
         "and a stroke";
  EXPECT_EQ(engine.CallsOf(INDEX_DrvCopyBits), engine.calls.size());
  EXPECT_EQ(engine.pages[0].pixels, hooked.pages[0].pixels);

  recording::RecordingSettings some = Colour();
  // Without these three hooks the counts shift. DrvFillPath gets the plain polygon and half of the
  // outlined one, 2 calls; DrvStrokePath gets the wide polyline, the other half and the line, 3
  // calls; the plain bitmap copy turns into a read and a write.
  some.hooks = recording::kAllHooks & ~(HOOK_STROKEANDFILLPATH | HOOK_LINETO | HOOK_COPYBITS);
  Recording partly = printer.Print(some, {EveryCall});
  ASSERT_TRUE(partly.ok) << partly.error;
  EXPECT_EQ(partly.CallsOf(INDEX_DrvFillPath), 2u) << "fill, then stroke, for the outlined polygon";
  EXPECT_EQ(partly.CallsOf(INDEX_DrvStrokePath), 3u) << "and the line goes as a path";
  EXPECT_EQ(partly.CallsOf(INDEX_DrvCopyBits), 2u) << "the plain copy is drawn by the engine";
  EXPECT_EQ(partly.pages[0].pixels, hooked.pages[0].pixels);
}

TEST(DrawingApi, CallsReachOnlyTheBandsTheyTouchWithClipsCutToThem) {
  qdtest::RecordingPrinter printer;
  const RECTL clip[] = {{0, 5, 10, 15}, {20, 25, 30, 35}};
  Recording r =
      printer.Print(Colour(64, 48, 10), {[&clip](PrintDocument& d) {
                      return d.FillRectangle({2, 2, 8, 8}, Brush::Solid(kRed)) &&    // band 0 only
                             d.FillRectangle({2, 12, 8, 28}, Brush::Solid(kRed)) &&  // bands 1, 2
                             d.SetClipRectangles(clip) &&
                             d.FillRectangle({0, 0, 64, 48}, Brush::Solid(kBlue));  // bands 0-3
                    }});
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<std::tuple<LONG, ULONG, LONG, LONG>>
      seen;  // band top, complexity, bounds top, bottom
  // The driver receives the calls band by band, and within a band in the order they were made,
  // which is why the expected list is sorted by band top and not by call.
  for (const auto& c : r.calls) {
    seen.emplace_back(c.bandTop, c.clipComplexity, c.clipBounds.top, c.clipBounds.bottom);
  }
  const std::vector<std::tuple<LONG, ULONG, LONG, LONG>> expected = {
      {0, DC_TRIVIAL, 0, 10},  // inside band 0: no clipping needed
      {0, DC_RECT, 5, 10},     // the clip's first rectangle, cut to band 0
      {10, DC_RECT, 0, 10},    // the second fill in band 1, clipped to the band
      {10, DC_RECT, 0, 5},     // rows 10..14 of the clip, moved into the band
      {20, DC_RECT, 0, 10},    // the second fill's last rows, clipped to band 2
      {20, DC_RECT, 5, 10},    // rows 25..29
      {30, DC_RECT, 0, 5},     // rows 30..34
  };
  EXPECT_EQ(seen, expected) << "band 4 (rows 40..47) gets no call";
  EXPECT_EQ(r.pages[0].bands, 5);
}

TEST(DrawingApi, PatternBrushesAreRealizedThroughTheDriverOnceAPage) {
  qdtest::RecordingPrinter printer;
  // The largest pixel value is 4 + 2 = 6, within the palette of 8 entries.
  TestDib pattern(
      5, 3, 8, true, [](LONG x, LONG y) { return ULONG(x + y); }, qdtest::SpreadPalette(8));
  std::string error;
  const Brush bitmapBrush = Brush::Pattern(pattern.dib, &error);
  ASSERT_TRUE(bitmapBrush.valid()) << error;
  const Brush hatch = Brush::Hatched(platform::HatchStyle::Cross, kBlue);
  // Each brush is used twice, and the page has three bands of 16 lines, so realizing at each use
  // or in each band would give more than two records a page. The last small fill brings the bitmap
  // brush into band 0, right after the hatch, which puts it second in the list.
  auto page = [&](PrintDocument& d) {
    return d.FillRectangle({0, 0, 30, 48}, hatch) && d.FillRectangle({30, 0, 64, 20}, hatch) &&
           d.FillRectangle({30, 20, 64, 48}, bitmapBrush) &&
           d.FillRectangle({0, 0, 5, 5}, bitmapBrush);
  };
  Recording r = printer.Print(Colour(64, 48, 16), {page, page});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.realized.size(), 4u) << "two brushes on each of two pages";
  EXPECT_EQ(r.realized[0].hatch, HS_CROSS);
  EXPECT_EQ(r.realized[0].width, 8);
  EXPECT_EQ(r.realized[0].format, BMF_1BPP);
  EXPECT_EQ(r.realized[0].withMask, 1u);
  // HS_DDI_MAX lies past the last hatch style and tells the driver that this brush is a bitmap and
  // not one of the standard hatches.
  EXPECT_EQ(r.realized[1].hatch, HS_DDI_MAX);
  EXPECT_EQ(r.realized[1].width, 5);
  EXPECT_EQ(r.realized[1].height, 3);
  EXPECT_EQ(r.realized[1].format, BMF_8BPP);
}

// The path objects enumerate the application's figures in band pixels (28.4 fixed point),
// with the pen's line attributes.
TEST(DrawingApi, PathsReachTheDriverAsTheirFiguresAndPens) {
  qdtest::RecordingPrinter printer;
  // Two figures: a closed one with a line and a curve, then an open one with a single line. The
  // pair covers the begin, end, close and curve flags in one path.
  platform::Path path;
  path.MoveTo(10.5, 20.25);
  path.LineTo(30, 20);
  path.BezierTo(40, 25, 40, 35, 30, 40);
  path.Close();
  path.MoveTo(5, 30);
  path.LineTo(9, 33);
  platform::Pen pen;
  pen.geometric = true;
  pen.width = 2.5;
  pen.cap = platform::LineCap::Square;
  pen.join = platform::LineJoin::Bevel;
  pen.style = platform::LineStyle::DashDot;
  Recording r = printer.Print(Colour(64, 48, 16), {[&](PrintDocument& d) {
                                return d.DrawPath(path, &pen, Brush::Solid(kRed)) &&
                                       d.DrawPath(path, nullptr, Brush::Solid(kBlue));
                              }});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.paths.size(), 4u) << "both calls in each of bands 1 and 2 (lines 16 to 47)";
  const recording::PathRecord& first = r.paths[0];
  EXPECT_EQ(first.function, INDEX_DrvStrokeAndFillPath);
  EXPECT_EQ(first.records, 5u) << "start, line, curve; start, line";
  // Seven points: a start, a line end and three for the curve, then a start and a line end.
  EXPECT_EQ(first.points, 1u + 1 + 3 + 1 + 1);
  EXPECT_EQ(first.curves, 2u);
  EXPECT_EQ(first.pathFlags & PO_BEZIERS, PO_BEZIERS);
  EXPECT_EQ(first.recordFlags, PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE | PD_BEZIERS);
  // Fixed point 28.4 counts sixteenths of a pixel: 10.5 * 16 = 168. Vertically the band top is
  // taken off first: 20.25 - 16 = 4.25, and 4.25 * 16 = 68.
  EXPECT_EQ(first.first.x, 168) << "10.5 pixels";
  EXPECT_EQ(first.first.y, 4 * 16 + 4) << "20.25 in the band from line 16";
  EXPECT_EQ(first.lineFlags, LA_GEOMETRIC | LA_STYLED);
  // A geometric pen's width is the floating point member of the union, so fractions such as 2.5
  // survive.
  EXPECT_FLOAT_EQ(first.width.e, 2.5f);
  EXPECT_EQ(first.cap, ENDCAP_SQUARE);
  EXPECT_EQ(first.join, JOIN_BEVEL);
  // A dash, a gap, a dot and a gap make four style entries.
  EXPECT_EQ(first.styles, 4u);
  EXPECT_EQ(r.paths[1].function, INDEX_DrvFillPath);
  // 20.25 - 32 = -11.75 pixels, or -188 sixteenths. A negative value is right here: the figure is
  // moved into the band but not cut at its top, which is left to the clip.
  EXPECT_EQ(r.paths[2].first.y, 20 * 16 + 4 - 32 * 16) << "moved into band 2";
}

TEST(DrawingApi, StringObjectsCarryOrEnumerateTheirGlyphs) {
  qdtest::RecordingPrinter printer;
  auto text = [](PrintDocument& d) { return d.DrawText({0, 30}, "glyphs", platform::TextStyle{}); };
  // Both ways must deliver the same six glyphs. They differ in whether the string object already
  // points to the glyph positions or the driver has to enumerate them.
  for (auto delivery : {platform::GlyphDelivery::InString, platform::GlyphDelivery::Enumerated}) {
    Recording r = printer.Print(Colour(), {text}, {delivery});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.CallsOf(INDEX_DrvTextOut), 1u);
    EXPECT_EQ(r.calls[0].glyphsInString, delivery == platform::GlyphDelivery::InString ? 1u : 0u);
    EXPECT_EQ(r.calls[0].glyphs, 6u);
    EXPECT_EQ(r.calls[0].fontPoints, 10u) << "the font object names the size in points";
    EXPECT_EQ(r.calls[0].fontResolution, 96) << "and the resolution its glyphs are made for";
  }
}

// Each depth with a palette, top-down and bottom-up, copied to a colour page pixel for pixel.
TEST(DrawingApi, BitmapsOfEveryDepthKeepTheirColours) {
  // pixel and colour are plain function pointers, so the lambdas assigned to them cannot capture
  // anything.
  struct Case {
    ULONG bpp;
    std::vector<Rgb> palette;
    ULONG (*pixel)(LONG x, LONG y);
    ULONG (*colour)(ULONG value);  // the page colour 0xRRGGBB of a pixel value
  };
  const std::vector<Rgb> two = {{10, 20, 30}, {200, 100, 50}};
  const std::vector<Rgb> sixteen = qdtest::SpreadPalette(16);
  const std::vector<Rgb> many = qdtest::SpreadPalette(256);
  // Static so that the captureless fromTable can reach it. It has to hold the palette of the case
  // being checked before any colour is looked up, hence the assignment at the start of each round.
  static std::vector<Rgb> table;
  auto fromTable = [](ULONG v) {
    return ULONG(table[v].red) << 16 | ULONG(table[v].green) << 8 | table[v].blue;
  };
  const Case cases[] = {
      {1, two, [](LONG x, LONG y) { return ULONG(x + y) % 2; }, fromTable},
      {4, sixteen, [](LONG x, LONG y) { return ULONG(x * 3 + y) % 16; }, fromTable},
      {8, many, [](LONG x, LONG y) { return ULONG(x * 17 + y * 5) % 256; }, fromTable},
      {16,
       {},
       [](LONG x, LONG y) { return ULONG(x) << 10 | ULONG(y * 3) << 5 | ULONG(x + y); },
       [](ULONG v) {
         // Widens 5 bits to 8, adding 15 to round to the nearest value: 31 gives 7920 / 31 = 255,
         // 12 gives 3075 / 31 = 99 and 0 stays 0.
         auto e = [](ULONG f) { return (f * 255 + 15) / 31; };
         return e((v >> 10) & 31) << 16 | e((v >> 5) & 31) << 8 | e(v & 31);
       }},
      {24,
       {},
       [](LONG x, LONG y) { return ULONG(x * 20) << 16 | ULONG(y * 30) << 8 | 0x5A; },
       [](ULONG v) { return v; }},
      {32,
       {},
       [](LONG x, LONG y) { return ULONG(y * 20) << 16 | ULONG(x * 30) << 8 | 0xA5; },
       [](ULONG v) { return v; }},
  };
  qdtest::RecordingPrinter printer;
  for (const Case& c : cases) {
    for (bool topDown : {true, false}) {
      table = c.palette;
      // Seven pixels do not fill a 4 byte unit at 1, 4, 8, 16 or 24 bits, so a wrong row length
      // would shift the rows after the first.
      TestDib dib(7, 5, c.bpp, topDown, c.pixel, c.palette);
      Recording r = printer.Print(Colour(), {[&dib](PrintDocument& d) {
                                    return d.DrawBitmap({3, 2, 10, 7}, dib.dib, {0, 0});
                                  }});
      ASSERT_TRUE(r.ok) << r.error;
      for (LONG y = 0; y < 5; ++y) {
        // The target starts at (3, 2), so bitmap pixel (0, 0) is expected there; top-down and
        // bottom-up storage must give the same page.
        for (LONG x = 0; x < 7; ++x) {
          ASSERT_EQ(r.pages[0].Pixel(3 + x, 2 + y), c.colour(c.pixel(x, y)))
              << c.bpp << " bpp, " << (topDown ? "top-down" : "bottom-up") << ", pixel " << x << ","
              << y;
        }
      }
      // The right and bottom edges are exclusive, so (10, 7) is the first pixel diagonally outside
      // the target.
      EXPECT_FALSE(r.pages[0].Ink(10, 7));
    }
  }
}

// Bitmaps with an owner are drawn from the application's memory: the page holds the owner
// until it is printed, in banded and unbanded pages alike, and prints what a copy prints.
// Bits that stop short of the last row's padding are copied, and the owner is not kept.
TEST(DrawingApi, SharedBitmapsAreHeldUntilThePageIsPrinted) {
  auto colour = [](LONG x, LONG y) { return ULONG(x * 20) << 16 | ULONG(y * 30) << 8 | 0x5A; };
  qdtest::RecordingPrinter printer;
  for (LONG band : {0, 4}) {
    for (bool topDown : {true, false}) {
      TestDib copied(7, 5, 24, topDown, colour);
      // The owner has its own copy of the bytes, and shared.bits points into that copy, so the
      // shared bitmap depends on the owner staying alive and not on copied.
      auto owner = std::make_shared<std::vector<BYTE>>(copied.bytes);
      platform::DeviceIndependentBitmap shared = copied.dib;
      shared.bits = *owner;
      shared.owner = owner;
      // Taken after shared.owner has its share, so the later differences count just what the page
      // adds.
      const long before = owner.use_count();
      long heldWhileDrawing = 0;
      Recording r = printer.Print(Colour(64, 48, band), {[&](PrintDocument& d) {
                                    const bool drawn =
                                        d.DrawBitmap({3, 2, 10, 7}, shared, {0, 0}) &&
                                        d.StretchBitmap({20, 10, 34, 20}, shared, {0, 0, 7, 5},
                                                        platform::StretchMode::ColorOnColor);
                                    // Read inside the drawing function, while the page is still
                                    // being recorded. After Print returns, the count must be back
                                    // at its start, or the document would keep the application's
                                    // memory alive.
                                    heldWhileDrawing = owner.use_count();
                                    return drawn;
                                  }});
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(heldWhileDrawing, before + 2) << "held once by each call";
      EXPECT_EQ(owner.use_count(), before) << "let go once the page is printed";
      // The same two calls from a bitmap without an owner, which is the copying route, give the
      // page to compare with.
      Recording reference =
          printer.Print(Colour(64, 48, band), {[&](PrintDocument& d) {
                          return d.DrawBitmap({3, 2, 10, 7}, copied.dib, {0, 0}) &&
                                 d.StretchBitmap({20, 10, 34, 20}, copied.dib, {0, 0, 7, 5},
                                                 platform::StretchMode::ColorOnColor);
                        }});
      ASSERT_TRUE(reference.ok) << reference.error;
      EXPECT_EQ(r.pages[0].pixels, reference.pages[0].pixels)
          << "band " << band << (topDown ? " top-down" : " bottom-up");
      // Checks a value known beforehand, since two pages that are wrong in the same way would
      // still match: page pixel (4, 3) less the target corner (3, 2) is bitmap pixel (1, 1).
      EXPECT_EQ(r.pages[0].Pixel(4, 3), colour(1, 1));
    }
  }

  TestDib picture(7, 5, 24, true, colour);
  auto owner = std::make_shared<std::vector<BYTE>>(picture.bytes);
  platform::DeviceIndependentBitmap cut = picture.dib;
  // A row of 7 pixels takes 21 bytes, padded to 24, so five rows take 120. Cutting 3 bytes leaves
  // 117, which still holds the last pixel but not a full last row.
  cut.bits = std::span<const BYTE>(*owner).first(owner->size() - 3);  // the last row's padding
  cut.owner = owner;
  const long before = owner.use_count();
  long held = 0;
  Recording r = printer.Print(Colour(), {[&](PrintDocument& d) {
                                const bool drawn = d.DrawBitmap({3, 2, 10, 7}, cut, {0, 0});
                                // Overwrites the application's bytes once the call has returned.
                                // If the page still read from them, the pixel checked below would
                                // come out black.
                                std::fill(owner->begin(), owner->end(), BYTE{0});
                                held = owner.use_count();
                                return drawn;
                              }});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(held, before);
  // Page pixel (9, 6) is bitmap pixel (6, 4), the very last one, right before the missing padding.
  EXPECT_EQ(r.pages[0].Pixel(9, 6), colour(6, 4)) << "the copy taken at the call is printed";
}

// Rows of a test bitmap handed over as they are asked for; the bands that asked, and a
// failure from the given row on.
class RecordedRows : public platform::BitmapRows {
 public:
  // failFrom is the first row that cannot be made; a number past the bitmap's height means no
  // failure. The picture is held by reference and must outlive the printing.
  RecordedRows(const TestDib& picture, LONG failFrom) : picture_(picture), failFrom_(failFrom) {}
  // The request is noted before the failure check, so asked also lists a range that fails. A range
  // is half-open: rows 9 to 25 include row 20, as 25 > 20, while rows 0 to 9 do not.
  bool Rows(LONG top, LONG bottom, const Take& take, std::string* error) override {
    asked.push_back({top, bottom});
    if (bottom > failFrom_) {
      *error = "row " + std::to_string(failFrom_) + " cannot be made";
      return false;
    }
    // Hands over the whole range in one go. Row top is found by counting from the start of the
    // bytes, which holds for top-down pictures.
    return take(top, bottom - top, picture_.bytes.data() + top * StrideOf(picture_.dib));
  }
  // Rounds a row up to whole 32 bit units: 40 pixels take 40 bytes at 8 bits and 120 bytes at 24
  // bits.
  static LONG StrideOf(const platform::DeviceIndependentBitmap& dib) {
    return (dib.width * static_cast<LONG>(dib.bitsPerPixel) + 31) / 32 * 4;
  }
  std::vector<std::pair<LONG, LONG>> asked;

 private:
  const TestDib& picture_;
  LONG failFrom_;
};

TEST(DrawingApi, ABitmapMadeRowByRowDrawsAsTheWholeBitmapBandByBand) {
  auto colour = [](LONG x, LONG y) { return ULONG(x * 9) << 16 | ULONG(y * 7) << 8 | 0x33; };
  qdtest::RecordingPrinter printer;
  for (ULONG bpp : {ULONG{8}, ULONG{24}}) {
    // The first lambda is wrapped in std::function because two different lambda types have no
    // common type for the conditional operator.
    TestDib picture(
        40, 30, bpp, true,
        bpp == 8 ? std::function<ULONG(LONG, LONG)>([](LONG x, LONG y) { return ULONG(x * 6 + y); })
                 : colour,
        bpp == 8 ? qdtest::SpreadPalette(256) : std::vector<platform::Rgb>{});
    platform::DeviceIndependentBitmap format = picture.dib;
    // Without bits, the format describes size, depth and palette alone, so whatever appears on the
    // page must have come through Rows.
    format.bits = {};
    auto rows = std::make_shared<RecordedRows>(picture, 1000);
    Recording r = printer.Print(Colour(64, 48, 16), {[&](PrintDocument& d) {
                                  return d.DrawBitmapRows({5, 7}, format, rows);
                                }});
    ASSERT_TRUE(r.ok) << r.error;
    // Bands of 16 lines: page lines 0-15, 16-31 and 32-47 hold bitmap rows 0-8, 9-24, 25-29.
    const std::vector<std::pair<LONG, LONG>> bands = {{0, 9}, {9, 25}, {25, 30}};
    // Each band asks once, for just the rows it shows, in order and without gaps or repeats. A
    // source may thus make its rows in sequence and need not hold the whole bitmap.
    EXPECT_EQ(rows->asked, bands);
    EXPECT_EQ(rows.use_count(), 1) << "let go once the page is printed";
    Recording reference = printer.Print(Colour(64, 48, 16), {[&](PrintDocument& d) {
                                          return d.DrawBitmap({5, 7, 45, 37}, picture.dib, {0, 0});
                                        }});
    ASSERT_TRUE(reference.ok) << reference.error;
    EXPECT_EQ(r.pages[0].pixels, reference.pages[0].pixels) << bpp << " bits a pixel";
  }

  TestDib picture(40, 30, 24, true, colour);
  platform::DeviceIndependentBitmap format = picture.dib;
  format.bits = {};
  // Row 20 falls in the second request, rows 9 to 24. The drawing call itself has been accepted by
  // then, so the failure surfaces from printing the page, with the source's own text in the
  // message. Bands are counted from 1 there, so the second band is band 2.
  Recording failed = printer.Print(
      Colour(64, 48, 16), {[&](PrintDocument& d) {
        return d.DrawBitmapRows({5, 7}, format, std::make_shared<RecordedRows>(picture, 20));
      }});
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("row 20 cannot be made"), std::string::npos) << failed.error;
  EXPECT_NE(failed.error.find("band 2"), std::string::npos) << failed.error;
}

TEST(DrawingApi, MasksChooseTheForegroundAndBackgroundOperations) {
  qdtest::RecordingPrinter printer;
  TestDib picture(6, 4, 24, true, [](LONG, LONG) { return 0x00FF00u; });
  // The mask's columns alternate 0 and 1. It is wider than the picture, so that the first call can
  // start at mask column 1 and still have six columns.
  TestDib mask(8, 4, 1, false, [](LONG x, LONG) { return x % 2; });
  Recording r = printer.Print(
      Colour(), {[&](PrintDocument& d) {
        // The blue fill gives the background operation 0xAA something visible to keep; in the
        // second call 0xF0 paints the red brush in the same place.
        return d.FillRectangle({0, 0, 64, 48}, Brush::Solid(kBlue)) &&
               d.DrawMaskedBitmap({0, 0, 6, 4}, picture.dib, {0, 0}, mask.dib, {1, 0}, 0xAACC) &&
               d.DrawMaskedBitmap({0, 10, 6, 14}, picture.dib, {0, 0}, mask.dib, {0, 0}, 0xF0CC,
                                  Brush::Solid(kRed));
      }});
  ASSERT_TRUE(r.ok) << r.error;
  // At x = 0 the first call reads mask column 1 and shows green, while the second reads column 0
  // and shows red. A mask origin that is ignored would swap the first row's colours.
  for (LONG x = 0; x < 6; ++x) {
    // Mask column x + 1 for the first, x for the second: 1 takes the source.
    EXPECT_EQ(r.pages[0].Pixel(x, 1), (x + 1) % 2 ? 0x00FF00u : 0x0000FFu) << x;
    EXPECT_EQ(r.pages[0].Pixel(x, 11), x % 2 ? 0x00FF00u : 0xFF0000u) << x;
  }
}

TEST(DrawingApi, ClipRectanglesLimitEveryCallToTheirUnion) {
  qdtest::RecordingPrinter printer;
  // The first two rectangles overlap from (15, 15) to (20, 20) and the third stands alone over the
  // full height, so bands of 13 lines cut each of them.
  const RECTL clip[] = {{5, 5, 20, 20}, {15, 15, 40, 25}, {50, 0, 60, 48}};
  Recording r = printer.Print(
      Colour(64, 48, 13), {[&](PrintDocument& d) {
        platform::Pen pen;
        pen.geometric = true;
        pen.width = 9;
        // Both hatch colours are red, so this fill leaves ink on every pixel it may touch and ink
        // can stand for being inside the clip. The thick line and the text then cross the clip's
        // edges and would leave marks outside if they ignored it.
        return d.SetClipRectangles(clip) &&
               d.FillRectangle({0, 0, 64, 48},
                               Brush::Hatched(platform::HatchStyle::Cross, kRed, kRed)) &&
               d.DrawLine({0, 24}, {64, 24}, pen) &&
               d.DrawText({0, 30}, "WWWWWWWW", platform::TextStyle{});
      }});
  ASSERT_TRUE(r.ok) << r.error;
  for (LONG y = 0; y < 48; ++y) {
    for (LONG x = 0; x < 64; ++x) {
      // A pixel counts as inside if any rectangle holds it, with right and bottom edges exclusive;
      // the overlap is no special case.
      const bool inside = std::any_of(std::begin(clip), std::end(clip), [x, y](const RECTL& c) {
        return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
      });
      ASSERT_EQ(r.pages[0].Ink(x, y), inside) << x << "," << y;
    }
  }
}

TEST(DrawingApi, EscapesReachTheDriver) {
  qdtest::RecordingPrinter printer;
  std::vector<BYTE> big(70000);
  // The bytes run through all 256 values before repeating, so a byte lost or doubled where two
  // pieces meet would shift the rest and break the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
  ULONG copies = 0;
  ULONG supported = 0;
  Recording r = printer.Print(Colour(), {[&](PrintDocument& d) {
                                copies = d.SetCopyCount(500);
                                // Adds the two answers; the expected total of 1 means that one
                                // escape is reported as supported and the other is not.
                                supported =
                                    d.QueryEscapeSupport(PASSTHROUGH) + d.QueryEscapeSupport(4711);
                                std::string error;
                                // An empty block must succeed without reaching the driver: the two
                                // records expected below are the 65535 and 4465 bytes of the large
                                // one.
                                return d.PassThrough(big, &error) && d.PassThrough({}, &error);
                              }});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(copies, 99u) << "the count the driver settled on";
  EXPECT_EQ(supported, 1u);
  ASSERT_EQ(r.passThrough.size(), 2u) << "in pieces of at most 65535 bytes";
  EXPECT_EQ(r.passThrough[0].size(), 65535u);
  std::vector<BYTE> joined = r.passThrough[0];
  joined.insert(joined.end(), r.passThrough[1].begin(), r.passThrough[1].end());
  EXPECT_EQ(joined, big);
}

TEST(DrawingApi, NewSettingsBetweenPagesChangeThePage) {
  qdtest::RecordingPrinter printer;
  const recording::RecordingSettings first = Colour(64, 48, 0);
  recording::RecordingSettings second = Colour(40, 30, 7);
  second.format = BMF_8BPP;
  // Built before printing and captured by reference, because the second drawing function passes
  // its raw bytes as the new settings.
  const recording::RecordingDevmode record = qdtest::RecordingPrinter::Devmode(second);
  SIZEL sizes[2] = {};
  Recording r = printer.Print(
      first,
      {[&](PrintDocument& d) {
         sizes[0] = d.pageSize();
         return d.FillRectangle({0, 0, 64, 48}, Brush::Solid(kRed));
       },
       [&](PrintDocument& d) {
         std::string error;
         // Print has already opened a page for this function, and settings change between pages,
         // so the page is ended first. The function then starts another one and leaves it open for
         // Print to end.
         d.EndPage(&error);
         const bool reset =
             d.ResetSettings({reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
         sizes[1] = d.pageSize();
         return reset && d.StartPage(&error) && d.FillRectangle({0, 0, 40, 30}, Brush::Solid(kRed));
       }});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(sizes[0].cx, 64);
  EXPECT_EQ(sizes[1].cx, 40);
  EXPECT_EQ(sizes[1].cy, 30);
  // The first page, the one ended without any drawing, and the one started after the change make
  // three.
  ASSERT_EQ(r.pages.size(), 3u) << "the page ended early, its successor on the new device";
  EXPECT_EQ(r.pages[2].bitsPerPixel, 8u);
  // 30 lines in bands of 7 make four full bands and one of 2 lines, so the new band height is in
  // force as well as the new size and depth.
  EXPECT_EQ(r.pages[2].bands, 5);
  EXPECT_EQ(r.pages[2].Pixel(0, 0), 85u) << "red as the nearest grey of the new device's palette";
}

TEST(DrawingApi, RefusesBadCallsAndRecordsNothingOfThem) {
  qdtest::RecordingPrinter printer;
  std::vector<std::string> errors;
  Recording r = printer.Print(
      Colour(), {[&errors](PrintDocument& d) {
        TestDib good(4, 4, 24, true, [](LONG, LONG) { return 0u; });
        platform::DeviceIndependentBitmap badDepth = good.dib;
        badDepth.bitsPerPixel = 3;
        platform::DeviceIndependentBitmap shortBits = good.dib;
        // Four pixels of 24 bits make rows of 12 bytes, 48 in all; 20 bytes end inside the second
        // row.
        shortBits.bits = shortBits.bits.first(20);
        // At 8 bits the 48 bytes are more than enough, so the absent palette is the one thing left
        // to refuse. The 1 bit bitmap below likewise has enough bits, but three colours where two
        // can be addressed.
        platform::DeviceIndependentBitmap noPalette = good.dib;
        noPalette.bitsPerPixel = 8;
        platform::DeviceIndependentBitmap bigPalette = good.dib;
        bigPalette.bitsPerPixel = 1;
        bigPalette.palette = qdtest::SpreadPalette(3);
        platform::Pen flat;
        flat.geometric = true;
        flat.width = 0;
        // A line with no MoveTo before it has no starting point.
        platform::Path open;
        open.LineTo(3, 3);
        // Turns a refusal into success, so the && chain goes on through the refused calls and
        // stops at the first one that is accepted, which then fails the page. The message is saved
        // at once, as lastError is read anew for each call.
        auto refused = [&](bool ok) {
          errors.push_back(ok ? "" : d.lastError());
          return !ok;
        };
        return refused(d.DrawBitmap({0, 0, 4, 4}, badDepth, {0, 0})) &&
               refused(d.DrawBitmap({0, 0, 4, 4}, shortBits, {0, 0})) &&
               refused(d.DrawBitmap({0, 0, 4, 4}, noPalette, {0, 0})) &&
               refused(d.DrawBitmap({0, 0, 4, 4}, bigPalette, {0, 0})) &&
               refused(d.DrawText({0, 10}, "bad \xC3\x28 text", platform::TextStyle{})) &&
               refused(d.DrawText({0, 10}, "overlong \xC0\xAF", platform::TextStyle{})) &&
               refused(d.DrawLine({0, 0}, {10, 10}, flat)) &&
               refused(d.DrawPath(open, nullptr, Brush::Solid(kRed))) &&
               refused(d.PatternBlit({0, 0, 9, 9}, Brush::Solid(kRed), 0xCC)) &&
               refused(d.PatternBlit({0, 0, 9, 9}, Brush::None(), 0xF0)) &&
               refused(d.PaintRegion({}, Brush::Solid(kRed), 0x55));
      }});
  ASSERT_TRUE(r.ok) << r.error;
  // A set drops duplicates, so equal sizes mean that no two refusals share a message.
  const std::set<std::string> distinct(errors.begin(), errors.end());
  EXPECT_EQ(distinct.size(), errors.size()) << "each refusal says what is wrong";
  EXPECT_EQ(errors[0], "bitmap: 3 bits a pixel is not a depth");
  // Bytes are counted from 0: after "bad " the lead byte at offset 4 is followed by one that
  // cannot continue it.
  EXPECT_EQ(errors[4], "the text is not UTF-8 (byte 4)");
  // The page still prints after the refusals, but no call reaches the driver and no pixel is
  // marked, so a refused call leaves nothing half recorded.
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(r.pages[0].InkCount({0, 0, 64, 48}), 0);
}

TEST(DrawingApi, DrawingNeedsAPage) {
  qdtest::RecordingPrinter printer;
  const recording::RecordingDevmode record = qdtest::RecordingPrinter::Devmode(Colour());
  std::string error;
  auto d = PrintDocument::Open(printer.handle(),
                               {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  ASSERT_NE(d, nullptr) << error;
  // Open gives a document without a job or a page, so both kinds of call are refused. Drawing
  // calls leave their reason in lastError, while page calls write it to the string passed in.
  EXPECT_FALSE(d->FillRectangle({0, 0, 4, 4}, Brush::Solid(kRed)));
  EXPECT_EQ(d->lastError(), "no page is open for drawing");
  EXPECT_FALSE(d->EndPage(&error));
  EXPECT_EQ(error, "no document is running");
}

TEST(DrawingApi, ADriverThatFailsACallFailsThePageAndSaysWhere) {
  qdtest::RecordingPrinter printer;
  recording::RecordingSettings s = Colour(64, 48, 16);
  // The driver is told to fail this one function, so the fill before it succeeds and the text is
  // what stops the page.
  s.refuse = INDEX_DrvTextOut;
  Recording r = printer.Print(s, {[](PrintDocument& d) {
                                return d.FillRectangle({0, 0, 9, 9}, Brush::Solid(kRed)) &&
                                       d.DrawText({0, 30}, "x", platform::TextStyle{});
                              }});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(
      r.error.rfind(
          "drawing the page failed: DrvTextOut failed for drawing call 2 of the page (band 2", 0),
      0u)
      << r.error;
}

TEST(DrawingApi, AnAbortedDocumentPrintsNothingAndTheNextOneStartsAfresh) {
  qdtest::RecordingPrinter printer;
  const recording::RecordingDevmode record = qdtest::RecordingPrinter::Devmode(Colour());
  std::string error;
  auto d = PrintDocument::Open(printer.handle(),
                               {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  ASSERT_NE(d, nullptr) << error;
  // Starts with known bytes, so that any write to the output by the aborted job would show.
  std::vector<BYTE> aborted = {1, 2, 3};
  ASSERT_TRUE(
      d->StartDocument("aborted", std::make_unique<qdtest::MemoryJobOutput>(&aborted), {}, &error));
  ASSERT_TRUE(d->StartPage(&error));
  ASSERT_TRUE(d->FillRectangle({0, 0, 9, 9}, Brush::Solid(kRed)));
  ASSERT_TRUE(d->EndPage(&error)) << error;
  ASSERT_TRUE(d->StartPage(&error));
  ASSERT_TRUE(d->FillRectangle({0, 0, 9, 9}, Brush::Solid(kRed)));
  // Comes at the hardest moment: one page is finished and a second is open with a call recorded.
  // Afterwards the page must be closed and drawing refused, although EndPage was not called.
  d->Abort();
  EXPECT_FALSE(d->InPage());
  EXPECT_FALSE(d->FillRectangle({0, 0, 9, 9}, Brush::Solid(kRed)));
  EXPECT_EQ(aborted, (std::vector<BYTE>{1, 2, 3})) << "the output is never finished";

  std::vector<BYTE> next;
  // Uses the same PrintDocument again, which shows that Abort leaves it ready for another job.
  ASSERT_TRUE(
      d->StartDocument("next", std::make_unique<qdtest::MemoryJobOutput>(&next), {}, &error))
      << error;
  ASSERT_TRUE(d->StartPage(&error));
  ASSERT_TRUE(d->FillRectangle({0, 0, 9, 9}, Brush::Solid(kBlue)));
  ASSERT_TRUE(d->EndPage(&error)) << error;
  ASSERT_TRUE(d->EndDocument(&error)) << error;
  Recording r = qdtest::ReadRecording(next);
  // One page, and it is blue: neither the finished nor the open red page of the aborted job has
  // carried over.
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].Pixel(0, 0), 0x0000FFu);
}

}  // namespace
