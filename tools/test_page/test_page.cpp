/*
 * Draws a two-page test sheet through the platform drawing API and reports the first call that is
 * refused. Bitmaps are computed in memory from small pixel functions, so no image files are
 * needed. Drawing holds the page's size, scale and offsets, turns design coordinates into page
 * pixels, and runs one group of samples after another; a false result from any group ends the
 * page. PrintTestPage wraps this in StartPage and EndPage, while DrawTestPage expects a page that
 * is already open. Later calls paint over earlier ones, so backdrops come before what is shown on
 * them.
 */
#include "test_page/test_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace test_page {
namespace {

using platform::Brush;
using platform::DeviceIndependentBitmap;
using platform::HatchStyle;
using platform::Pen;
using platform::PrintDocument;
using platform::Rgb;
using platform::StretchMode;
using platform::TextStyle;

// The design: an A4 printable area at 300 dpi, in its pixels.
constexpr double kDesignWidth = 2368;
constexpr double kDesignHeight = 3404;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Rounds before limiting, so 127.5 becomes 128, -3 becomes 0 and 300 becomes 255. Without the
// limit the cast to BYTE would wrap.
BYTE Clamp(double v) { return static_cast<BYTE>(std::clamp(std::lround(v), 0L, 255L)); }

// A bitmap with its own bytes, top row first, built pixel by pixel: the function gives a
// palette index (1, 4, 8 bpp) or 0xRRGGBB (24 bpp).
struct Dib {
  Dib(LONG width, LONG height, ULONG bpp, const std::function<ULONG(LONG, LONG)>& pixel,
      std::vector<Rgb> palette = {}) {
    // Rows are padded to a multiple of 4 bytes. Three pixels at 24 bpp take 72 bits, so (72 + 31)
    // / 32 * 4 gives 12 bytes for 9 bytes of colour.
    const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    // The zero fill matters for 1 and 4 bpp, where several pixels share a byte and are merged into
    // it with OR.
    bytes.assign(stride * static_cast<size_t>(height), 0);
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = bytes.data() + stride * static_cast<size_t>(y);
      for (LONG x = 0; x < width; ++x) {
        const ULONG v = pixel(x, y);
        switch (bpp) {
          case 1:
            // The leftmost pixel sits in the highest bit: x = 10 sets 0x20 in byte 1. At 4 bpp,
            // likewise, even columns take the high half of the byte.
            if (v & 1) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            break;
          case 4: row[x / 2] |= static_cast<BYTE>((v & 0x0F) << (x % 2 == 0 ? 4 : 0)); break;
          case 8: row[x] = static_cast<BYTE>(v); break;
          default:
            row[3 * x] = static_cast<BYTE>(v);  // blue, green, red
            row[3 * x + 1] = static_cast<BYTE>(v >> 8);
            row[3 * x + 2] = static_cast<BYTE>(v >> 16);
            break;
        }
      }
    }
    dib.width = width;
    dib.height = height;
    dib.bitsPerPixel = bpp;
    dib.topDown = true;
    dib.palette = std::move(palette);
    dib.bits = bytes;
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  std::vector<BYTE> bytes;
  DeviceIndependentBitmap dib;
};

// Builds the 0xRRGGBB form that Dib expects at 24 bpp. Channels are limited first, so one that
// overshoots cannot spill into its neighbour: (255, 200, 0) gives 0xFFC800.
ULONG Pack(double r, double g, double b) {
  return ULONG{Clamp(r)} << 16 | ULONG{Clamp(g)} << 8 | Clamp(b);
}

// The colour circle has six sectors. Within a sector one channel is full, one is zero and the
// third rises or falls with f. For h = 0.25, k is 1.5, so sector 1 with f = 0.5 gives {128, 255,
// 0}.
Rgb Hue(double h) {  // h in [0, 1): the fully saturated colour of that hue
  const double k = h * 6;
  const int sector = static_cast<int>(k) % 6;
  const double f = k - std::floor(k);
  const BYTE up = Clamp(255 * f), down = Clamp(255 * (1 - f));
  switch (sector) {
    case 0: return {255, up, 0};
    case 1: return {down, 255, 0};
    case 2: return {0, 255, up};
    case 3: return {0, down, 255};
    case 4: return {up, 0, 255};
    default: return {255, 0, down};
  }
}

// A photograph-like landscape: a sky graded to the horizon, a sun with a soft halo, two ranges
// of hills, a lake that mirrors the sky, and some fine texture.
ULONG Photo(LONG x, LONG y, LONG width, LONG height) {
  // Samples the centre of the pixel as a fraction of the picture, with v growing downwards. The
  // landscape therefore keeps its layout at any bitmap size; the hill texture further down uses
  // raw x and y and stays tied to pixels.
  const double u = (x + 0.5) / width, v = (y + 0.5) / height;
  const double horizon = 0.55;
  double r, g, b;
  if (v < horizon) {
    const double t = v / horizon;
    r = 40 + 200 * t;
    g = 90 + 140 * t;
    b = 200 + 40 * t;
  } else {
    const double t = (v - horizon) / (1 - horizon);  // the lake, darker further down
    r = 150 - 110 * t;
    g = 190 - 120 * t;
    b = 230 - 110 * t;
    r += 8 * std::sin(u * 120 + v * 40);  // ripples
    b += 8 * std::sin(u * 90 - v * 60);
  }
  // The vertical distance is converted to units of the width, which keeps the sun round. In a 320
  // x 240 picture a v distance of 0.08 counts as 0.06, the radius of the disc.
  const double sx = u - 0.72, sy = (v - 0.25) * height / width;
  const double sun = std::sqrt(sx * sx + sy * sy);
  if (sun < 0.06) {
    r = 255, g = 240, b = 170;
  } else if (sun < 0.2 && v < horizon) {
    // The weight falls from 1 at the disc's edge (0.06) to 0 at 0.2, and squaring it softens the
    // outer part of the halo. The halo is limited to the sky, so the lake keeps its own colours.
    const double w = (0.2 - sun) / 0.14;
    r += (255 - r) * w * w;
    g += (220 - g) * w * w;
    b += (150 - b) * w * w * 0.5;
  }
  // These are the upper edges of the two ranges at this column; a smaller value lies higher in the
  // picture.
  const double far = horizon - 0.12 - 0.06 * std::sin(u * 9) - 0.03 * std::sin(u * 23 + 1);
  const double near = horizon + 0.02 - 0.1 * std::sin(u * 4 + 2) * std::sin(u * 4 + 2);
  // The near range is tested first so that it hides the far one where they overlap. It reaches
  // 0.12 below the horizon and so covers the top of the lake, and both ranges replace whatever
  // colour the sky, sun or lake gave.
  if (v > near && v < horizon + 0.12) {
    const double t = (v - near) * 8;
    r = 40 + 30 * t + 10 * std::sin(x * 1.7) * std::sin(y * 2.3);
    g = 110 - 30 * t + 12 * std::sin(x * 0.9 + y);
    b = 40;
  } else if (v > far && v < horizon) {
    r = 90, g = 110, b = 150;
  }
  return Pack(r, g, b);
}

// Draws one page. The methods return false after storing a reason, and callers chain them with ||
// and &&, so nothing more is drawn once a call has failed. Coordinates passed to the double
// overloads are design pixels, while RECTL and POINTL values are already page pixels.
class Drawing {
 public:
  Drawing(PrintDocument& document, std::string* error) : d_(document), error_(error) {
    const SIZEL page = document.pageSize();
    width_ = page.cx;
    height_ = page.cy;
    dpi_ = document.dpiY();
    // The smaller ratio is used so that the design fits in both directions, and the space left
    // over is split evenly. A page of 4736 x 6808 gives scale 2 and no offsets; one of 4736 x 7008
    // keeps scale 2 and gets oy_ = 100.
    scale_ = std::min(width_ / kDesignWidth, height_ / kDesignHeight);
    ox_ = (width_ - kDesignWidth * scale_) / 2;
    oy_ = (height_ - kDesignHeight * scale_) / 2;
  }

