// Stretching: the runs of enlarging and of each shrinking mode, against a model that finds
// each destination pixel's source run in closed form (not by the engine's walk); clip
// rectangles that start part-way through a run; destinations and sources hanging off their
// surfaces; masks; sub-byte and bottom-up sources; and what the walk does not take, handed
// to the graphics engine.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "raster_paths.h"
#include "stretch_walk.h"

namespace {
namespace stretch_test {

using qdtest::Bitmap;
using qdtest::Clip;

BYTE Weighted(ULONG c) {
  ULONG red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

// Source offsets [first, last) of the run that gives destination offset i, for a destination
// of length d and a source of length s: run k covers destination offsets
// floor(k d / s) .. floor((k + 1) d / s) when enlarging, and source offsets
// floor(i s / d) .. floor((i + 1) s / d) when shrinking.
struct SourceRunOf {
  LONG first, last;
};
SourceRunOf SourceRun(LONG i, LONG d, LONG s) {
  if (d == s) return {i, i + 1};
  if (d > s) {
    LONG k = static_cast<LONG>((int64_t{i + 1} * s - 1) / d);
    return {k, k + 1};
  }
  return {static_cast<LONG>(int64_t{i} * s / d), static_cast<LONG>(int64_t{i + 1} * s / d)};
}

// Folds b into a by the stretch mode, byte by byte over bytes bytes.
ULONG Fold(ULONG mode, ULONG a, ULONG b, int bytes) {
  ULONG out = 0;
  for (int k = 0; k < bytes; ++k) {
    ULONG x = (a >> (8 * k)) & 0xFF, y = (b >> (8 * k)) & 0xFF;
    ULONG r = mode == BLACKONWHITE ? (x & y) : mode == WHITEONBLACK ? (x | y) : (x + y) / 2;
    out |= r << (8 * k);
  }
  return out;
}

// What a stretch should leave in the band: every destination pixel inside the clip (and the
// band) from its source run, the pixels fed only from outside the source surface, or whose
// mask bit is 0, left as they were.
struct StretchModel {
  std::function<ULONG(LONG, LONG)> value;  // converted source pixel at surface (x, y)
  LONG sourceWidth, sourceHeight;          // of the source surface
  const Bitmap* mask = nullptr;
  POINTL maskAt{0, 0};
  int bytes = 3;

  bool MaskBit(LONG j, LONG k) const {
    if (mask == nullptr) return true;
    LONG x = maskAt.x + j, y = maskAt.y + k;
    if (x < 0 || y < 0 || x >= mask->width() || y >= mask->height()) return false;
    return mask->Get(x, y) != 0;
  }

  std::vector<ULONG> Apply(std::vector<ULONG> band, LONG bandWidth, LONG bandHeight, RECTL to,
                           RECTL from, ULONG mode, const std::vector<RECTL>* clip) const {
    const LONG dw = to.right - to.left, dh = to.bottom - to.top;
    const LONG sw = from.right - from.left, sh = from.bottom - from.top;
    auto validColumn = [&](LONG j) { return from.left + j >= 0 && from.left + j < sourceWidth; };
    auto validRow = [&](LONG k) { return from.top + k >= 0 && from.top + k < sourceHeight; };
    for (LONG y = std::max(to.top, LONG{0}); y < std::min(to.bottom, bandHeight); ++y) {
      for (LONG x = std::max(to.left, LONG{0}); x < std::min(to.right, bandWidth); ++x) {
        if (clip != nullptr) {
          bool inside = false;
          for (const RECTL& r : *clip)
            inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          if (!inside) continue;
        }
        SourceRunOf columns = SourceRun(x - to.left, dw, sw);
        SourceRunOf rows = SourceRun(y - to.top, dh, sh);
        ULONG& pixel = band[static_cast<size_t>(y) * bandWidth + x];
        // Enlarging, the first row of a run on the band is drawn and copied whole to the
        // run's other rows, pixels left as they were included.
        LONG firstRow =
            std::max<LONG>(to.top + static_cast<LONG>(int64_t{rows.first} * dh / sh), 0);
        if (dh > sh && y > firstRow && validRow(rows.first)) {
          pixel = band[static_cast<size_t>(firstRow) * bandWidth + x];
          continue;
        }
        if (dw < sw && mode == COLORONCOLOR) columns.last = columns.first + 1;
        if (dh < sh && mode == COLORONCOLOR) rows.last = rows.first + 1;
        LONG j0 = columns.first;
        while (j0 < columns.last && !validColumn(j0)) ++j0;
        if (j0 == columns.last || (dw < sw && mode == COLORONCOLOR && !validColumn(j0))) continue;
        bool first = true;
        for (LONG k = rows.first; k < rows.last; ++k) {
          if (!validRow(k)) continue;
          ULONG h = value(from.left + j0, from.top + k);
          for (LONG j = j0 + 1; j < columns.last && validColumn(j); ++j) {
            h = Fold(mode, h, value(from.left + j, from.top + k), bytes);
          }
          if (MaskBit(j0, k)) pixel = first ? h : Fold(mode, pixel, h, bytes);
          first = false;
        }
      }
    }
    return band;
  }
};

class Stretch : public qdtest::BandFixture {
 protected:
  std::vector<ULONG> Pixels() const {
    std::vector<ULONG> out;
    for (LONG y = 0; y < band->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < band->sizlBitmap.cx; ++x) out.push_back(Get(x, y));
    return out;
  }

  BOOL StretchBlt(SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL to,
                  RECTL from, POINTL maskAt, ULONG mode) {
    return VXDrvStretchBlt(context, device, source, mask, clip, xlate, nullptr, nullptr, &to, &from,
                           &maskAt, mode);
  }

  // Whether the engine's position check lets the rectangles be drawn.
  bool Drawable(const Bitmap& source, const Bitmap* mask, RECTL to, RECTL from,
                POINTL maskAt) const {
    auto op = [](RECTL r, LONG w, LONG h) {
      BitOperation b{};
      b.left = r.left;
      b.top = r.top;
      b.right = r.right;
      b.bottom = r.bottom;
      b.width = r.right - r.left;
      b.height = r.bottom - r.top;
      b.surfaceWidth = w;
      b.surfaceHeight = h;
      return b;
    };
    BitOperation d = op(to, band->sizlBitmap.cx, band->sizlBitmap.cy);
    BitOperation s = op(from, source.width(), source.height());
    RECTL at{maskAt.x, maskAt.y, maskAt.x + from.right - from.left,
             maskAt.y + from.bottom - from.top};
    BitOperation m = mask != nullptr ? op(at, mask->width(), mask->height()) : BitOperation{};
    return ConfirmStretchPosition(&d, &s, mask != nullptr ? &m : nullptr) != 0;
  }

  void ExpectBand(const std::vector<ULONG>& expected, const std::string& what) {
    std::vector<ULONG> actual = Pixels();
    LONG w = band->sizlBitmap.cx;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(actual[i], expected[i]) << what << " at " << i % w << ", " << i / w;
    }
  }
};

// The runs of the edge cases, one row: which source pixel (or fold) each destination pixel
// gets.
TEST_F(Stretch, RunsOfEnlargingAndEachShrinkingMode) {
  struct Case {
    const char* name;
    ULONG kind;
    LONG sourceWidth, destinationWidth;
    ULONG mode;
    std::vector<ULONG> expected;  // band pixels 0 .. destination width - 1
  };
  // Source pixels on the colour band: 0x10, 0x32, 0x54, ...; on the grey band their grey.
  std::vector<ULONG> src = {0x0F0F0F, 0x336633, 0xF0F0F0, 0x808080, 0x01FE01};
  std::vector<BYTE> g;
  for (ULONG c : src) g.push_back(Weighted(c));
  const std::vector<Case> cases = {
      {"2 to 5", VX_BAND_COLOR24, 2, 5, COLORONCOLOR, {src[0], src[0], src[1], src[1], src[1]}},
      {"5 to 2 colour on colour", VX_BAND_COLOR24, 5, 2, COLORONCOLOR, {src[0], src[2]}},
      {"5 to 2 black on white",
       VX_BAND_GRAY8,
       5,
       2,
       BLACKONWHITE,
       {ULONG{BYTE(g[0] & g[1])}, ULONG{BYTE(g[2] & g[3] & g[4])}}},
      {"5 to 2 white on black",
       VX_BAND_GRAY8,
       5,
       2,
       WHITEONBLACK,
       {ULONG{BYTE(g[0] | g[1])}, ULONG{BYTE(g[2] | g[3] | g[4])}}},
      {"5 to 2 halftone",
       VX_BAND_GRAY8,
       5,
       2,
       HALFTONE,
       {ULONG((g[0] + g[1]) / 2), ULONG(((g[2] + g[3]) / 2 + g[4]) / 2)}},
      {"equal widths convert only", VX_BAND_GRAY8, 5, 5, HALFTONE, {g[0], g[1], g[2], g[3], g[4]}},
      {"5 to 1 halftone colour",
       VX_BAND_COLOR24,
       5,
       1,
       HALFTONE,
       {Fold(
           HALFTONE,
           Fold(HALFTONE, Fold(HALFTONE, Fold(HALFTONE, src[0], src[1], 3), src[2], 3), src[3], 3),
           src[4], 3)}},
  };
  for (const Case& c : cases) {
    StartPage(c.kind, c.kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW, 16, 4);
    Bitmap source(c.sourceWidth, 1, BMF_24BPP);
    for (LONG x = 0; x < c.sourceWidth; ++x) source.Set(x, 0, src[x]);
    ASSERT_TRUE(StretchBlt(source.so(), nullptr, nullptr, nullptr,
                           {2, 1, 2 + c.destinationWidth, 2}, {0, 0, c.sourceWidth, 1}, {0, 0},
                           c.mode));
    EXPECT_EQ(Get(1, 1), bpp() == 24 ? 0xFFFFFFu : 0xFFu) << c.name;
    for (LONG x = 0; x < c.destinationWidth; ++x) {
      EXPECT_EQ(Get(2 + x, 1), c.expected[x]) << c.name << ", pixel " << x;
    }
    EXPECT_EQ(Get(2 + c.destinationWidth, 1), bpp() == 24 ? 0xFFFFFFu : 0xFFu) << c.name;
    EXPECT_EQ(context->lastError, 0u);
  }
}

// Random stretches of every kind on both axes, with and without clip regions and masks,
// rectangles hanging off the band and the source, against the model; and a clipped stretch
// gives inside its clip exactly the pixels of the unclipped one.
TEST_F(Stretch, RandomStretchesMatchTheModelAndClippingPartWayChangesNothing) {
  std::mt19937 random(11);
  auto pick = [&](LONG lo, LONG hi) { return std::uniform_int_distribution<LONG>(lo, hi)(random); };
  for (ULONG kind : {VX_BAND_COLOR24, VX_BAND_GRAY8}) {
    StartPage(kind, kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW, 48, 32);
    const LONG bw = band->sizlBitmap.cx, bh = band->sizlBitmap.cy;
    for (int round = 0; round < 300; ++round) {
      Bitmap source(pick(1, 30), pick(1, 20), BMF_24BPP, random() % 2 == 0);
      source.Randomize(static_cast<unsigned>(round));
      // Rectangles ending above or left of their surface go to the graphics engine.
      RECTL from{pick(-3, source.width() - 1), pick(-3, source.height() - 1), 0, 0};
      LONG sw = pick(std::max(1, -from.left), 40), sh = pick(std::max(1, -from.top), 30);
      from.right = from.left + sw;
      from.bottom = from.top + sh;
      RECTL to{pick(-8, bw - 1), pick(-8, bh - 1), 0, 0};
      LONG dw = pick(std::max(1, -to.left), 60), dh = pick(std::max(1, -to.top), 40);
      to.right = to.left + dw;
      to.bottom = to.top + dh;
      ULONG mode = static_cast<ULONG>(pick(1, 4));
      std::unique_ptr<Bitmap> mask;
      POINTL maskAt{0, 0};
      if (round % 3 == 0) {
        maskAt = {pick(0, 4), pick(0, 4)};
        mask = std::make_unique<Bitmap>(maskAt.x + sw + pick(0, 3), maskAt.y + sh + pick(0, 3),
                                        BMF_1BPP);
        mask->Randomize(static_cast<unsigned>(round) + 1000);
      }
      std::vector<RECTL> clipRects;
      for (int i = pick(0, 3); i > 0; --i) {
        LONG l = pick(0, bw - 1), t = pick(0, bh - 1);
        clipRects.push_back({l, t, l + pick(1, bw), t + pick(1, bh)});
      }
      StretchModel model;
      model.sourceWidth = source.width();
      model.sourceHeight = source.height();
      model.mask = mask.get();
      model.maskAt = maskAt;
      model.bytes = bpp() == 24 ? 3 : 1;
      model.value = [&](LONG x, LONG y) {
        ULONG c = source.Get(x, y);
        return bpp() == 24 ? c : ULONG{Weighted(c)};
      };
      auto text = [](RECTL r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
      };
      std::string what = "round " + std::to_string(round) + " mode " + std::to_string(mode) +
                         " to " + text(to) + " from " + text(from) + " of " +
                         std::to_string(source.width()) + "x" + std::to_string(source.height()) +
                         (mask ? " masked" : "");

      Randomize(static_cast<unsigned>(round) + 7);
      std::vector<ULONG> before = Pixels();
      ASSERT_TRUE(StretchBlt(source.so(), mask ? mask->so() : nullptr, nullptr, nullptr, to, from,
                             maskAt, mode))
          << what;
      std::vector<ULONG> unclipped = Pixels();
      ExpectBand(Drawable(source, mask.get(), to, from, maskAt)
                     ? model.Apply(before, bw, bh, to, from, mode, nullptr)
                     : before,
                 what);
      // Where the first row of an enlarged run keeps some pixels (mask bit 0, or no source
      // pixel there), the rows copied from it depend on where the clip starts the run.
      bool keepsPixels = mask != nullptr || from.left < 0 || from.top < 0 ||
                         from.right > source.width() || from.bottom > source.height();
      if (clipRects.empty() || keepsPixels) continue;

      Randomize(static_cast<unsigned>(round) + 7);
      Clip clip(clipRects);
      ASSERT_TRUE(StretchBlt(source.so(), mask ? mask->so() : nullptr, clip.get(), nullptr, to,
                             from, maskAt, mode))
          << what;
      std::vector<ULONG> clipped = before;
      for (LONG y = 0; y < bh; ++y) {
        for (LONG x = 0; x < bw; ++x) {
          for (const RECTL& r : clipRects) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
              clipped[static_cast<size_t>(y) * bw + x] = unclipped[static_cast<size_t>(y) * bw + x];
            }
          }
        }
      }
      ExpectBand(clipped, what + " clipped");
    }
  }
}

