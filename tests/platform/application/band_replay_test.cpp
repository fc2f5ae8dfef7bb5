// Band replay: every kind of drawing call gives the same page, pixel for pixel, whether the
// driver bands its surface (in bands of any height) or not, whether it hooks the call or leaves
// it to the engine (on its device surface through DrvCopyBits, or on a bitmap surface), at 1,
// 8 and 24 bits a pixel and with the driver's dithering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "recording_printer.h"
#include "test_bitmaps.h"

namespace {
namespace band_replay_test {

using platform::Brush;
using platform::kBlack;
using platform::PrintDocument;
using platform::Rgb;
using qdtest::TestDib;

// The drawing functions below place their shapes by absolute coordinates on this 200 by 120 page,
// and the band heights and expected band counts follow from kHeight. A change of size therefore
// means checking those coordinates again.
constexpr LONG kWidth = 200;
constexpr LONG kHeight = 120;

constexpr Rgb kRed{220, 30, 30};
constexpr Rgb kGreen{20, 160, 60};
constexpr Rgb kBlue{30, 40, 200};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kLight{200, 200, 190};

// One row of the test table. The options go to the printer unchanged; rows that leave them out get
// the defaults, so the same drawing function can appear twice with different options, as Text
// does.
struct Kind {
  const char* name;
  qdtest::PageDrawing draw;
  PrintDocument::Options options = {};
};

// The calls are chained with &&, so the first refusal ends the drawing and fails the page. Their
// order matters: 0x5A and 0x55 compute from what is already on the page, so the overlaps show
// whether each band replays the calls in sequence. The inverted strip from x 100 to 130 runs the
// full height and so meets every band.
bool Fills(PrintDocument& d) {
  return d.FillRectangle({5, 5, 80, 40}, Brush::Solid(kRed)) &&
         d.FillRectangle({60, 30, 150, 100}, Brush::Solid(kGrey)) &&
         d.PatternBlit({40, 20, 120, 70}, Brush::Solid(kBlue), 0x5A) &&  // PATINVERT
         d.PatternBlit({100, 0, 130, 120}, Brush::None(), 0x55) &&       // DSTINVERT
         d.PatternBlit({150, 10, 190, 20}, Brush::None(), 0x00) &&       // BLACKNESS
         d.FillRectangle({170, 90, 160, 60}, Brush::Solid(kLight));      // reversed corners
}

bool Hatches(PrintDocument& d) {
  const platform::HatchStyle styles[] = {
      platform::HatchStyle::Horizontal,      platform::HatchStyle::Vertical,
      platform::HatchStyle::ForwardDiagonal, platform::HatchStyle::BackwardDiagonal,
      platform::HatchStyle::Cross,           platform::HatchStyle::DiagonalCross};
  bool ok = d.FillRectangle({0, 0, kWidth, kHeight}, Brush::Solid(kLight));
  // Six columns of 29 pixels, 32 apart: the last starts at 5 + 32 * 5 = 165 and ends at 194, still
  // on the page. The lower cells pass a second colour, the upper ones do not.
  for (int i = 0; i < 6 && ok; ++i) {
    const LONG x = 5 + 32 * i;
    ok = d.FillRectangle({x, 3, x + 29, 57}, Brush::Hatched(styles[i], kBlue)) &&
         d.FillRectangle({x, 62, x + 29, 117}, Brush::Hatched(styles[i], kRed, kGreen));
  }
  // The origin moves after the cells are filled, so this brush starts at another phase than
  // theirs, and 0x5A XORs it with the hatches already there.
  return ok && d.SetBrushOrigin({3, 5}) &&
         d.PatternBlit({20, 40, 180, 80},
                       Brush::Hatched(platform::HatchStyle::DiagonalCross, kBlack), 0x5A);
}

// The two pattern heights complement each other against the band heights. Seven rows start afresh
// in each band of 7 but shift by 5 rows from one band of 33 to the next; three rows shift by 1 in
// bands of 7 and not at all in bands of 33. A brush origin that is not carried into the band shows
// up in at least one of them.
bool Patterns(PrintDocument& d) {
  TestDib colour(5, 7, 24, false,
                 [](LONG x, LONG y) { return ULONG(x * 50) << 16 | ULONG(y * 36) << 8 | 0x40; });
  TestDib mono(3, 3, 1, true, [](LONG x, LONG y) { return (x + y) % 2; });
  std::string error;
  Brush a = Brush::Pattern(colour.dib, &error);
  Brush b = Brush::Pattern(mono.dib, &error);
  // Brush a is used both before and after the origin moves, so a realization kept from the first
  // fill must not fix its alignment. The last call, 0xA0, ANDs the pattern with the page and so
  // depends on both fills.
  return a.valid() && b.valid() && d.FillRectangle({0, 0, 120, 120}, a) &&
         d.SetBrushOrigin({-2, 11}) && d.FillRectangle({80, 10, 200, 110}, b) &&
         d.PatternBlit({10, 50, 190, 70}, a, 0xA0);
}

// The rectangles overlap, for example in x 40 to 60, y 30 to 50. Under an XOR mix, an overlap
// painted twice would cancel itself, so the region has to be painted as a union.
bool Regions(PrintDocument& d) {
  const RECTL region[] = {{10, 10, 60, 100}, {40, 30, 150, 50}, {120, 0, 190, 119}};
  // A mix holds the foreground operation in its low byte and the background one in the next: the
  // hatch lines are XORed while R2_NOP leaves the gaps between them untouched. R2_NOT inverts the
  // page, so the red of the last brush does not show.
  return d.PaintRegion(region, Brush::Solid(kGreen)) &&
         d.PaintRegion(region, Brush::Hatched(platform::HatchStyle::Cross, kBlue),
                       R2_XORPEN | (R2_NOP << 8)) &&
         d.PaintRegion(std::span<const RECTL>(region, 1), Brush::Solid(kRed), R2_NOT);
}

// Draws one bitmap of each depth, alternating bottom-up and top-down. Most widths leave padding at
// the end of a row: 23 pixels at 1 bit fill 3 of 4 bytes, and 30 pixels at 24 bits fill 90 of 92.
bool Bitmaps(PrintDocument& d) {
  auto gradient = [](LONG x, LONG y) {
    return ULONG(x * 9 % 256) << 16 | ULONG(y * 11 % 256) << 8 | ULONG((x + y) * 5 % 256);
  };
  TestDib b1(23, 17, 1, false, [](LONG x, LONG y) { return (x * y + x) % 3 == 0 ? 1u : 0u; },
             {kBlue, kLight});
  TestDib b4(
      21, 19, 4, true, [](LONG x, LONG y) { return ULONG(x + 2 * y) % 16; },
      qdtest::SpreadPalette(16));
  // The modulus equals the number of palette entries, here and in the 4 bit bitmap, so no pixel
  // value points past its palette.
  TestDib b8(
      25, 20, 8, false, [](LONG x, LONG y) { return ULONG(x * 7 + y * 3) % 200; },
      qdtest::SpreadPalette(200));
  TestDib b16(20, 22, 16, true,
              [](LONG x, LONG y) { return ULONG(x) << 10 | ULONG(y) << 5 | ULONG(x + y) % 32; });
  TestDib b24(30, 21, 24, false, gradient);
  TestDib b32(19, 24, 32, true, gradient);
  bool ok = d.FillRectangle({0, 60, kWidth, kHeight}, Brush::Solid(kGrey));
  const TestDib* all[] = {&b1, &b4, &b8, &b16, &b24, &b32};
  LONG x = 2;
  for (const TestDib* b : all) {
    ok =
        ok && d.DrawBitmap({x, 4, x + b->dib.width, 4 + b->dib.height}, b->dib, {0, 0}) &&
        d.DrawBitmap({x + 3, 50, x + 3 + b->dib.width, 50 + b->dib.height}, b->dib, {2, 1}, 0x66) &&
        d.DrawBitmap({x, 85, x + 20, 110}, b->dib, {1, 1}, 0xBB);
    x += 32;
  }
  // 0xE2 takes the brush where a source bit is 1 and keeps the page where it is 0, so this call
  // needs source, brush and destination together.
  return ok && d.DrawBitmap({150, 30, 199, 60}, b24.dib, {0, 0}, 0xE2,
                            Brush::Hatched(platform::HatchStyle::Cross, kRed));
}

// The mask is a disc around (24, 22). In the first call the mask origin {4, 2} moves its centre to
// (20, 20), the middle of the 40 by 40 target.
bool Masked(PrintDocument& d) {
  TestDib picture(40, 40, 24, false,
                  [](LONG x, LONG y) { return ULONG(x * 6) << 16 | ULONG(y * 6) << 8 | 0x80; });
  TestDib mask(48, 44, 1, false, [](LONG x, LONG y) {
    return (x - 24) * (x - 24) + (y - 22) * (y - 22) < 300 ? 1u : 0u;
  });
  // The low byte of each four-way operation applies where the mask is 1, the high byte where it is
  // 0. 0xAACC copies the picture or keeps the page, 0x5566 XORs the picture or inverts the page,
  // and 0xF0CC copies the picture or paints the brush.
  return d.FillRectangle({0, 0, kWidth, kHeight},
                         Brush::Hatched(platform::HatchStyle::Vertical, kGreen, kLight)) &&
         d.DrawMaskedBitmap({10, 10, 50, 50}, picture.dib, {0, 0}, mask.dib, {4, 2}, 0xAACC) &&
         d.DrawMaskedBitmap({80, 50, 120, 100}, picture.dib, {0, 0}, mask.dib, {0, 0}, 0x5566,
                            Brush::Solid(kBlue)) &&
         d.DrawMaskedBitmap({140, 30, 190, 80}, picture.dib, {0, 0}, mask.dib, {0, 0}, 0xF0CC,
                            Brush::Hatched(platform::HatchStyle::ForwardDiagonal, kRed));
}

bool Stretched(PrintDocument& d) {
  // Every third diagonal is black, so the three ways of shrinking, which keep black, keep white or
  // drop pixels, have something to disagree about.
  TestDib picture(16, 12, 24, true, [](LONG x, LONG y) {
    return (x + y) % 3 == 0 ? 0x000000u : ULONG(x * 16) << 16 | ULONG(y * 20) << 8 | 0xC0;
  });
  TestDib mask(16, 12, 1, true, [](LONG x, LONG y) { return x > y ? 1u : 0u; });
  using M = platform::StretchMode;
  return d.StretchBitmap({0, 0, 70, 55}, picture.dib, {0, 0, 16, 12}, M::ColorOnColor) &&
         d.StretchBitmap({140, 0, 75, 50}, picture.dib, {0, 0, 16, 12},
                         M::ColorOnColor) &&  // mirrored
         d.StretchBitmap({10, 60, 19, 66}, picture.dib, {0, 0, 16, 12}, M::BlackOnWhite) &&
         d.StretchBitmap({30, 60, 39, 66}, picture.dib, {0, 0, 16, 12}, M::WhiteOnBlack) &&
         d.StretchBitmap({50, 60, 59, 66}, picture.dib, {0, 0, 16, 12}, M::ColorOnColor) &&
         d.StretchBitmap({60, 70, 190, 118}, picture.dib, {2, 1, 14, 11}, M::ColorOnColor,
                         &mask.dib, {2, 1});
}

bool Halftoned(PrintDocument& d) {
  // A grey ramp from 0 to 252 across, with y * 3 XORed into the low byte alone, so the rows differ
  // a little too.
  TestDib ramp(64, 16, 24, false,
               [](LONG x, LONG y) { return ULONG(x * 4) * 0x010101u ^ ULONG(y * 3); });
  COLORADJUSTMENT lighter{};
  lighter.caSize = sizeof lighter;
  // For these gamma fields 10000 means no correction, so 6000 makes the second stretch differ from
  // the first, which passes no adjustment.
  lighter.caRedGamma = lighter.caGreenGamma = lighter.caBlueGamma = 6000;
  lighter.caReferenceWhite = 10000;
  return d.StretchBitmap({0, 0, kWidth, 70}, ramp.dib, {0, 0, 64, 16},
                         platform::StretchMode::Halftone) &&
         d.StretchBitmap({0, 70, kWidth, 119}, ramp.dib, {0, 0, 64, 16},
                         platform::StretchMode::Halftone, nullptr, {0, 0}, &lighter);
}

// A bitmap made row by row: its source hands over the rows asked for in runs of at most
// 5 rows, leaving out rows 30 to 39 (the grey below them stays).
class StripedRows : public platform::BitmapRows {
 public:
  // Keeps a reference, so the picture must outlive this source, which the page may hold beyond the
  // drawing call.
  explicit StripedRows(const TestDib& picture) : picture_(picture) {}
  bool Rows(LONG top, LONG bottom, const Take& take, std::string*) override {
    // A stride of 0 stands for rows packed to 4 bytes: 150 pixels take 450 bytes, rounded up to
    // 452.
    const LONG stride =
        picture_.dib.stride != 0 ? picture_.dib.stride : (picture_.dib.width * 3 + 3) / 4 * 4;
    for (LONG y = top; y < bottom;) {
      if (y >= 30 && y < 40) {
        ++y;
        continue;
      }
      // The third limit ends a run at row 30; without it a run from row 29 would carry rows that
      // are to be left out. Asked for rows 14 to 46, the source hands over 14-18, 19-23, 24-28,
      // 29, then 40-44 and 45-46. From row 40 on, the limit is bottom and has no effect.
      const LONG rows = std::min({bottom - y, LONG{5}, y < 30 ? 30 - y : bottom});
      if (!take(y, rows, picture_.bytes.data() + y * stride)) return false;
      y += rows;
    }
    return true;
  }

