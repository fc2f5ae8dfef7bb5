// End-to-end fidelity: pages drawn with the application drawing API are printed through the
// whole driver set in each print mode, the printer stream is decoded by the virtual printer,
// and the decoded pictures are compared with the reference rendering of the same pages: the
// graphics engine's own drawing of them, unbanded, into a plain 24-bit bitmap (through the
// recording test driver, which hooks nothing). The job prints without a colour table
// (ColorMode 0), so what differs is what the driver set's rendering and the printer's formats
// lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "printer_stream/stream_decoder.h"
#include "recording_printer.h"
#include "test_page/test_page.h"
#include "test_page_support.h"

namespace testpage {
namespace {

struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> rgb;  // top row first, red, green, blue

  const BYTE* At(LONG x, LONG y) const {
    return rgb.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

class Capture : public printer_stream::PageSink {
 public:
  bool WritePage(printer_stream::PageRecord& page, const printer_stream::PagePlanes& planes,
                 std::string&) override {
    Picture p;
    p.width = planes.width();
    p.height = planes.length();
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    for (LONG y = 0; y < p.height; ++y) {
      planes.ComposeLine(y,
                         p.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 3);
    }
    pages.push_back(std::move(p));
    complete.push_back(page.complete);
    return true;
  }
  std::vector<Picture> pages;
  std::vector<bool> complete;
};

// The reference: the pages drawn by the graphics engine into one 24-bit bitmap each.
std::vector<Picture> Reference(SIZEL page, LONG dpi, int pages, const PageDrawing& draw) {
  recording::RecordingSettings s;
  s.width = page.cx;
  s.height = page.cy;
  s.bandHeight = 0;
  s.format = BMF_24BPP;
  s.hooks = 0;
  s.surface = recording::SurfaceKind::Bitmap;
  s.dpi = dpi;
  std::vector<qdtest::PageDrawing> drawings;
  for (int i = 0; i < pages; ++i) {
    drawings.push_back([i, &draw](platform::PrintDocument& d) {
      std::string error;
      return draw(d, i, &error);
    });
  }
  qdtest::RecordingPrinter printer;
  qdtest::Recording r = printer.Print(s, drawings);
  EXPECT_TRUE(r.ok) << r.error;
  std::vector<Picture> out;
  for (const auto& rp : r.pages) {
    Picture p;
    p.width = rp.width;
    p.height = rp.height;
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    for (LONG y = 0; y < p.height; ++y) {
      const BYTE* row = rp.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rp.stride);
      BYTE* to = p.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 3;
      for (LONG x = 0; x < p.width; ++x) {
        to[3 * x] = row[3 * x + 2];
        to[3 * x + 1] = row[3 * x + 1];
        to[3 * x + 2] = row[3 * x];
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

struct Compared {
  double meanError = 0;        // mean over pixels (or boxes) of the mean channel difference
  double offFraction = 0;      // fraction off by more than the tolerance in some channel
  size_t blackMismatches = 0;  // pixels pure black in one picture and not in the other
  size_t referenceBlack = 0;
};

// Colour: pixel by pixel over the page.
Compared CompareColour(const Picture& ref, const Picture& got, int tolerance, LONG dx = 0,
                       LONG dy = 0) {
  Compared c;
  double sum = 0;
  size_t off = 0, n = 0;
  for (LONG y = 0; y < ref.height; ++y) {
    for (LONG x = 0; x < ref.width; ++x) {
      const LONG gx = x + dx, gy = y + dy;
      if (gx < 0 || gy < 0 || gx >= got.width || gy >= got.height) continue;
      const BYTE* a = ref.At(x, y);
      const BYTE* b = got.At(gx, gy);
      int worst = 0, total = 0;
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(int{a[k]} - int{b[k]});
        worst = std::max(worst, d);
        total += d;
      }
      sum += total / 3.0;
      off += worst > tolerance ? 1 : 0;
      const bool ra = (a[0] | a[1] | a[2]) == 0, rb = (b[0] | b[1] | b[2]) == 0;
      c.referenceBlack += ra ? 1 : 0;
      c.blackMismatches += ra != rb ? 1 : 0;
      ++n;
    }
  }
  c.meanError = sum / static_cast<double>(n);
  c.offFraction = static_cast<double>(off) / static_cast<double>(n);
  return c;
}

// Grey and black: the mean lightness of boxes of box x box pixels (screens and dithers keep
// the mean of a region, not its pixels).
Compared CompareLightness(const Picture& ref, const Picture& got, LONG box, int tolerance) {
  Compared c;
  auto lightness = [](const BYTE* p) { return (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100.0; };
  double sum = 0;
  size_t off = 0, n = 0;
  for (LONG by = 0; by + box <= ref.height; by += box) {
    for (LONG bx = 0; bx + box <= ref.width; bx += box) {
      double a = 0, b = 0;
      for (LONG y = by; y < by + box; ++y) {
        for (LONG x = bx; x < bx + box; ++x) {
          a += lightness(ref.At(x, y));
          b += lightness(got.At(x, y));
        }
      }
      const double d = std::abs(a - b) / static_cast<double>(box * box);
      sum += d;
      off += d > tolerance ? 1 : 0;
      ++n;
    }
  }
  c.meanError = sum / static_cast<double>(n);
  c.offFraction = static_cast<double>(off) / static_cast<double>(n);
  return c;
}

struct Pictures {
  std::vector<Picture> decoded;
  std::vector<Picture> reference;
};

Pictures PrintAndDecode(const ModeCase& mode, int pages, const PageDrawing& draw, SHORT paper = 0) {
  Pictures run;
  SIZEL size{};
  LONG dpi = 0;
  {
    DriverSetPrinter printer;
    DriverDevmode settings = printer.Settings(mode);
    settings.dmPrivate.ColorMode = 0;  // no colour table
    if (paper != 0) {
      settings.dmPublic.dmPaperSize = paper;
      settings.dmPrivate.PrintPaper = paper;
    }
    const Printed printed = printer.Print(settings, false, pages, draw);
    EXPECT_TRUE(printed.ok) << printed.error;
    if (!printed.ok) return run;
    size = printed.page;
    dpi = printed.dpi;
    Capture capture;
    printer_stream::DecodeOptions options;
    options.onSheet = false;
    const auto report = printer_stream::DecodeStream(printed.bytes, options, &capture);
    EXPECT_TRUE(report.complete()) << report.error.message << " at " << report.error.offset;
    run.decoded = std::move(capture.pages);
  }
  run.reference = Reference(size, dpi, pages, draw);
  EXPECT_EQ(run.decoded.size(), static_cast<size_t>(pages));
  EXPECT_EQ(run.reference.size(), static_cast<size_t>(pages));
  return run;
}

void WritePpm(const std::string& path, const Picture& p, LONG width, LONG height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6 %ld %ld 255\n", (long)width, (long)height);
  for (LONG y = 0; y < height; ++y) std::fwrite(p.At(0, y), 3, static_cast<size_t>(width), f);
  std::fclose(f);
}

// With QD_FIDELITY_DUMP=DIR the pictures and a map of their differences are written there.
void Dump(const std::string& name, const Picture& ref, const Picture& got) {
  const char* dir = std::getenv("QD_FIDELITY_DUMP");
  if (dir == nullptr) return;
  Picture diff = ref;
  for (LONG y = 0; y < ref.height; ++y) {
    for (LONG x = 0; x < ref.width; ++x) {
      BYTE* d =
          diff.rgb.data() +
          (static_cast<size_t>(y) * static_cast<size_t>(ref.width) + static_cast<size_t>(x)) * 3;
      const BYTE* a = ref.At(x, y);
      const BYTE* b = got.At(x, y);
      int worst = 0;
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int{a[k]} - int{b[k]}));
      const BYTE v = static_cast<BYTE>(255 - std::min(255, worst * 4));
      d[0] = 255;
      d[1] = v;
      d[2] = v;
    }
  }
  WritePpm(std::string(dir) + "/" + name + "-ref.ppm", ref, ref.width, ref.height);
  WritePpm(std::string(dir) + "/" + name + "-got.ppm", got, ref.width, ref.height);
  WritePpm(std::string(dir) + "/" + name + "-diff.ppm", diff, ref.width, ref.height);
}

// The page the fidelity test prints: colour bars, grey steps, a smooth hue ramp, a photograph
// stretched and copied, solid shapes and a raster operation, and black text on white, on a
// uniform colour, on a gradient and on the photograph. It leaves out what the driver set draws
// differently from the graphics engine by design: hatch brushes (the rendering engine enlarges
// them by the stretch brush rate, 200 % at 300 dpi and 400 % at 600 dpi) and
// halftoned stretches and cosmetic styled lines (each engine has its own screen and its own
// style steps). The test page itself is compared in the test below only for what it has in
// common.
LONG L(double v) { return static_cast<LONG>(std::lround(v)); }

struct FidelityPage {
  std::vector<RECTL> textAreas;  // where black text is drawn, filled in by Draw

  bool Draw(platform::PrintDocument& d) {
    using platform::Brush;
    using platform::Rgb;
    const SIZEL size = d.pageSize();
    const double W = size.cx, H = size.cy;
    const LONG dpi = d.dpiY();
    auto R = [&](double l, double t, double r, double b) {
      return RECTL{L(l * W), L(t * H), L(r * W), L(b * H)};
    };
    const Rgb bars[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255}, {0, 255, 255},
                        {255, 0, 255}, {255, 255, 0}, {0, 0, 0},   {255, 128, 0}};
    for (int i = 0; i < 8; ++i) {
      if (!d.FillRectangle(R(0.05 + i * 0.1125, 0.04, 0.05 + (i + 1) * 0.1125, 0.09),
                           Brush::Solid(bars[i])))
        return false;
    }
    for (int i = 0; i < 17; ++i) {
      const BYTE v = static_cast<BYTE>(std::min(255, 16 * i));
      if (!d.FillRectangle(R(0.05 + i * 0.9 / 17, 0.10, 0.05 + (i + 1) * 0.9 / 17, 0.13),
                           Brush::Solid({v, v, v}))) {
        return false;
      }
    }
    auto hue = [](double h) {
      const double k = h * 6;
      const int sector = static_cast<int>(k) % 6;
      const BYTE up = static_cast<BYTE>(255 * (k - std::floor(k))),
                 down = static_cast<BYTE>(255 - up);
      const Rgb c[] = {{255, up, 0},   {down, 255, 0}, {0, 255, up},
                       {0, down, 255}, {up, 0, 255},   {255, 0, down}};
      return c[sector];
    };
    std::vector<BYTE> rampBits(((360 * 3 + 3) / 4) * 4);
    for (int x = 0; x < 360; ++x) {
      const Rgb c = hue(x / 360.0);
      rampBits[3 * x] = c.blue;
      rampBits[3 * x + 1] = c.green;
      rampBits[3 * x + 2] = c.red;
    }
    platform::DeviceIndependentBitmap ramp;
    ramp.width = 360;
    ramp.height = 1;
    ramp.bits = rampBits;
    if (!d.StretchBitmap(R(0.05, 0.14, 0.95, 0.17), ramp, {0, 0, 360, 1},
                         platform::StretchMode::ColorOnColor)) {
      return false;
    }
    // The photograph: a smooth landscape-like field, 320 x 240.
    constexpr LONG kW = 320, kH = 240;
    std::vector<BYTE> photoBits(static_cast<size_t>(kW) * kH * 3);
    for (LONG y = 0; y < kH; ++y) {
      for (LONG x = 0; x < kW; ++x) {
        const double u = x / double(kW), v = y / double(kH);
        BYTE* p = photoBits.data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 3;
        const bool ground = v > 0.55 + 0.08 * std::sin(u * 7);
        p[2] = static_cast<BYTE>(ground ? 60 + 80 * v : 70 + 170 * v);    // red
        p[1] = static_cast<BYTE>(ground ? 150 - 60 * v : 110 + 120 * v);  // green
        p[0] = static_cast<BYTE>(ground ? 50 + 30 * u : 230 - 20 * u);    // blue
      }
    }
    platform::DeviceIndependentBitmap photo;
    photo.width = kW;
    photo.height = kH;
    photo.topDown = true;
    photo.bits = photoBits;
    const RECTL big = R(0.05, 0.19, 0.60, 0.50);
    if (!d.StretchBitmap(big, photo, {0, 0, kW, kH}, platform::StretchMode::ColorOnColor))
      return false;
    const RECTL copy{L(0.65 * W), L(0.19 * H), L(0.65 * W) + kW, L(0.19 * H) + kH};
    if (!d.DrawBitmap(copy, photo, {0, 0})) return false;
    // Shapes and a raster operation.
    platform::Pen thick;
    thick.geometric = true;
    thick.width = dpi / 30.0;
    if (!d.DrawLine({L(0.65 * W), L(0.45 * H)}, {L(0.95 * W), L(0.48 * H)}, thick)) {
      return false;
    }
    std::vector<POINTL> star;
    for (int i = 0; i < 5; ++i) {
      const double a = -M_PI / 2 + i * 4 * M_PI / 5;
      star.push_back({L(0.2 * W + 0.12 * W * std::cos(a)), L(0.62 * H + 0.12 * W * std::sin(a))});
    }
    if (!d.DrawPolygon(star, nullptr, Brush::Solid({0, 120, 200}), platform::FillMode::Winding))
      return false;
    if (!d.FillRectangle(R(0.40, 0.53, 0.60, 0.70), Brush::Solid({255, 200, 0})) ||
        !d.PatternBlit(R(0.45, 0.58, 0.55, 0.65), Brush::Solid({0, 0, 255}), 0x5A)) {
      return false;
    }
    // Black text on white, on a uniform colour, on the hue ramp, on the photograph; blue text.
    platform::TextStyle text;
    text.font.points = 11;
    text.font.bold = true;
    const std::string line = "Black text: sharp edges 0123456789";
    if (!d.FillRectangle(R(0.05, 0.80, 0.50, 0.86), Brush::Solid({0, 220, 220})) ||
        !d.StretchBitmap(R(0.52, 0.80, 0.97, 0.86), ramp, {0, 0, 360, 1},
                         platform::StretchMode::ColorOnColor)) {
      return false;
    }
    textAreas = {R(0.05, 0.73, 0.50, 0.79), R(0.05, 0.80, 0.50, 0.86), R(0.52, 0.80, 0.97, 0.86),
                 R(0.07, 0.40, 0.58, 0.48)};
    const POINTL origins[] = {{L(0.06 * W), L(0.77 * H)},
                              {L(0.06 * W), L(0.84 * H)},
                              {L(0.53 * W), L(0.84 * H)},
                              {L(0.08 * W), L(0.46 * H)}};
    for (const POINTL& at : origins) {
      if (!d.DrawText(at, line, text)) return false;
    }
    platform::TextStyle blue = text;
    blue.colour = {0, 0, 200};
    return d.DrawText({L(0.52 * W), L(0.77 * H)}, "Blue text on white", blue);
  }
};

// Bounds, from what the printer's formats lose (the block coding) and what the two renderings may
// do differently.
//
// Colour modes: each 4 x 4 block (8 x 8 at 600 dpi) is sent as two (modes 0, 1) or four
// (2 to 5) representative colours, the means of the groups its pixels are split into. A block
// that holds at most two (four) distinct colours comes back exactly, and most of this page is
// such blocks: uniform areas, and edges between two colours. On a smooth gradient a pixel is
// off by at most half the spread of its group within the block: on the ramps and the
// photograph (enlarged about 5 times) neighbouring pixels differ by a level or two, so a pixel
// is off by a few levels at most. A pixel is off by more than the tolerance (48 of 255 in some
// channel) only in a block where more colours meet than it can keep: along edges between three
// or more colours (the colour bars against the grey steps, a shape over a picture). Besides,
// the rendering engine's stretch walk may round a destination column or row differently from
// the graphics engine's, one pixel along the edges of a stretched cell. Measured on this page:
// a mean error of 0.04 to 0.06 levels and 0.01 to 0.02 % of pixels off; the bounds leave
// about ten times that: mean error below 0.5 and fewer than 0.2 % of pixels off.
//
// Grey and black modes: the page is screened (grey modes, an 8 x 8 threshold matrix)
// or dithered (mode 8, the graphics driver's 8 x 8 dither patterns) after the job's gamma table, so
// pixels are black or white and only the mean lightness of a region is kept: boxes of 16 x 16
// pixels (four screen cells) are compared. A screen cell keeps its mean to 4 levels (64
// thresholds); the gamma table darkens the mid-tones by up to about 30 levels, and the boxes
// along an edge mix both sides differently. Measured: mean box errors of 11 to 13 levels, 1 to
// 1.5 % of boxes off by more than 64; the bounds: below 20 levels and 5 % of boxes.
//
// Black text: in the modes with a black-text plane (1, 3, 5) black text goes to a 1-bit plane
// that is sent as it is and printed over the colour, so within the text areas the pure black
// pixels of the decoded page are exactly those of the reference, over white, over a uniform
// colour, over a gradient and over the photograph. Without that plane (0, 2, 4) text shares its
// blocks with the colours under it; a block of black and colour pixels keeps its black pixels
// black when the colours are lighter than half their channel's maximum (the black + colour
// rule of the block classification), as they are on this page, but that is not promised in general,
// so those modes only bound the moved edges loosely.
constexpr int kColourTolerance = 48;
constexpr double kColourMeanBound = 0.5;
constexpr double kColourOffBound = 0.002;
constexpr LONG kBox = 16;
constexpr int kLightnessTolerance = 64;
constexpr double kLightnessMeanBound = 20.0;
constexpr double kLightnessOffBound = 0.05;

class Fidelity : public testing::TestWithParam<ModeCase> {};

TEST_P(Fidelity, TheDecodedPageMatchesTheReferenceWithinTheBlockCodingLosses) {
  const ModeCase& mode = GetParam();
  FidelityPage page;
  const PageDrawing draw = [&page](platform::PrintDocument& d, int, std::string* error) {
    if (page.Draw(d)) return true;
    *error = d.lastError();
    return false;
  };
  const Pictures run = PrintAndDecode(mode, 1, draw);
  ASSERT_EQ(run.decoded.size(), 1u);
  ASSERT_EQ(run.reference.size(), 1u);
  const Picture& ref = run.reference[0];
  const Picture& got = run.decoded[0];
  Dump("fidelity-mode" + std::to_string(mode.mode), ref, got);
  // The printer's image is the page rounded up to its block grid.
  ASSERT_GE(got.width, ref.width);
  ASSERT_GE(got.height, ref.height);
  ASSERT_LT(got.width - ref.width, 32);
  ASSERT_LT(got.height - ref.height, 8);
  if (IsGreyMode(mode.mode) || IsMonoMode(mode.mode)) {
    const Compared c = CompareLightness(ref, got, kBox, kLightnessTolerance);
    RecordProperty("mean_box_error", std::to_string(c.meanError));
    EXPECT_LT(c.meanError, kLightnessMeanBound);
    EXPECT_LT(c.offFraction, kLightnessOffBound);
    std::printf("mode %d: box mean %.3f off %.4f\n", mode.mode, c.meanError, c.offFraction);
    return;
  }
  const Compared c = CompareColour(ref, got, kColourTolerance);
  RecordProperty("mean_error", std::to_string(c.meanError));
  EXPECT_LT(c.meanError, kColourMeanBound);
  EXPECT_LT(c.offFraction, kColourOffBound);
  // Text edges.
  size_t textBlack = 0, mismatches = 0;
  for (const RECTL& area : page.textAreas) {
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        const BYTE* a = ref.At(x, y);
        const BYTE* b = got.At(x, y);
        const bool ra = (a[0] | a[1] | a[2]) == 0, rb = (b[0] | b[1] | b[2]) == 0;
        textBlack += ra ? 1 : 0;
        mismatches += ra != rb ? 1 : 0;
      }
    }
  }
  ASSERT_GT(textBlack, 2000u) << "the text is on the page";
  if (HasBlackTextPlane(mode.mode)) {
    EXPECT_EQ(mismatches, 0u) << "black text through its own plane keeps its edges exactly";
  } else {
    EXPECT_LT(mismatches, textBlack / 4) << "the block coding moves some edges, not the text";
  }
  std::printf("mode %d: mean %.3f off %.4f text mismatches %zu of %zu\n", mode.mode, c.meanError,
              c.offFraction, mismatches, textBlack);
}

// The test page itself (both pages). Its hatches (enlarged by the stretch brush rate), its
// halftoned and shrunk pictures, styled cosmetic lines and raster-operation swatches drawn over
// them differ from the graphics engine's rendering by design, so only the mean error over each
// whole page is bounded: measured 2.9 to 4.5 levels in the colour modes (5 to 15 in the grey
// and black ones); the bounds are 8 and 20.
TEST_P(Fidelity, TheTestPageDecodesCloseToItsReference) {
  const ModeCase& mode = GetParam();
  const Pictures run = PrintAndDecode(mode, test_page::kPageCount, test_page::DrawTestPage);
  ASSERT_EQ(run.decoded.size(), run.reference.size());
  for (size_t p = 0; p < run.decoded.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const Picture& ref = run.reference[p];
    const Picture& got = run.decoded[p];
    Dump("testpage-mode" + std::to_string(mode.mode) + "-page" + std::to_string(p + 1), ref, got);
    if (IsGreyMode(mode.mode) || IsMonoMode(mode.mode)) {
      const Compared c = CompareLightness(ref, got, kBox, kLightnessTolerance);
      EXPECT_LT(c.meanError, kLightnessMeanBound);
      std::printf("mode %d page %zu: box mean %.3f off %.4f\n", mode.mode, p + 1, c.meanError,
                  c.offFraction);
    } else {
      const Compared c = CompareColour(ref, got, kColourTolerance);
      EXPECT_LT(c.meanError, 8.0);
      std::printf("mode %d page %zu: mean %.3f off %.4f\n", mode.mode, p + 1, c.meanError,
                  c.offFraction);
    }
  }
}

// A blank page with the stamp on carries the stamp, banded or not, in each of its positions:
// the ink lies in the third of the page (top, middle, bottom) that the position names, and
// moves right from the left to the right positions.
TEST_P(Fidelity, ABlankPageCarriesTheStampInEveryPosition) {
  const ModeCase& mode = GetParam();
  struct Position {
    BYTE code;
    int row;  // 0 top, 1 middle, 2 bottom third
  };
  const Position positions[] = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {6, 2}, {7, 2}};
  double centreX[8] = {};
  for (const Position& position : positions) {
    SCOPED_TRACE("stamp position " + std::to_string(position.code));
    DriverSetPrinter printer;
    DriverDevmode settings = printer.Settings(mode);
    settings.dmPrivate.Stamp = 1;
    settings.dmPrivate.WhitePaper = 0;
    settings.dmPrivate.StampData.Position = position.code;
    const Printed printed = printer.Print(
        settings, false, 1, [](platform::PrintDocument&, int, std::string*) { return true; });
    ASSERT_TRUE(printed.ok) << printed.error;
    Capture capture;
    printer_stream::DecodeOptions options;
    options.onSheet = false;
    const auto report = printer_stream::DecodeStream(printed.bytes, options, &capture);
    ASSERT_TRUE(report.complete()) << report.error.message << " at " << report.error.offset;
    ASSERT_EQ(capture.pages.size(), 1u);
    const Picture& page = capture.pages[0];
    double inked = 0, sumX = 0, sumY = 0;
    for (LONG y = 0; y < page.height; ++y) {
      for (LONG x = 0; x < page.width; ++x) {
        const BYTE* p = page.At(x, y);
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
        inked += 1;
        sumX += x;
        sumY += y;
      }
    }
    ASSERT_GT(inked, 10000) << "the stamp is printed";
    EXPECT_EQ(static_cast<int>(3 * (sumY / inked) / page.height), position.row);
    centreX[position.code] = sumX / inked;
  }
  EXPECT_LT(centreX[2], centreX[3]);
  EXPECT_LT(centreX[3], centreX[4]);
  EXPECT_LT(centreX[5], centreX[6]);
  EXPECT_LT(centreX[6], centreX[7]);
}

INSTANTIATE_TEST_SUITE_P(AllPrintModes, Fidelity, testing::ValuesIn(AllModes()), ModeName);

}  // namespace
}  // namespace testpage