// The row-wise fast paths write the bytes of the generic routines: random stretches of every
// source depth onto both bands, rows longer than one piece of the fast routine, and shrinks
// whose source pieces are too far apart to be converted in one go.
TEST_F(Stretch, FastPathsWriteTheBytesOfTheGenericRoutines) {
  std::mt19937 random(29);
  auto pick = [&](LONG lo, LONG hi) { return std::uniform_int_distribution<LONG>(lo, hi)(random); };
  ULONG vector[256];
  for (ULONG i = 0; i < 256; ++i) vector[i] = i * 0x010307 + 0x102030;
  XLATEOBJ indexed{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, vector};
  XLATEOBJ swapped{0, 0, PAL_RGB, PAL_BGR, 0, nullptr};
  struct Source {
    ULONG format;
    XLATEOBJ* xlate;
  };
  const Source sources[] = {{BMF_1BPP, &indexed},  {BMF_4BPP, &indexed}, {BMF_8BPP, &indexed},
                            {BMF_16BPP, &indexed}, {BMF_24BPP, nullptr}, {BMF_24BPP, &swapped},
                            {BMF_32BPP, nullptr}};
  int drawn = 0;
  for (ULONG kind : {VX_BAND_COLOR24, VX_BAND_GRAY8}) {
    StartPage(kind, kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW, 1200, 12);
    for (int round = 0; round < 60; ++round) {
      bool far = round % 10 == 9;
      // A far shrink of a 1-, 4- or 8-bit source (deeper rows would exceed the row step).
      const Source& from = far ? sources[round % 3] : sources[round % 7];
      Bitmap source(far ? 30000 : pick(1, 700), pick(1, 8), from.format, round % 2 == 0);
      source.Randomize(static_cast<unsigned>(round));
      RECTL src{pick(-2, 3), pick(-1, 1), 0, 0};
      // Rectangles ending above or left of their surface go to the graphics engine.
      src.right = src.left + (far ? 30000 : pick(3, source.width() + 3));
      src.bottom = src.top + pick(2, source.height() + 2);
      RECTL to{pick(-5, 20), pick(-2, 3), 0, 0};
      to.right = to.left + (far ? pick(6, 14) : pick(6, 1200));
      to.bottom = to.top + pick(3, 14);
      ULONG mode = round % 3 == 0 ? COLORONCOLOR : static_cast<ULONG>(pick(1, 4));
      std::unique_ptr<Clip> clip;
      if (round % 4 == 0)
        clip = std::make_unique<Clip>(std::vector<RECTL>{{pick(0, 600), 0, 1200, 12}});
      std::string what =
          "round " + std::to_string(round) + " format " + std::to_string(from.format);
      Randomize(static_cast<unsigned>(round));
      SetFastRasterPaths(false);
      ASSERT_TRUE(StretchBlt(source.so(), nullptr, clip ? clip->get() : nullptr, from.xlate, to,
                             src, {0, 0}, mode))
          << what;
      std::vector<BYTE> generic = Bytes();
      Randomize(static_cast<unsigned>(round));
      SetFastRasterPaths(true);
      ASSERT_TRUE(StretchBlt(source.so(), nullptr, clip ? clip->get() : nullptr, from.xlate, to,
                             src, {0, 0}, mode))
          << what;
      ASSERT_TRUE(Bytes() == generic) << what;
      Randomize(static_cast<unsigned>(round));
      if (Bytes() != generic) ++drawn;
    }
  }
  EXPECT_GT(drawn, 80) << "the random stretches draw";
}