  bool Page(int index) {
    // Rejects pages with no room for the border and its marks, and a resolution that could not
    // serve as the divisor in Points. This has to come before any drawing.
    if (width_ < 16 || height_ < 16 || dpi_ <= 0) return Fail("the page is too small to draw on");
    if (!Border()) return false;
    return index == 0 ? PageOne() : PageTwo();
  }

 private:
  // ---- Coordinates: design pixels to page pixels ----
  LONG X(double x) const { return std::lround(ox_ + x * scale_); }
  LONG Y(double y) const { return std::lround(oy_ + y * scale_); }
  POINTL P(double x, double y) const { return {X(x), Y(y)}; }
  // Each edge is rounded on its own, so rectangles that share a design edge share the page pixel
  // as well, with no gap or overlap. At scale 1 without offsets, the first grey step ends at
  // 209.88 and the second begins there, both at pixel 210. The edges keep the order given, which
  // lets a caller pass left greater than right to mirror a picture.
  RECTL R(double left, double top, double right, double bottom) const {
    return {X(left), Y(top), X(right), Y(bottom)};
  }
  // Never less than one page pixel, so thin strokes and small bitmaps do not vanish on a small
  // page.
  double Px(double w) const { return std::max(1.0, w * scale_); }
  // A font size in points that takes as many design pixels as `points` do at 300 dpi.
  double Points(double points) const { return std::max(1.0, points * scale_ * 300 / dpi_); }

  // The result is false in every case, so a caller can store the reason and leave with a single
  // return statement. A null error pointer just drops the text.
  bool Fail(const std::string& what) {
    if (error_) *error_ = what;
    return false;
  }
  // The drawing call has already run when its result arrives here as an argument. lastError is
  // read at once, before another call on the document could change it.
  bool Ok(bool done, const char* what) {
    if (done) return true;
    return Fail(std::string(what) + ": " + d_.lastError());
  }

  bool Fill(const RECTL& r, const Brush& brush, const char* what) {
    return Ok(d_.FillRectangle(r, brush), what);
  }
  bool Fill(double l, double t, double r, double b, Rgb colour, const char* what) {
    return Fill(R(l, t, r, b), Brush::Solid(colour), what);
  }

  bool Text(double x, double y, const std::string& text, double points, Rgb colour = kBlack,
            const char* face = "DejaVu Sans", bool bold = false, bool italic = false) {
    TextStyle style;
    style.font.face = face;
    style.font.points = Points(points);
    style.font.bold = bold;
    style.font.italic = italic;
    style.colour = colour;
    return Ok(d_.DrawText(P(x, y), text, style), "text");
  }
  // The style is taken by value because its size is rescaled here, so the caller's style keeps its
  // design points. Only the size is converted: a box in the style must already be in page pixels.
  bool Text(double x, double y, const std::string& text, TextStyle style) {
    style.font.points = Points(style.font.points);
    return Ok(d_.DrawText(P(x, y), text, style), "text");
  }

  // Takes the width in design pixels and converts it here, so callers must not scale it
  // themselves.
  Pen Thick(double width, Rgb colour = kBlack, platform::LineCap cap = platform::LineCap::Round,
            platform::LineJoin join = platform::LineJoin::Round) const {
    Pen pen;
    pen.geometric = true;
    pen.width = Px(width);
    pen.colour = colour;
    pen.cap = cap;
    pen.join = join;
    return pen;
  }