 private:
  const TestDib& picture_;
};

bool MadeRowByRow(PrintDocument& d, bool halftone) {
  // Static, because StripedRows refers to it after this function may have returned. It is
  // top-down, as the source finds row y at y * stride from the start.
  static const TestDib picture(150, 90, 24, true, [](LONG x, LONG y) {
    return ULONG(x * 7 % 256) << 16 | ULONG(y * 13 % 256) << 8 | ULONG((x ^ y) * 3 % 256);
  });
  platform::DeviceIndependentBitmap format = picture.dib;
  format.bits = {};
  return d.FillRectangle({0, 0, kWidth, kHeight}, Brush::Solid(kGrey)) &&
         d.DrawBitmapRows({30, 20}, format, std::make_shared<StripedRows>(picture), halftone) &&
         d.FillRectangle({0, 100, 60, 120}, Brush::Solid(kRed));
}

bool RowsCopied(PrintDocument& d) { return MadeRowByRow(d, false); }
bool RowsHalftoned(PrintDocument& d) { return MadeRowByRow(d, true); }

bool Text(PrintDocument& d) {
  platform::TextStyle plain;
  plain.font.points = 9;
  platform::TextStyle boxed;
  boxed.font = {"DejaVu Serif", 14, true, false};
  boxed.colour = kBlue;
  boxed.opaque = kLight;
  boxed.underline = true;
  platform::TextStyle struck;
  struck.font = {"No Such Face", 11, false, true};
  struck.colour = kRed;
  struck.strikeOut = true;
  struck.opaque = kGrey;
  struck.box = RECTL{100, 80, 195, 118};
  return d.DrawText({2, 12}, "Band replay: glyphs Åäö ﬁ", plain) &&
         d.DrawText({4, 40}, "Bold serif, underlined", boxed) &&
         d.DrawText({-7, 64}, "Off the left edge and over bands", plain) &&
         d.DrawText({104, 104}, "italic, struck", struck) &&
         d.DrawText({30, 125}, "gjpqy below the page", boxed);
}

bool CosmeticLines(PrintDocument& d) {
  platform::Pen pen;
  pen.colour = kBlue;
  bool ok = true;
  // Twelve spokes, 15 degrees apart over half a turn. The casts cut towards zero: at 60 degrees
  // 27.5 and 47.6 become 27 and 47, giving the end point (87, 107).
  for (int i = 0; i < 12 && ok; ++i) {
    const double a = i * 3.14159265 / 12;
    ok = d.DrawLine(
        {60, 60},
        {60 + static_cast<LONG>(55 * std::cos(a)), 60 + static_cast<LONG>(55 * std::sin(a))}, pen);
  }
  const POINTL zigzag[] = {{120, 5}, {190, 30}, {125, 50}, {195, 80}, {130, 115}};
  platform::Pen dashed = pen;
  dashed.style = platform::LineStyle::DashDot;
  platform::Pen dotted = pen;
  dotted.style = platform::LineStyle::Alternate;
  dotted.colour = kRed;
  // Stops at {2, 3}, one pixel before its start, so the dotted line does not return to its first
  // pixel. The last line drawn below runs upwards, against the order of the bands.
  const POINTL frame[] = {{2, 2}, {197, 2}, {197, 117}, {2, 117}, {2, 3}};
  return ok && d.DrawPolyline(zigzag, dashed) && d.DrawPolyline(frame, dotted) &&
         d.DrawLine({0, 119}, {199, 0}, pen);
}

bool GeometricLines(PrintDocument& d) {
  platform::Pen pen;
  pen.geometric = true;
  pen.colour = kGreen;
  bool ok = true;
  const platform::LineCap caps[] = {platform::LineCap::Flat, platform::LineCap::Square,
                                    platform::LineCap::Round};
  const platform::LineJoin joins[] = {platform::LineJoin::Miter, platform::LineJoin::Bevel,
                                      platform::LineJoin::Round};
  // Widths of 5, 8 and 11 pixels, each with its own cap and join. The zigzags start 60 pixels
  // apart and are 45 wide, so the thick strokes stay in separate columns.
  for (int i = 0; i < 3 && ok; ++i) {
    pen.width = 5 + 3 * i;
    pen.cap = caps[i];
    pen.join = joins[i];
    const LONG x = 15 + 60 * i;
    const POINTL zig[] = {{x, 100}, {x + 15, 20}, {x + 30, 95}, {x + 45, 30}};
    ok = d.DrawPolyline(zig, pen);
  }
  platform::Pen dashed;
  dashed.geometric = true;
  dashed.width = 4;
  dashed.cap = platform::LineCap::Flat;
  dashed.style = platform::LineStyle::Dash;
  dashed.colour = kRed;
  platform::Path curve;
  curve.MoveTo(5, 5);
  // The control points at y 150 and -40 lie off the page while the curve stays on it, so they must
  // reach the curve unclipped or its shape changes.
  curve.BezierTo(80, 150, 120, -40, 195, 110);
  return ok && d.DrawPath(curve, &dashed, Brush::None());
}

bool Polygons(PrintDocument& d) {
  std::vector<POINTL> star;
  // Steps of 144 degrees from the top join every second corner of a pentagon: (60, 5), then (92,
  // 104), and so on. The outline crosses itself around the middle, which Alternate leaves empty
  // and Winding fills.
  for (int i = 0; i < 5; ++i) {
    const double a = -3.14159265 / 2 + i * 4 * 3.14159265 / 5;
    star.push_back({60 + static_cast<LONG>(std::lround(55 * std::cos(a))),
                    60 + static_cast<LONG>(std::lround(55 * std::sin(a)))});
  }
  std::vector<POINTL> shifted = star;
  for (POINTL& p : shifted) p.x += 80;
  platform::Pen outline;
  outline.colour = kBlack;
  return d.DrawPolygon(star, &outline, Brush::Solid(kGreen), platform::FillMode::Alternate) &&
         d.DrawPolygon(shifted, nullptr, Brush::Hatched(platform::HatchStyle::Cross, kBlue),
                       platform::FillMode::Winding);
}

bool Paths(PrintDocument& d) {
  // The fractions are multiples of 1/16 pixel, so they survive the driver's fixed point exactly.
  // Both figures run clockwise on the page: where they overlap, Winding fills and Alternate leaves
  // a hole.
  platform::Path p;
  p.MoveTo(20.5, 60.25);
  p.BezierTo(20.5, 10, 100, 10, 100, 60);
  p.BezierTo(100, 110, 180.75, 110, 180.75, 60);
  p.LineTo(180.75, 115);
  p.LineTo(20.5, 115);
  p.Close();
  p.MoveTo(60, 40);
  p.LineTo(150, 40);
  p.LineTo(105, 100);
  p.Close();
  platform::Pen pen;
  pen.geometric = true;
  pen.width = 3.5;
  pen.colour = kBlue;
  pen.join = platform::LineJoin::Miter;
  return d.DrawPath(p, &pen, Brush::Solid(kLight), platform::FillMode::Winding) &&
         d.DrawPath(p, nullptr, Brush::Hatched(platform::HatchStyle::ForwardDiagonal, kRed),
                    platform::FillMode::Alternate);
}

bool Clipped(PrintDocument& d) {
  const RECTL clip[] = {{10, 10, 90, 50}, {50, 40, 180, 60}, {100, 70, 190, 110}};
  TestDib picture(
      30, 30, 8, false, [](LONG x, LONG y) { return ULONG(x * 8 + y); },
      qdtest::SpreadPalette(256));
  platform::Pen pen;
  pen.geometric = true;
  pen.width = 6;
  platform::TextStyle text;
  text.font.points = 16;
  // The first two clip rectangles overlap and the third stands apart, so a band may see none, one
  // or two of them. The last fill lies below all three and appears only if ClearClip took effect.
  return d.SetClipRectangles(clip) &&
         d.FillRectangle({0, 0, kWidth, kHeight}, Brush::Solid(kGrey)) &&
         d.DrawText({5, 55}, "Clipped text runs through", text) &&
         d.DrawLine({0, 0}, {200, 120}, pen) &&
         d.StretchBitmap({80, 20, 200, 120}, picture.dib, {0, 0, 30, 30},
                         platform::StretchMode::Halftone) &&
         d.ClearClip() && d.FillRectangle({0, 112, 40, 120}, Brush::Solid(kRed));
}

// Each kind of call; text also with the glyph positions enumerated in batches.
const Kind kKinds[] = {
    {"Fills", Fills},
    {"Hatches", Hatches},
    {"Patterns", Patterns},
    {"Regions", Regions},
    {"Bitmaps", Bitmaps},
    {"Masked", Masked},
    {"Stretched", Stretched},
    {"Halftoned", Halftoned},
    {"RowsCopied", RowsCopied},
    {"RowsHalftoned", RowsHalftoned},
    {"Text", Text},
    {"TextEnumerated", Text, {platform::GlyphDelivery::Enumerated}},
    {"CosmeticLines", CosmeticLines},
    {"GeometricLines", GeometricLines},
    {"Polygons", Polygons},
    {"Paths", Paths},
    {"Clipped", Clipped},
};

struct Device {
  const char* name;
  ULONG format;
  ULONG dither;
};

const Device kDevices[] = {{"Mono", BMF_1BPP, 0},
                           {"Dithered", BMF_1BPP, 1},
                           {"Grey", BMF_8BPP, 0},
                           {"Colour", BMF_24BPP, 0}};

struct Config {
  const char* name;
  FLONG hooks;
  recording::SurfaceKind surface;
};

const Config kConfigs[] = {
    {"hooked", recording::kAllHooks, recording::SurfaceKind::Device},
    {"engine on the device surface", 0, recording::SurfaceKind::Device},
    {"engine on the bitmap surface", 0, recording::SurfaceKind::Bitmap},
    {"hooked bitmap surface", recording::kAllHooks, recording::SurfaceKind::Bitmap},
};

const LONG kBandHeights[] = {7, 33, kHeight - 1};

// The parameters are indices into kKinds and kDevices, from which the test name is also built.
class BandReplay : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(BandReplay, GivesTheUnbandedPageInEveryBanding) {
  const Kind& kind = kKinds[std::get<0>(GetParam())];
  const Device& device = kDevices[std::get<1>(GetParam())];
  qdtest::RecordingPrinter printer;
  recording::RecordingSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.format = device.format;
  settings.dither = device.dither;
  settings.dpi = 96;
  settings.hooks = recording::kAllHooks;
  // The reference is printed once per kind and device, hooked and without a band height; the check
  // for one band confirms that this default is unbanded.
  qdtest::Recording reference = printer.Print(settings, {kind.draw}, kind.options);
  ASSERT_TRUE(reference.ok) << reference.error;
  ASSERT_EQ(reference.pages.size(), 1u);
  const qdtest::RecordedPage& expected = reference.pages[0];
  EXPECT_EQ(expected.bands, 1);
  // Two blank pages would match each other, so the comparison proves something only once the
  // reference carries ink.
  ASSERT_GT(expected.InkCount({0, 0, kWidth, kHeight}), 100) << "the page is drawn";
  for (const Config& config : kConfigs) {
    // Height 0 means no banding. It is included so that each configuration is first compared
    // without bands, which separates a hook or surface difference from a banding one.
    for (LONG band : {LONG{0}, kBandHeights[0], kBandHeights[1], kBandHeights[2]}) {
      settings.hooks = config.hooks;
      settings.surface = config.surface;
      settings.bandHeight = band;
      qdtest::Recording got = printer.Print(settings, {kind.draw}, kind.options);
      ASSERT_TRUE(got.ok) << config.name << ", bands of " << band << ": " << got.error;
      ASSERT_EQ(got.pages.size(), 1u);
      const qdtest::RecordedPage& page = got.pages[0];
      EXPECT_EQ(page.bands, band == 0 ? 1 : (kHeight + band - 1) / band);
      for (LONG y = 0; y < kHeight; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
          // ASSERT ends the test at the first differing pixel, instead of reporting up to 24000 of
          // them for one page.
          ASSERT_EQ(page.Pixel(x, y), expected.Pixel(x, y))
              << config.name << ", bands of " << band << " lines: pixel " << x << ", " << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, BandReplay,
                         testing::Combine(testing::Range<size_t>(0, std::size(kKinds)),
                                          testing::Range<size_t>(0, std::size(kDevices))),
                         [](const testing::TestParamInfo<BandReplay::ParamType>& info) {
                           // Gives names such as Fills_Mono. GoogleTest accepts letters, digits
                           // and underscores here, so new kinds and devices need names without
                           // spaces; the configuration names are used in messages alone.
                           return std::string(kKinds[std::get<0>(info.param)].name) + "_" +
                                  kDevices[std::get<1>(info.param)].name;
                         });

}  // namespace band_replay_test
}  // namespace