TEST_F(Stretch, DestinationLeftOfTheBandIsDrawnFromItsEdgeWithTheSourceAdvanced) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 16, 4);
  Bitmap source(4, 1, BMF_24BPP);
  for (LONG x = 0; x < 4; ++x) source.Set(x, 0, 0x111111 * (x + 1));
  // 4 source pixels over 8 destination pixels from x = -3: pixels 0 .. 4 show the source
  // pixels of destination offsets 3 .. 7 (source 1, 2, 2, 3, 3).
  ASSERT_TRUE(StretchBlt(source.so(), nullptr, nullptr, nullptr, {-3, 0, 5, 1}, {0, 0, 4, 1},
                         {0, 0}, COLORONCOLOR));
  const ULONG expected[] = {0x222222, 0x333333, 0x333333, 0x444444, 0x444444, 0xFFFFFF};
  for (LONG x = 0; x < 6; ++x) EXPECT_EQ(Get(x, 0), expected[x]) << x;
}

// 1- and 4-bit sources through their translation, read from odd pixel offsets, and a
// bottom-up source, enlarged and shrunk.
TEST_F(Stretch, SubByteAndBottomUpSources) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 32, 8);
  ULONG two[2] = {0x000000, 0xFFFFFF};
  ULONG sixteen[16];
  for (ULONG i = 0; i < 16; ++i) sixteen[i] = i * 0x0F0F0F;
  XLATEOBJ x1{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, two};
  XLATEOBJ x4{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 16, sixteen};
  struct Case {
    const char* name;
    ULONG format;
    bool topDown;
    XLATEOBJ* xlate;
  };
  for (const Case& c : {Case{"1 bpp", BMF_1BPP, true, &x1}, Case{"4 bpp", BMF_4BPP, true, &x4},
                        Case{"24 bpp bottom-up", BMF_24BPP, false, nullptr}}) {
    Bitmap source(13, 5, c.format, c.topDown);
    source.Randomize(3);
    auto value = [&](LONG x, LONG y) {
      ULONG v = source.Get(x, y);
      return c.format == BMF_1BPP ? two[v] : c.format == BMF_4BPP ? sixteen[v] : v;
    };
    for (RECTL to : {RECTL{1, 0, 30, 8}, RECTL{0, 1, 4, 3}}) {
      Fill(0x5A);
      std::vector<ULONG> before = Pixels();
      RECTL from{5, 1, 12, 5};
      ASSERT_TRUE(
          StretchBlt(source.so(), nullptr, nullptr, c.xlate, to, from, {0, 0}, COLORONCOLOR))
          << c.name;
      StretchModel model{value, source.width(), source.height()};
      ExpectBand(model.Apply(before, 32, 8, to, from, COLORONCOLOR, nullptr), c.name);
    }
  }
}