  bool Outline(const RECTL& r, const Pen& pen, const char* what) {
    const POINTL corners[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    return Ok(d_.DrawPolygon(corners, &pen, Brush::None()), what);
  }

  // A thick frame just inside the page's edges, with corner marks.
  bool Border() {
    // The stroke is centred on its path, so the path is moved inwards by half the width plus one.
    // At scale 1 the width is 6 and the path runs at 4, which puts the ink between 1 and 7, inside
    // the page.
    const double w = Px(6);
    const LONG half = std::lround(w / 2) + 1;
    Pen pen;
    pen.geometric = true;
    pen.width = w;
    pen.join = platform::LineJoin::Miter;
    pen.colour = {0, 0, 128};
    if (!Outline({half, half, width_ - 1 - half, height_ - 1 - half}, pen, "page border"))
      return false;
    const LONG mark = std::max<LONG>(4, std::lround(Px(40)));
    // Starts the marks clear of the frame: at scale 1 they sit at 10, while the frame's inner edge
    // is at 7. The far sides count back from width_ - 1 and height_ - 1, the last pixels of the
    // page.
    const LONG in = std::lround(w) + 4;
    Pen thin;
    thin.colour = kRed;
    const POINTL corners[][3] = {
        {{in, in + mark}, {in, in}, {in + mark, in}},
        {{width_ - 1 - in - mark, in}, {width_ - 1 - in, in}, {width_ - 1 - in, in + mark}},
        {{in, height_ - 1 - in - mark}, {in, height_ - 1 - in}, {in + mark, height_ - 1 - in}},
        {{width_ - 1 - in - mark, height_ - 1 - in},
         {width_ - 1 - in, height_ - 1 - in},
         {width_ - 1 - in, height_ - 1 - in - mark}},
    };
    for (const auto& c : corners) {
      if (!Ok(d_.DrawPolyline(c, thin), "corner mark")) return false;
    }
    return true;
  }

  bool Header(int page, const char* about) {
    char line[200];
    // snprintf cuts a long description to fit the buffer. The casts match %ld whatever integer
    // type LONG is, and the index is shown counted from 1.
    std::snprintf(line, sizeof line, "page %d of %d  -  %ld x %ld pixels at %ld dpi  -  %s",
                  page + 1, kPageCount, static_cast<long>(width_), static_cast<long>(height_),
                  static_cast<long>(dpi_), about);
    return Text(80, 120, "QD5293 test page", 26, kBlack, "DejaVu Sans", true) &&
           Text(80, 168, line, 9, {64, 64, 64});
  }

  // ---- Page 1: colour, greys, pictures, text over colour ----
  bool PageOne() {
    if (!Header(0, "colour bars, grey ramp, pictures, stretches, masks, black text")) return false;
    // The groups run from left to right and stop at the first failure, so the message belongs to
    // the group that failed. The closing line is drawn only when all six have succeeded.
    if (!ColourBars() || !GreyRamps() || !Pictures() || !Stretches() || !Masks() ||
        !TextOverColour()) {
      return false;
    }
    return Text(
        80, 3340,
        "If the bars, ramps and pictures look smooth and the text is sharp, the driver set works.",
        7, {80, 80, 80});
  }

  bool ColourBars() {
    struct Bar {
      Rgb colour;
      const char* name;
    } bars[] = {{kRed, "red"},     {kGreen, "green"},        {kBlue, "blue"},
                {kCyan, "cyan"},   {kMagenta, "magenta"},    {kYellow, "yellow"},
                {kBlack, "black"}, {{255, 128, 0}, "orange"}};
    // The design's content runs from 80 to 2288, which is 2208 wide. Eight bars of 276 fill it
    // without gaps: the second goes from 356 to 632.
    const double w = 2208.0 / 8;
    for (int i = 0; i < 8; ++i) {
      const double left = 80 + i * w;
      if (!Fill(left, 200, left + w, 370, bars[i].colour, "colour bar") ||
          !Text(left + 10, 400, bars[i].name, 8)) {
        return false;
      }
    }
    return true;
  }

  bool GreyRamps() {
    const double w = 2208.0 / 17;
    for (int i = 0; i < 17; ++i) {
      // Seventeen steps of 16 end at 256, which would wrap to 0 and turn the last step black. The
      // limit makes it 255, so the ramp ends in white.
      const BYTE v = static_cast<BYTE>(std::min(255, 16 * i));
      if (!Fill(80 + i * w, 420, 80 + (i + 1) * w, 510, {v, v, v}, "grey step")) return false;
    }
    Pen frame;
    frame.colour = {128, 128, 128};
    if (!Outline(R(80, 420, 2288, 510), frame, "grey ramp frame")) return false;
    std::vector<Rgb> greys(256);
    for (int i = 0; i < 256; ++i) greys[i] = {BYTE(i), BYTE(i), BYTE(i)};
    // The palette maps index i to grey i, so the column number serves directly as the pixel. A
    // single row is enough because the stretch repeats it down the strip; the hue ramp does the
    // same with one column per degree.
    Dib ramp(
        256, 1, 8, [](LONG x, LONG) { return ULONG(x); }, greys);
    Dib hues(360, 1, 24, [](LONG x, LONG) {
      const Rgb c = Hue(x / 360.0);
      return ULONG{c.red} << 16 | ULONG{c.green} << 8 | c.blue;
    });
    return Ok(d_.StretchBitmap(R(80, 520, 2288, 580), ramp.dib, {0, 0, 256, 1},
                               StretchMode::ColorOnColor),
              "grey ramp") &&
           Ok(d_.StretchBitmap(R(80, 590, 2288, 650), hues.dib, {0, 0, 360, 1},
                               StretchMode::ColorOnColor),
              "hue ramp");
  }

  bool Pictures() {
    constexpr LONG kW = 320, kH = 240;
    Dib photo(kW, kH, 24, [](LONG x, LONG y) { return Photo(x, y, kW, kH); });
    // Enlarged and halftoned; the same copied pixel for pixel; mirrored; shrunk.
    if (!Ok(d_.StretchBitmap(R(80, 690, 1120, 1470), photo.dib, {0, 0, kW, kH},
                             StretchMode::Halftone),
            "halftoned photo") ||
        !Text(80, 1500, "photo enlarged (halftone)", 7)) {
      return false;
    }
    // The copy is made at the page's resolution, so it takes the same room at 300 and 600 dpi.
    const LONG cw = std::lround(Px(kW)), ch = std::lround(Px(kH));
    // The scene is computed anew at the copy's size instead of enlarging the small photo. At scale
    // 2 this makes a 640 x 480 bitmap, with detail for each page pixel.
    Dib sharp(cw, ch, 24, [cw, ch](LONG x, LONG y) { return Photo(x, y, cw, ch); });
    const POINTL at = P(1200, 690);
    // The far corner is the rounded origin plus the bitmap's own size. Rounding both corners
    // through R could differ by one pixel from the bitmap, and this copy must match it exactly.
    const RECTL copy{at.x, at.y, at.x + cw, at.y + ch};
    if (!Ok(d_.DrawBitmap(copy, sharp.dib, {0, 0}), "copied photo")) return false;
    // The destination's left edge (2288) is greater than its right edge (1760), which asks for the
    // picture mirrored from left to right.
    if (!Ok(d_.StretchBitmap(R(2288, 690, 1760, 1086), photo.dib, {0, 0, kW, kH},
                             StretchMode::ColorOnColor),
            "mirrored photo")) {
      return false;
    }
    // Shrunk to half its pixels whatever the resolution.
    const POINTL small = P(1200, 1120);
    if (!Ok(d_.StretchBitmap({small.x, small.y, small.x + cw / 2, small.y + ch / 2}, sharp.dib,
                             {0, 0, cw, ch}, StretchMode::ColorOnColor),
            "shrunk photo")) {
      return false;
    }
    // Upside down (source rectangle reversed), enlarged.
    return Ok(d_.StretchBitmap(R(1760, 1120, 2288, 1470), photo.dib, {0, kH, kW, 0},
                               StretchMode::ColorOnColor),
              "flipped photo") &&
           Text(1200, 1500, "copied 1:1, mirrored, shrunk, flipped", 7);
  }

  bool Stretches() {
    // An 8 x 8 checker of 16 palette colours, enlarged.
    std::vector<Rgb> palette(16);
    for (int i = 0; i < 16; ++i) palette[i] = Hue(i / 16.0);
    palette[0] = kBlack;
    palette[15] = kWhite;
    // Each row starts two colours further on than the one above it, and the remainder keeps the
    // index inside the palette: x = 7, y = 7 gives 21 % 16 = 5.
    Dib checker(
        8, 8, 4, [](LONG x, LONG y) { return ULONG((x + 2 * y) % 16); }, palette);
    if (!Ok(d_.StretchBitmap(R(80, 1540, 500, 1960), checker.dib, {0, 0, 8, 8},
                             StretchMode::ColorOnColor),
            "enlarged checker")) {
      return false;
    }
    // A 1-bit target of rings, enlarged in colour.
    const std::vector<Rgb> duo = {{0, 0, 160}, {255, 255, 200}};
    Dib rings(
        64, 64, 1,
        [](LONG x, LONG y) {
          // The centre at 31.5 lies between the middle pixels of a 64-pixel side, so the rings are
          // symmetrical. Each ring is 4 pixels wide: a distance of 10 falls in ring 2 and gets
          // colour 0, a distance of 13 falls in ring 3 and gets colour 1.
          const double r = std::hypot(x - 31.5, y - 31.5);
          return ULONG(static_cast<int>(r / 4) % 2);
        },
        duo);
    if (!Ok(d_.StretchBitmap(R(560, 1540, 980, 1960), rings.dib, {0, 0, 64, 64},
                             StretchMode::ColorOnColor),
            "enlarged rings")) {
      return false;
    }
    // Fine black lines on white, shrunk to a quarter in each mode (the modes differ only when
    // shrinking): the black-on-white mode keeps the lines, white-on-black keeps the gaps.
    const std::vector<Rgb> bw = {kBlack, kWhite};
    Dib lines(
        512, 512, 1, [](LONG x, LONG y) { return ULONG((x % 6 != 0 && (x + y) % 9 != 0) ? 1 : 0); },
        bw);
    // One side length is shared by the four samples so that they can be compared directly. At
    // scale 1 a page pixel stands for 4 x 4 source pixels, at scale 2 for 2 x 2.
    const LONG side = std::lround(Px(128));
    const StretchMode modes[] = {StretchMode::BlackOnWhite, StretchMode::WhiteOnBlack,
                                 StretchMode::ColorOnColor, StretchMode::Halftone};
    const char* names[] = {"black on white", "white on black", "colour on colour", "halftone"};
    for (int i = 0; i < 4; ++i) {
      const POINTL at = P(1060 + i * 310, 1560);
      if (!Ok(d_.StretchBitmap({at.x, at.y, at.x + side, at.y + side}, lines.dib, {0, 0, 512, 512},
                               modes[i]),
              "shrunk lines") ||
          !Text(1060 + i * 310, 1720, names[i], 7)) {
        return false;
      }
    }
    return Text(80, 1990, "bitmaps enlarged (4-bit, 1-bit) and shrunk in the four stretch modes",
                7);
  }

  bool Masks() {
    // The masked copies at the page's resolution, the stretched one from a small bitmap.
    const LONG kW = std::lround(Px(320)), kH = std::lround(Px(240));
    constexpr LONG kSmallW = 320, kSmallH = 240;
    Dib photo(kW, kH, 24, [kW, kH](LONG x, LONG y) { return Photo(x, y, kW, kH); });
    Dib small(kSmallW, kSmallH, 24, [](LONG x, LONG y) { return Photo(x, y, kSmallW, kSmallH); });
    const std::vector<Rgb> bw = {kBlack, kWhite};
    Dib oval(
        kW, kH, 1,
        [kW, kH](LONG x, LONG y) {
          // Coordinates are measured from the centre in half-widths and half-heights, so the test
          // for a unit circle gives an oval that touches all four sides. Inside it the mask is 1.
          const double u = (x - kW / 2.0) / (kW / 2.0), v = (y - kH / 2.0) / (kH / 2.0);
          return ULONG(u * u + v * v <= 1 ? 1 : 0);
        },
        bw);
    // Returns a pixel function for a mask of the given size, holding w and h by value so that it
    // stays usable after this call. Offsets are first converted to a 320 x 240 frame, which gives
    // the full-size and small masks the same outline.
    auto starShape = [](LONG w, LONG h) {
      return [w, h](LONG x, LONG y) {
        const double dx = (x - w / 2.0) * 320 / w, dy = (y - h / 2.0) * 240 / h;
        const double a = std::atan2(dy, dx), r = std::hypot(dx, dy);
        // The radius swings five times per turn between 25 and 115, which makes five points. The
        // largest value stays under 120, half the frame's height, so no point is cut off.
        const double edge = 70 + 45 * std::cos(5 * a);
        return ULONG(r <= edge ? 1 : 0);
      };
    };
    Dib star(kW, kH, 1, starShape(kW, kH), bw);
    Dib smallStar(kSmallW, kSmallH, 1, starShape(kSmallW, kSmallH), bw);
    // A hatched backdrop so that what the masks leave shows.
    if (!Fill(R(80, 2040, 2288, 2460), Brush::Hatched(HatchStyle::Cross, {120, 160, 255}),
              "mask backdrop")) {
      return false;
    }
    const POINTL at = P(120, 2080);
    // Where the mask is 1 the photo (SRCCOPY), elsewhere the page stays (0xAA).
    if (!Ok(d_.DrawMaskedBitmap({at.x, at.y, at.x + kW, at.y + kH}, photo.dib, {0, 0}, oval.dib,
                                {0, 0}, 0xAACC),
            "masked photo")) {
      return false;
    }
    // The same with a brush where the mask is 0 (PATCOPY).
    const POINTL at2 = P(800, 2080);
    // The low byte of the code (0xCC) acts where the mask is 1 and the high byte (0xF0) where it
    // is 0. A brush is passed here because 0xF0 paints with it; the oval's 0xAA leaves the page
    // alone and needs none.
    if (!Ok(d_.DrawMaskedBitmap({at2.x, at2.y, at2.x + kW, at2.y + kH}, photo.dib, {0, 0}, star.dib,
                                {0, 0}, 0xF0CC, Brush::Solid({255, 220, 120})),
            "masked photo with a brush")) {
      return false;
    }
    // A stretched bitmap with a mask.
    return Ok(d_.StretchBitmap(R(1500, 2060, 2260, 2440), small.dib, {0, 0, kSmallW, kSmallH},
                               StretchMode::ColorOnColor, &smallStar.dib, {0, 0}),
              "stretched masked photo") &&
           Text(80, 2490,
                "masked bitmaps: an oval mask, a star mask with a brush, a stretched star mask", 7);
  }

  bool TextOverColour() {
    struct Box {
      Rgb colour;
      const char* text;
    } boxes[] = {{kCyan, "Black on cyan"},
                 {kYellow, "Black on yellow"},
                 {{255, 140, 200}, "Black on pink"},
                 {{160, 160, 160}, "Black on grey"}};
    for (int i = 0; i < 4; ++i) {
      // Boxes are 530 wide at intervals of 552, which leaves 22 between neighbours. The fill has
      // to come before its label, or it would cover the text.
      const double left = 80 + i * 552;
      if (!Fill(left, 2540, left + 530, 2690, boxes[i].colour, "box under text") ||
          !Text(left + 20, 2635, boxes[i].text, 14, kBlack, "DejaVu Sans", true)) {
        return false;
      }
    }
    // Colour text over black text: the red string covers the black one where they meet.
    if (!Text(80, 2820, "Black text under red", 22, kBlack, "DejaVu Serif", true) ||
        !Text(100, 2830, "Black text under red", 22, kRed, "DejaVu Serif", true)) {
      return false;
    }
    // White and yellow text on a black bar; black text in an opaque box; coloured text.
    if (!Fill(1240, 2730, 2288, 2850, kBlack, "black bar") ||
        !Text(1270, 2815, "White and", 16, kWhite, "DejaVu Sans", true) ||
        !Text(1680, 2815, "yellow on black", 16, kYellow, "DejaVu Sans", true)) {
      return false;
    }
    // These two styles go through the overload that takes a TextStyle, so their sizes are design
    // points like the others. The opaque member holds the background colour, and no box is given
    // here.
    TextStyle opaque;
    opaque.font.points = 14;
    opaque.colour = kBlack;
    opaque.opaque = Rgb{200, 255, 200};
    TextStyle blueOnOrange;
    blueOnOrange.font.points = 14;
    blueOnOrange.font.face = "DejaVu Sans Mono";
    blueOnOrange.colour = kBlue;
    blueOnOrange.opaque = Rgb{255, 200, 120};
    const Rgb rainbow[] = {kRed, {255, 128, 0}, {200, 170, 0}, {0, 160, 0}, kBlue, {128, 0, 200}};
    const char* words[] = {"red", "orange", "gold", "green", "blue", "violet"};
    if (!Text(80, 2940, "black text in an opaque box", opaque) ||
        !Text(900, 2940, "blue text in an opaque box", blueOnOrange)) {
      return false;
    }
    for (int i = 0; i < 6; ++i) {
      if (!Text(80 + i * 300, 3050, words[i], 16, rainbow[i], "DejaVu Sans", true)) return false;
    }
    return Text(80, 3160,
                "Small print, 6 pt: the quick brown fox jumps over the lazy dog 0123456789", 6) &&
           Text(80, 3240, "Large print, 20 pt", 20, kBlack, "DejaVu Serif");
  }

  // ---- Page 2: brushes, raster operations, lines, polygons, text ----
  bool PageTwo() {
    if (!Header(1, "hatches, pattern brush, raster operations, lines, polygons, text"))
      return false;
    // Same pattern as the first page: the first group to fail ends the page, and its reason is
    // kept.
    if (!Hatches() || !RasterOperations() || !Lines() || !Polygons() || !Faces()) return false;
    return Text(
        80, 3340,
        "Every swatch is labelled with what it shows; the page border marks the printable area.", 7,
        {80, 80, 80});
  }

  bool Hatches() {
    const HatchStyle styles[] = {HatchStyle::Horizontal,      HatchStyle::Vertical,
                                 HatchStyle::ForwardDiagonal, HatchStyle::BackwardDiagonal,
                                 HatchStyle::Cross,           HatchStyle::DiagonalCross};
    const char* names[] = {"horizontal", "vertical", "forward", "backward", "cross", "diag. cross"};
    const Rgb colours[] = {kRed, {0, 128, 0}, kBlue, {128, 0, 128}, kBlack, {200, 100, 0}};
    // Seven columns of about 315 hold the six hatches and the pattern brush in the last one.
    // Swatches are drawn 20 narrower than the column to keep them apart.
    const double w = 2208.0 / 7;
    // Under the last three hatches (which have no background) a pale strip shows through.
    if (!Fill(80 + 3 * w, 200, 80 + 6 * w - 20, 520, {255, 250, 190}, "strip under hatches"))
      return false;
    for (int i = 0; i < 6; ++i) {
      const double left = 80 + i * w;
      // The first three hatches carry a background colour and hide what lies beneath. The others
      // are built without one, so the pale strip painted just before shows between their lines.
      Brush brush = i < 3 ? Brush::Hatched(styles[i], colours[i], Rgb{230, 240, 255})
                          : Brush::Hatched(styles[i], colours[i]);
      if (!Fill(R(left, 220, left + w - 20, 500), brush, "hatch") || !Text(left, 550, names[i], 7))
        return false;
    }
    // A pattern brush: a 16 x 16 colour tile.
    Dib tile(16, 16, 24, [](LONG x, LONG y) {
      if ((x / 4 + y / 4) % 2 == 0) return Pack(255, 200, 0);
      return Pack(0, 120 + 8 * x, 200 - 8 * y);
    });
    std::string problem;
    Brush pattern = Brush::Pattern(tile.dib, &problem);
    // Creating the brush is not a drawing call, so its reason comes back in problem and goes to
    // Fail directly instead of through Ok and lastError.
    if (!pattern.valid()) return Fail("pattern brush: " + problem);
    if (!Fill(R(80 + 6 * w, 220, 80 + 7 * w - 20, 500), pattern, "pattern brush") ||
        !Text(80 + 6 * w, 550, "pattern", 7)) {
      return false;
    }
    // A region of three rectangles painted with a hatch under a background NOP mix over a
    // colour ramp: between the lines the ramp stays.
    Dib ramp(256, 1, 24, [](LONG x, LONG) { return Pack(255 - x / 2, 180 + x / 4, x); });
    if (!Ok(d_.StretchBitmap(R(80, 590, 2288, 700), ramp.dib, {0, 0, 256, 1},
                             StretchMode::ColorOnColor),
            "ramp under the region")) {
      return false;
    }
    const RECTL region[] = {R(100, 600, 700, 690), R(800, 600, 1500, 690), R(1600, 600, 2268, 690)};
    // The low byte of the mix applies to the hatch lines and the high byte to the background. The
    // brush does have a white background, but R2_NOP keeps it from being painted, so only black
    // lines land on the ramp.
    return Ok(d_.PaintRegion(region, Brush::Hatched(HatchStyle::DiagonalCross, kBlack, kWhite),
                             R2_COPYPEN | (R2_NOP << 8)),
              "region under a NOP background mix") &&
           Text(80, 740,
                "six hatches (three with a background), a pattern brush, a hatched region with a "
                "NOP background mix",
                7);
  }

  bool RasterOperations() {
    // One sample: the operation code, whether it needs a bitmap, and its label. The label names
    // the brush P, the bitmap S and the page D.
    struct Swatch {
      BYTE rop;
      bool source;
      const char* name;
    } swatches[] = {
        {0xF0, false, "F0 P"},     {0x5A, false, "5A PxD"},    {0x0F, false, "0F ~P"},
        {0xA0, false, "A0 P&D"},   {0xFA, false, "FA P|D"},    {0x55, false, "55 ~D"},
        {0x00, false, "00 black"}, {0xFF, false, "FF white"},  {0xCC, true, "CC S"},
        {0x66, true, "66 SxD"},    {0x88, true, "88 S&D"},     {0xEE, true, "EE S|D"},
        {0x33, true, "33 ~S"},     {0xB8, true, "B8 PSDPxax"}, {0xE2, true, "E2 DSPDxax"},
        {0x99, true, "99 ~(SxD)"},
    };
    const double w = 2208.0 / 8;
    for (int i = 0; i < 16; ++i) {
      // Two rows of eight, filled from the left. Sample 10 falls in column 2 of row 1, so left is
      // 80 + 2 * 276 = 632 and top is 1060. The integer division has to happen before the
      // multiplication by 260.
      const double left = 80 + (i % 8) * w, top = 800 + (i / 8) * 260;
      const RECTL area = R(left, top, left + w - 24, top + 190);
      // The backdrop: four stripes, black, red, white and blue.
      const LONG stripe = (area.right - area.left) / 4;
      const Rgb backdrop[] = {kBlack, kRed, kWhite, kBlue};
      for (int s = 0; s < 4; ++s) {
        // The last stripe runs to the area's own edge and absorbs the remainder of the division.
        // An area 253 pixels wide gets stripes of 63, 63, 63 and 64.
        const RECTL r{area.left + s * stripe, area.top,
                      s == 3 ? area.right : area.left + (s + 1) * stripe, area.bottom};
        if (!Fill(r, Brush::Solid(backdrop[s]), "backdrop")) return false;
      }
      Outline(area, Pen{}, "swatch outline");
      // The operation covers the middle half of the height, leaving the untouched stripes visible
      // above and below for comparison.
      const RECTL over{area.left, area.top + (area.bottom - area.top) / 4, area.right,
                       area.bottom - (area.bottom - area.top) / 4};
      const Brush brush = Brush::Solid({0, 200, 120});
      if (!swatches[i].source) {
        // Without a bitmap the result depends on the brush and the page alone. For 5A, the brush
        // (0, 200, 120) combined by exclusive or with the white stripe gives (255, 55, 135), and
        // on the black stripe it gives the brush colour itself.
        if (!Ok(d_.PatternBlit(over, brush, swatches[i].rop), "pattern raster operation"))
          return false;
      } else {
        const LONG bw = over.right - over.left, bh = over.bottom - over.top;
        Dib source(bw, bh, 24, [bw, bh](LONG x, LONG y) {
          // The bitmap is exactly as large as its destination. Its upper half runs from red to
          // nearly pure yellow; its lower half alternates white and cyan every four pixels. The
          // brush is passed along with it because the B8 and E2 formulas use P as well.
          return (y < bh / 2) ? Pack(255, 255 * x / std::max<LONG>(1, bw), 0)
                              : Pack(x % 8 < 4 ? 255 : 0, 255, 255);
        });
        if (!Ok(d_.DrawBitmap(over, source.dib, {0, 0}, swatches[i].rop, brush),
                "source raster operation")) {
          return false;
        }
      }
      if (!Text(left, top + 228, swatches[i].name, 7)) return false;
    }
    return Text(
        80, 1340,
        "raster operations of a green brush (P) and a yellow/cyan bitmap (S) over stripes (D)", 7);
  }

  bool Lines() {
    // A fan of thin lines in many colours.
    const POINTL centre = P(80, 1880);
    for (int i = 0; i <= 24; ++i) {
      // The 25 lines cover a quarter turn in steps of 3.75 degrees, from horizontal to vertical.
      // The sine is subtracted because y grows downwards, so the fan opens upwards. Every sixth
      // line is black instead of its hue.
      const double a = i * (M_PI / 2) / 24;
      Pen pen;
      pen.colour = Hue(i / 25.0);
      if (i % 6 == 0) pen.colour = kBlack;
      if (!Ok(d_.DrawLine(centre, P(80 + 480 * std::cos(a), 1880 - 480 * std::sin(a)), pen),
              "fan line")) {
        return false;
      }
    }
    // The dash styles of a cosmetic pen.
    const platform::LineStyle styles[] = {
        platform::LineStyle::Solid,      platform::LineStyle::Dash,
        platform::LineStyle::Dot,        platform::LineStyle::DashDot,
        platform::LineStyle::DashDotDot, platform::LineStyle::Alternate,
        platform::LineStyle::Custom};
    for (int i = 0; i < 7; ++i) {
      Pen pen;
      pen.style = styles[i];
      // The lengths are set for the custom style alone; the other styles are chosen by name and
      // leave the pen's dashes at their default.
      if (styles[i] == platform::LineStyle::Custom) pen.dashes = {8, 2, 2, 2};
      pen.colour = i % 2 ? Rgb{0, 0, 160} : kBlack;
      const double y = 1420 + i * 60;
      if (!Ok(d_.DrawLine(P(640, y), P(1140, y), pen), "styled line")) return false;
    }
    // Thick lines: widths 1 to 32 design pixels, each cap.
    const platform::LineCap caps[] = {platform::LineCap::Round, platform::LineCap::Square,
                                      platform::LineCap::Flat};
    const double widths[] = {1, 2, 4, 8, 16, 32};
    for (int i = 0; i < 6; ++i) {
      const double y = 1420 + i * 72;
      // The cap changes with each width, so a cap appears at one thin and one thicker size: round
      // at 1 and 8, square at 2 and 16, flat at 4 and 32.
      const Pen pen = Thick(widths[i], i % 2 ? Rgb{160, 0, 0} : kBlack, caps[i % 3]);
      if (!Ok(d_.DrawLine(P(1240, y), P(1700, y), pen), "thick line")) return false;
    }
    // Zigzags with each join, and a dashed geometric polyline.
    const platform::LineJoin joins[] = {platform::LineJoin::Round, platform::LineJoin::Bevel,
                                        platform::LineJoin::Miter};
    for (int i = 0; i < 3; ++i) {
      const double x = 1790 + i * 170;
      const POINTL zig[] = {P(x, 1440), P(x + 120, 1520), P(x, 1600), P(x + 120, 1680), P(x, 1760)};
      // The sharp turns and wide stroke make the joins easy to tell apart, while flat caps keep
      // the ends from adding shapes of their own.
      if (!Ok(d_.DrawPolyline(zig, Thick(22, {0, 90, 160}, platform::LineCap::Flat, joins[i])),
              "zigzag")) {
        return false;
      }
    }
    Pen dashed = Thick(10, {0, 140, 0});
    dashed.style = platform::LineStyle::Dash;
    const POINTL wave[] = {P(640, 1880),  P(800, 1830),  P(960, 1880),  P(1120, 1830),
                           P(1280, 1880), P(1440, 1830), P(1600, 1880), P(1760, 1830),
                           P(1920, 1880), P(2080, 1830), P(2240, 1880)};
    return Ok(d_.DrawPolyline(wave, dashed), "dashed polyline") &&
           Text(640, 1940,
                "thin lines, the cosmetic dash styles, widths 1 to 32 with round, square and flat "
                "caps, round, bevel and miter joins",
                7);
  }

  bool Polygons() {
    auto starPoints = [this](double cx, double cy, double r) {
      std::vector<POINTL> points;
      for (int i = 0; i < 5; ++i) {
        // Each step turns 144 degrees, to every second point of a pentagon, so the edges cross.
        // The centre is then enclosed twice: the alternate rule leaves it empty and the winding
        // rule fills it. The start angle of -90 degrees puts the first point at the top.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        points.push_back(P(cx + r * std::cos(a), cy + r * std::sin(a)));
      }
      return points;
    };
    const Pen outline = Thick(4);
    const auto star1 = starPoints(260, 2200, 180);
    const auto star2 = starPoints(660, 2200, 180);
    if (!Ok(d_.DrawPolygon(star1, &outline, Brush::Solid({255, 160, 0}),
                           platform::FillMode::Alternate),
            "star, alternate") ||
        !Ok(d_.DrawPolygon(star2, &outline, Brush::Solid({255, 160, 0}),
                           platform::FillMode::Winding),
            "star, winding")) {
      return false;
    }
    const POINTL triangle[] = {P(900, 2380), P(1100, 2020), P(1300, 2380)};
    const Pen purple =
        Thick(12, {110, 0, 140}, platform::LineCap::Round, platform::LineJoin::Miter);
    if (!Ok(d_.DrawPolygon(triangle, &purple,
                           Brush::Hatched(HatchStyle::ForwardDiagonal, {110, 0, 140})),
            "hatched triangle")) {
      return false;
    }
    std::vector<POINTL> hexagon;
    for (int i = 0; i < 6; ++i) {
      const double a = i * M_PI / 3;
      hexagon.push_back(P(1520 + 150 * std::cos(a), 2200 + 150 * std::sin(a)));
    }
    Pen cosmetic;
    cosmetic.colour = kBlue;
    if (!Ok(d_.DrawPolygon(hexagon, &cosmetic, Brush::Solid({180, 220, 255})), "hexagon"))
      return false;
    // A heart of curves, filled; a circle of four curves, stroked dashed.
    platform::Path heart;
    const double hx = 1850, hy = 2100;
    // Paths take fractional coordinates, so these repeat the conversion of X and Y without the
    // rounding, which would make the curves uneven.
    auto px = [this](double x) { return static_cast<double>(ox_ + x * scale_); };
    auto py = [this](double y) { return static_cast<double>(oy_ + y * scale_); };
    heart.MoveTo(px(hx), py(hy));
    // The outline starts at the notch between the lobes, goes over the left lobe, down to the tip
    // 260 below, up the right side and back to the start. Each curve begins where the one before
    // it ended, so their order cannot change.
    heart.BezierTo(px(hx), py(hy - 100), px(hx - 160), py(hy - 100), px(hx - 160), py(hy));
    heart.BezierTo(px(hx - 160), py(hy + 100), px(hx), py(hy + 180), px(hx), py(hy + 260));
    heart.BezierTo(px(hx), py(hy + 180), px(hx + 160), py(hy + 100), px(hx + 160), py(hy));
    heart.BezierTo(px(hx + 160), py(hy - 100), px(hx), py(hy - 100), px(hx), py(hy));
    heart.Close();
    if (!Ok(d_.DrawPath(heart, nullptr, Brush::Solid({220, 0, 40})), "heart")) return false;
    platform::Path circle;
    // 0.5523 times the radius is the usual control point distance for drawing a quarter circle as
    // one cubic curve. With a radius of 110 it is about 60.75.
    const double k = 0.5523 * 110, cx = 2150, cy = 2270;
    circle.MoveTo(px(cx + 110), py(cy));
    circle.BezierTo(px(cx + 110), py(cy + k), px(cx + k), py(cy + 110), px(cx), py(cy + 110));
    circle.BezierTo(px(cx - k), py(cy + 110), px(cx - 110), py(cy + k), px(cx - 110), py(cy));
    circle.BezierTo(px(cx - 110), py(cy - k), px(cx - k), py(cy - 110), px(cx), py(cy - 110));
    circle.BezierTo(px(cx + k), py(cy - 110), px(cx + 110), py(cy - k), px(cx + 110), py(cy));
    circle.Close();
    Pen ring = Thick(8, kBlack);
    ring.style = platform::LineStyle::DashDot;
    return Ok(d_.DrawPath(circle, &ring, Brush::None()), "dashed circle") &&
           Text(80, 2440,
                "stars filled by the alternate and winding rules, a hatched triangle, a hexagon, "
                "curves",
                7);
  }

  bool Faces() {
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Nimbus Roman",
                           "URW Gothic"};
    for (int i = 0; i < 5; ++i) {
      const std::string line =
          std::string(faces[i]) + ": The quick brown fox jumps over the lazy dog 0123456789";
      if (!Text(80, 2540 + i * 60, line, 11, kBlack, faces[i])) return false;
    }
    // Sizes.
    const double sizes[] = {6, 8, 10, 12, 16, 24, 36};
    double x = 80;
    for (double s : sizes) {
      char label[16];
      std::snprintf(label, sizeof label, "%gpt", s);
      if (!Text(x, 2940, label, s, {0, 0, 120}, "DejaVu Serif")) return false;
      // Moves on by a fixed gap plus room in proportion to the size just drawn: the labels start
      // at 80, 174, 286, 416, 564, 748 and 1004.
      x += 40 + s * 9;
    }
    // Styles.
    TextStyle underline;
    underline.font.points = 14;
    underline.underline = true;
    TextStyle strike;
    strike.font.points = 14;
    strike.strikeOut = true;
    strike.colour = {160, 0, 0};
    if (!Text(80, 3040, "Bold", 14, kBlack, "DejaVu Sans", true) ||
        !Text(300, 3040, "Italic", 14, kBlack, "DejaVu Serif", false, true) ||
        !Text(520, 3040, "Bold italic", 14, {0, 100, 0}, "DejaVu Serif", true, true) ||
        !Text(900, 3040, "Underlined", underline) || !Text(1250, 3040, "Struck out", strike)) {
      return false;
    }
    // Text in a given opaque box, and text clipped to half its height.
    TextStyle boxed;
    boxed.font.points = 12;
    boxed.colour = kWhite;
    boxed.opaque = Rgb{0, 0, 140};
    // The box goes through R here because the Text overload rescales only the font size and passes
    // the box on unchanged.
    boxed.box = R(1600, 2990, 2288, 3060);
    if (!Text(1620, 3040, "white text in a blue box", boxed)) return false;
    const RECTL clip = R(80, 3120, 2288, 3210);
    // From here on drawing is limited to this strip. Its lower edge at 3210 lies above the text's
    // position at 3240, so the bottom of the letters is cut away.
    if (!Ok(d_.SetClipRectangles({&clip, 1}), "clip")) return false;
    if (!Text(80, 3240, "Clipped: the upper half", 34, {0, 80, 160}, "DejaVu Sans", true))
      return false;
    // The clip must be lifted before anything else is drawn: the closing line of the page, at
    // 3340, lies outside the strip and would not appear.
    if (!Ok(d_.ClearClip(), "clip")) return false;
    Pen thin;
    thin.colour = {200, 0, 0};
    thin.style = platform::LineStyle::Dot;
    return Ok(d_.DrawLine({clip.left, clip.bottom}, {clip.right, clip.bottom}, thin), "clip edge");
  }