TEST_F(Stretch, EmptyRectanglesDrawNothing) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 16, 4);
  Bitmap source(4, 4, BMF_24BPP);
  source.Randomize(1);
  std::vector<BYTE> white = Bytes();
  EXPECT_TRUE(StretchBlt(source.so(), nullptr, nullptr, nullptr, {0, 0, 8, 4}, {2, 0, 2, 4}, {0, 0},
                         COLORONCOLOR))
      << "zero-width source";
  EXPECT_TRUE(StretchBlt(source.so(), nullptr, nullptr, nullptr, {3, 2, 3, 4}, {0, 0, 4, 4}, {0, 0},
                         COLORONCOLOR))
      << "zero-width destination";
  EXPECT_TRUE(StretchBlt(source.so(), nullptr, nullptr, nullptr, {20, 0, 28, 4}, {0, 0, 4, 4},
                         {0, 0}, COLORONCOLOR))
      << "right of the band";
  EXPECT_EQ(Bytes(), white);
}

// What the 16-bit walk cannot draw goes to the graphics engine, which draws it into the same
// band: the band then holds what EngStretchBlt draws into a copy of it.
TEST_F(Stretch, WhatTheWalkDoesNotTakeIsDrawnByTheGraphicsEngine) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 40, 8);
  Bitmap wide(70000, 2, BMF_1BPP);  // 65536 pixels or more along an axis
  wide.Randomize(1);
  ULONG two[2] = {0x102030, 0xC0B0A0};
  XLATEOBJ x1{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, two};
  Bitmap longStride(11000, 3, BMF_24BPP);  // 33000 bytes a row: beyond the 16-bit row step
  longStride.Randomize(2);
  Bitmap small(6, 4, BMF_24BPP);
  small.Randomize(3);
  struct Case {
    const char* name;
    SURFOBJ* source;
    XLATEOBJ* xlate;
    RECTL to, from;
  };
  const Case cases[] = {
      {"axis of 70000", wide.so(), &x1, {0, 0, 40, 2}, {0, 0, 70000, 2}},
      {"stride of 33000", longStride.so(), nullptr, {0, 2, 40, 5}, {10000, 0, 10020, 3}},
      {"mirrored destination", small.so(), nullptr, {30, 0, 10, 8}, {0, 0, 6, 4}},
  };
  for (const Case& c : cases) {
    Fill(0xFF);
    Bitmap copy(40, 8, BMF_24BPP);
    for (LONG y = 0; y < 8; ++y)
      for (LONG x = 0; x < 40; ++x) copy.Set(x, y, 0xFFFFFF);
    RECTL to = c.to, from = c.from;
    ASSERT_TRUE(EngStretchBlt(copy.so(), c.source, nullptr, nullptr, c.xlate, nullptr, nullptr, &to,
                              &from, nullptr, COLORONCOLOR));
    ASSERT_TRUE(StretchBlt(c.source, nullptr, nullptr, c.xlate, c.to, c.from, {0, 0}, COLORONCOLOR))
        << c.name;
    bool drew = false;
    for (LONG y = 0; y < 8; ++y) {
      for (LONG x = 0; x < 40; ++x) {
        ASSERT_EQ(Get(x, y), copy.Get(x, y)) << c.name << " at " << x << ", " << y;
        drew |= Get(x, y) != 0xFFFFFF;
      }
    }
    EXPECT_TRUE(drew) << c.name;
  }
}

// Shrinking by an unknown stretch mode is refused; enlarging never asks for one.
TEST_F(Stretch, AnUnknownModeRefusesAShrinkingStretch) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 16, 4);
  Bitmap source(8, 2, BMF_24BPP);
  source.Randomize(1);
  std::vector<BYTE> white = Bytes();
  EXPECT_FALSE(
      StretchBlt(source.so(), nullptr, nullptr, nullptr, {0, 0, 4, 2}, {0, 0, 8, 2}, {0, 0}, 7));
  EXPECT_EQ(context->lastError, kErrorNoStretchRoutine);
  EXPECT_EQ(Bytes(), white);
  EXPECT_TRUE(
      StretchBlt(source.so(), nullptr, nullptr, nullptr, {0, 0, 16, 4}, {0, 0, 8, 2}, {0, 0}, 7));
  EXPECT_EQ(context->lastError, 0u);
}

TEST(StretchSetup, DirectionForAStretchWithinOneSurface) {
  BYTE bits[4];
  BYTE other[4];
  PixelFormat f{1, 24, 3, 1, kBandCodeColor, nullptr};
  auto surface = [&](BYTE* scan0, RECTL r) {
    SurfaceStruct s{};
    s.format = &f;
    s.scan0 = scan0;
    s.rect = r;
    return s;
  };
  struct Case {
    RECTL to, from;
    BYTE* fromBits;
    BYTE expected;
  };
  const Case cases[] = {
      {{0, 0, 4, 4}, {0, 0, 4, 4}, other, 0},      // different surfaces
      {{0, -4, 4, -1}, {0, 0, 4, 4}, other, 255},  // wholly above its surface
      {{10, 0, 14, 4}, {0, 0, 4, 4}, bits, 0},     // no horizontal overlap
      {{0, 8, 4, 12}, {0, 0, 4, 4}, bits, 0},      // below the source
      {{2, 4, 6, 8}, {0, 0, 4, 4}, bits, 255},     // starts at the source's bottom edge
      {{1, 1, 5, 5}, {0, 0, 4, 4}, bits, 0},       // overlapping: drawn in place
  };
  for (const Case& c : cases) {
    SurfaceStruct d = surface(bits, c.to);
    SurfaceStruct s = surface(c.fromBits, c.from);
    EXPECT_EQ(SelectDirectionForStretch(&d, &s), c.expected)
        << c.to.left << "," << c.to.top << " from " << c.from.left << "," << c.from.top;
  }
}