  // The document is borrowed and must outlive this object. The error pointer is borrowed too, and
  // may be null.
  PrintDocument& d_;
  std::string* error_;
  LONG width_ = 0;
  LONG height_ = 0;
  LONG dpi_ = 0;
  // The mapping from design to page: multiply by scale_, then add ox_ or oy_. It is set in the
  // constructor and stays fixed, so the samples on a page line up with one another.
  double scale_ = 1;
  double ox_ = 0;
  double oy_ = 0;
};

}  // namespace

bool DrawTestPage(PrintDocument& document, int index, std::string* error) {
  // The index is checked here because Page treats anything other than 0 as the second page.
  if (index < 0 || index >= kPageCount) {
    if (error) *error = "the test page has pages 0 to " + std::to_string(kPageCount - 1);
    return false;
  }
  // A new Drawing is made per call, so size and resolution are read again for each page and no
  // layout state passes between pages.
  Drawing drawing(document, error);
  return drawing.Page(index);
}

bool PrintTestPage(PrintDocument& document, std::string* error) {
  for (int page = 0; page < kPageCount; ++page) {
    if (!document.StartPage(error)) return false;
    if (!DrawTestPage(document, page, error)) {
      // The reason is already in *error when the document is abandoned, and the remaining page is
      // not started.
      document.Abort();
      return false;
    }
    if (!document.EndPage(error)) return false;
  }
  return true;
}

}  // namespace test_page