TEST(StretchSetup, ThePositionCheckMovesRectanglesThatStartOffTheirSurface) {
  auto op = [](RECTL r, LONG w, LONG h) {
    BitOperation b{};
    b.left = r.left;
    b.top = r.top;
    b.right = r.right;
    b.bottom = r.bottom;
    b.width = r.right - r.left;
    b.height = r.bottom - r.top;
    b.surfaceWidth = w;
    b.surfaceHeight = h;
    return b;
  };
  struct Case {
    RECTL to, from;
    bool mask;
    RECTL maskAt;
    ULONG expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 0, 5, 5}, false, {}, 1},
      {{-3, 0, 10, 10}, {0, 0, 5, 5}, false, {}, 1},    // the source moves along
      {{0, 0, 10, 10}, {-2, -2, 5, 5}, false, {}, 1},   // the destination moves along
      {{0, 0, 10, 10}, {20, 0, 25, 5}, false, {}, 0},   // source beyond its surface
      {{0, 0, 10, 10}, {-10, 0, -5, 5}, false, {}, 0},  // source wholly left of it
      {{0, 0, 10, 10}, {0, 0, 5, 5}, true, {-1, 0, 4, 5}, 0},
      {{0, 0, 10, 10}, {-1, 0, 4, 5}, true, {-1, 0, 4, 5}, 1},  // the mask goes with the source
      {{0, 0, 0, 10}, {0, 0, 5, 5}, false, {}, 0},
  };
  for (const Case& c : cases) {
    BitOperation d = op(c.to, 16, 16), s = op(c.from, 8, 8), m = op(c.maskAt, 8, 8);
    EXPECT_EQ(ConfirmStretchPosition(&d, &s, c.mask ? &m : nullptr), c.expected)
        << c.to.left << " " << c.from.left << " " << c.from.right;
  }
}

// The walk's runs, started part-way, are those of the model, on lengths up to the 16-bit
// limit (where a 16-bit error sum would wrap).
TEST(StretchSetup, AWalkStartedPartWayGivesTheRunsOfTheModel) {
  std::mt19937 random(3);
  for (int round = 0; round < 400; ++round) {
    LONG sw = std::uniform_int_distribution<LONG>(1, round < 200 ? 64 : 65535)(random);
    LONG dw = std::uniform_int_distribution<LONG>(1, round < 200 ? 64 : 65535)(random);
    if (round < 4) {
      sw = round % 2 == 0 ? 65535 : 40001;
      dw = round % 2 == 0 ? 40000 : 65535;
    }
    BitOperation d{}, s{};
    d.width = dw;
    s.width = sw;
    StretchAxis axis{};
    LONG small = std::min(sw, dw), larger = std::max(sw, dw);
    axis.small = static_cast<USHORT>(small);
    axis.quotient = static_cast<USHORT>(larger / small);
    axis.remainder = static_cast<USHORT>(larger % small);
    axis.type = dw > sw ? kStretchEnlarge : dw == sw ? kStretchEqual : kStretchColorOnColor;
    LONG a = std::uniform_int_distribution<LONG>(0, dw - 1)(random);
    LONG b = QueryStretchStart(&axis, &d, &s, a, 1);
    SetInitValueAndSum(&d, &s, &axis, a, b, 1);
    std::string what =
        std::to_string(sw) + " to " + std::to_string(dw) + " from " + std::to_string(a);
    if (axis.type == kStretchEnlarge) {
      LONG pos = a;
      for (LONG j = b; pos < dw && j < b + 50; ++j) {
        LONG end = NextRunEnd(&axis, pos, dw);
        for (LONG i = pos; i < end; ++i) ASSERT_EQ(SourceRun(i, dw, sw).first, j) << what;
        ASSERT_EQ(SourceRun(end - 1, dw, sw).first + 1,
                  end < dw ? SourceRun(end, dw, sw).first : sw)
            << what;
        pos = end;
      }
    } else if (axis.type == kStretchColorOnColor) {
      LONG pos = b;
      for (LONG i = a; i < dw && i < a + 50; ++i) {
        LONG end = NextRunEnd(&axis, pos, sw);
        SourceRunOf run = SourceRun(i, dw, sw);
        ASSERT_EQ(pos, run.first) << what;
        ASSERT_EQ(end, run.last) << what;
        pos = end;
      }
    } else {
      EXPECT_EQ(b, a);
    }
  }
}

}  // namespace stretch_test
}  // namespace
