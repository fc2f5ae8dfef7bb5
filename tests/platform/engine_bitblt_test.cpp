// EngBitBlt and EngCopyBits against a per-pixel model: every target pixel becomes the
// truth-table result of its ROP3 (chosen by the mask bit) on the pixels as they were before
// the call, which is also what a copy through a separate buffer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "engine_fixtures.h"

namespace {

using qdtest::Bitmap;

// The model's own description of a brush, kept apart from the BRUSHOBJ the engine gets. Values and
// mask are stored row by row with width * height entries, and one index serves both. Without
// values the brush is solid and width and height are not read.
struct Pattern {
  LONG width = 0;
  LONG height = 0;
  std::vector<ULONG> values;  // target values
  std::vector<ULONG> mask;    // brush mask bits, or empty
  ULONG solid = 0;
  bool IsSolid() const { return values.empty(); }
};

// The arguments of one call, shared by the model and the engine. Expected reads only pattern and
// RunBlit passes only brush, so a test has to set both to the same brush or the comparison means
// nothing. The pointers are borrowed and must outlive the Blit's use.
struct Blit {
  Bitmap* target = nullptr;
  Bitmap* source = nullptr;
  Bitmap* mask = nullptr;
  const Pattern* pattern = nullptr;
  BRUSHOBJ* brush = nullptr;
  // The target position at which the pattern's pixel (0, 0) lies; the pattern repeats from there
  // in all directions.
  POINTL brushOrigin{0, 0};
  RECTL rect{0, 0, 0, 0};
  POINTL sourceAt{0, 0};
  POINTL maskAt{0, 0};
  // Without a value no clip object is passed at all; an empty list, by contrast, makes the model
  // paint nothing.
  std::optional<std::vector<RECTL>> clip;
  // Both bytes are 0xCC, a plain source copy, so the mask bit makes no difference by default.
  ROP4 rop4 = 0xCCCC;
  XLATEOBJ* xlate = nullptr;
};

// The % operator keeps the sign of its left operand, so pixels left of or above the brush origin
// would give a negative index. Adding m repairs that: Mod(-2, 8) is (-2 + 8) % 8 = 6.
LONG Mod(LONG a, LONG m) { return ((a % m) + m) % m; }

// Right and bottom are exclusive, so a rectangle with left equal to right contains no pixel.
bool Inside(const RECTL& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The pixels of the target after the blit, by the model.
std::vector<ULONG> Expected(const Blit& b) {
  Bitmap& t = *b.target;
  std::vector<ULONG> before = t.Pixels();
  std::vector<ULONG> sourceBefore = b.source != nullptr ? b.source->Pixels() : std::vector<ULONG>{};
  // Starting from the old pixels means that each continue below leaves its pixel unchanged.
  std::vector<ULONG> out = before;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case. The other depths give 1
  // at 1 bpp and 0xFFFFFF at 24 bpp.
  ULONG bits = t.bpp() == 32 ? 0xFFFFFFFF : (1u << t.bpp()) - 1;
  // The low byte applies where the mask bit is 1 and the high byte where it is 0: 0xAAF0 gives fg
  // 0xF0 (pattern) and bg 0xAA (target unchanged).
  BYTE fg = static_cast<BYTE>(b.rop4);
  BYTE bg = static_cast<BYTE>(b.rop4 >> 8);
  for (LONG y = b.rect.top; y < b.rect.bottom; ++y) {
    for (LONG x = b.rect.left; x < b.rect.right; ++x) {
      if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
      if (b.clip && std::none_of(b.clip->begin(), b.clip->end(),
                                 [&](const RECTL& r) { return Inside(r, x, y); })) {
        continue;
      }
      ULONG s = 0;
      if (b.source != nullptr) {
        LONG sx = b.sourceAt.x + x - b.rect.left;
        LONG sy = b.sourceAt.y + y - b.rect.top;
        // A target pixel whose source pixel does not exist stays as it was, whatever the ROP would
        // have made of it.
        if (sx < 0 || sy < 0 || sx >= b.source->width() || sy >= b.source->height()) continue;
        s = XLATEOBJ_iXlate(b.xlate,
                            sourceBefore[static_cast<size_t>(sy * b.source->width() + sx)]) &
            bits;
      }
      ULONG p = 0;
      bool maskBit = true;
      if (b.pattern != nullptr) {
        if (b.pattern->IsSolid()) {
          p = b.pattern->solid & bits;
        } else {
          // With origin {2, 7} and an 8 × 8 pattern, target pixel (0, 0) takes row Mod(-7, 8) = 1
          // and column Mod(-2, 8) = 6, which is index 14.
          size_t i =
              static_cast<size_t>(Mod(y - b.brushOrigin.y, b.pattern->height) * b.pattern->width +
                                  Mod(x - b.brushOrigin.x, b.pattern->width));
          p = b.pattern->values[i];
          if (!b.pattern->mask.empty()) maskBit = b.pattern->mask[i] != 0;
        }
      }
      // Placed after the brush so that an explicit mask replaces the bit taken from the brush
      // mask. Target pixels for which the mask has no pixel are left unchanged.
      if (b.mask != nullptr) {
        LONG mx = b.maskAt.x + x - b.rect.left;
        LONG my = b.maskAt.y + y - b.rect.top;
        if (mx < 0 || my < 0 || mx >= b.mask->width() || my >= b.mask->height()) continue;
        maskBit = b.mask->Get(mx, my) != 0;
      }
      size_t i = static_cast<size_t>(y * t.width() + x);
      // Inverting operations can set bits above the pixel's depth, so the result is cut to the
      // width that Pixels() is compared at.
      out[i] = qdtest::TruthTableRop(maskBit ? fg : bg, before[i], s, p) & bits;
    }
  }
  return out;
}

// Makes the engine call that Expected models. The rectangle and points are copied because the
// engine takes pointers to non-const values while the Blit is const.
BOOL RunBlit(const Blit& b) {
  // Declared at function level so that the clip object lives until EngBitBlt has returned; it
  // stays null when the Blit has no clip.
  std::unique_ptr<qdtest::Clip> clip;
  if (b.clip) clip = std::make_unique<qdtest::Clip>(*b.clip);
  RECTL rect = b.rect;
  POINTL sourceAt = b.sourceAt;
  POINTL maskAt = b.maskAt;
  POINTL brushOrigin = b.brushOrigin;
  return EngBitBlt(b.target->so(), b.source != nullptr ? b.source->so() : nullptr,
                   b.mask != nullptr ? b.mask->so() : nullptr, clip ? clip->get() : nullptr,
                   b.xlate, &rect, &sourceAt, &maskAt, b.brush, &brushOrigin, b.rop4);
}

// The model has to run first, since it reads the target's pixels and the engine call overwrites
// them. A failed ASSERT leaves only this helper, so a calling loop goes on with its next case.
void ExpectBlit(const Blit& b, const std::string& what) {
  std::vector<ULONG> expected = Expected(b);
  ASSERT_TRUE(RunBlit(b)) << what;
  std::vector<ULONG> got = b.target->Pixels();
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], expected[i]) << what << " at x " << i % static_cast<size_t>(b.target->width())
                                   << ", y " << i / static_cast<size_t>(b.target->width());
  }
}

// A pattern brush of random target values (8 × 8, optionally with a random mask).
struct PatternBrush {
  PatternBrush(Bitmap& target, ULONG format, unsigned seed, bool withMask)
      : bitmap(8, 8, format), maskBitmap(8, 8, BMF_1BPP) {
    // The two seeds differ so that pattern and mask are not filled from the same random sequence.
    bitmap.Randomize(seed);
    maskBitmap.Randomize(seed + 1);
    pattern.width = 8;
    pattern.height = 8;
    // The brush is created without a translation, so these raw pixels count as target values. That
    // holds only if format is the target's own format.
    pattern.values = bitmap.Pixels();
    if (withMask) pattern.mask = maskBitmap.Pixels();
    brush = platform::CreatePatternBrush(target.hsurf(), bitmap.so(),
                                         withMask ? maskBitmap.so() : nullptr, nullptr, HS_DDI_MAX);
  }
  // The destructor's body runs before the members are destroyed, so the brush goes while its
  // bitmaps still exist.
  ~PatternBrush() { platform::DeleteBrush(brush); }
  Bitmap bitmap;
  Bitmap maskBitmap;
  Pattern pattern;
  BRUSHOBJ* brush;
};

// One depth with eight pixels in a byte, one with a byte for each pixel and one with three bytes
// for each pixel.
const ULONG kFormats[] = {BMF_1BPP, BMF_8BPP, BMF_24BPP};

TEST(EngineBitBlt, EveryRop3OnEveryDepthMatchesItsTruthTable) {
  for (ULONG format : kFormats) {
    for (int rop = 0; rop < 256; ++rop) {
      Bitmap target(21, 5, format);
      Bitmap source(21, 5, format);
      target.Randomize(static_cast<unsigned>(rop));
      source.Randomize(static_cast<unsigned>(rop) + 1000);
      PatternBrush brush(target, format, static_cast<unsigned>(rop) + 2000, false);
      Blit b;
      b.target = &target;
      b.source = &source;
      b.pattern = &brush.pattern;
      b.brush = brush.brush;
      b.brushOrigin = {3, 1};
      b.rect = {3, 1, 20, 5};  // starts and ends inside a byte at 1 bpp
      // At 1 bpp the copy starts at bit 1 of the source but at bit 3 of the target, so the bits
      // have to be shifted and not just copied by bytes.
      b.sourceAt = {1, 0};
      // The same code goes in both bytes, for example 0x5A5A for rop 0x5A, so the result does not
      // depend on a mask.
      b.rop4 = static_cast<ROP4>(rop | (rop << 8));
      ExpectBlit(b, "format " + std::to_string(format) + " rop " + std::to_string(rop));
    }
  }
}

TEST(EngineBitBlt, Rop4ChoosesByTheMaskBit) {
  std::mt19937 random(7);
  for (ULONG format : kFormats) {
    for (int i = 0; i < 24; ++i) {
      Bitmap target(19, 6, format);
      Bitmap source(19, 6, format);
      Bitmap mask(23, 9, BMF_1BPP);
      target.Randomize(random());
      source.Randomize(random());
      mask.Randomize(random());
      // Limiting the colour to 24 bits keeps it from being BRUSH_REALIZE, for which
      // CreateSolidBrush returns null.
      BRUSHOBJ* solid = platform::CreateSolidBrush(random() & 0xFFFFFF);
      Pattern p;
      // Leaving values empty makes the pattern solid; the model then cuts this colour to the
      // target's depth, which at 1 bpp leaves its lowest bit.
      p.solid = solid->iSolidColor;
      Blit b;
      b.target = &target;
      b.source = &source;
      b.mask = &mask;
      b.pattern = &p;
      b.brush = solid;
      b.rect = {1, 1, 18, 6};
      // The 17 × 5 rectangle uses mask columns 5 to 21 and rows 2 to 6, which all lie within the
      // 23 × 9 mask.
      b.maskAt = {5, 2};
      // The first two rounds are fixed: 0xAACC copies the source where the mask is 1 and keeps the
      // target elsewhere, and 0xCCAA does the reverse. Later rounds draw both bytes at random.
      b.rop4 = i == 0 ? 0xAACC : i == 1 ? 0xCCAA : random() & 0xFFFF;
      ExpectBlit(b, "format " + std::to_string(format) + " rop4 " + std::to_string(b.rop4));
      platform::DeleteBrush(solid);
    }
  }
}

TEST(EngineBitBlt, WithoutAMaskTheBrushMaskDecidesOrTheForegroundAlone) {
  for (ULONG format : kFormats) {
    Bitmap target(20, 10, format);
    target.Randomize(3);
    PatternBrush masked(target, format, 4, true);
    Blit b;
    b.target = &target;
    b.pattern = &masked.pattern;
    b.brush = masked.brush;
    b.brushOrigin = {2, 7};
    b.rect = {0, 0, 20, 10};
    b.rop4 = 0xAAF0;  // pattern where the brush mask is 1, else unchanged
    ExpectBlit(b, "brush mask, format " + std::to_string(format));

    PatternBrush plain(target, format, 5, false);
    b.pattern = &plain.pattern;
    b.brush = plain.brush;
    // The background 0x55 inverts the target, so applying it by mistake to even one pixel would
    // show up.
    b.rop4 = 0x55F0;
    Blit foregroundOnly = b;
    foregroundOnly.rop4 = 0xF0F0;
    std::vector<ULONG> expected = Expected(foregroundOnly);
    ASSERT_TRUE(RunBlit(b));
    EXPECT_EQ(target.Pixels(), expected) << "no mask anywhere: the foreground everywhere";
  }
}

TEST(EngineBitBlt, CopiesWithinOneSurfaceEqualCopiesThroughABuffer) {
  // Both signs of each direction occur because an overlapping copy has to walk away from the
  // pixels it still needs, and which way that is depends on the sign.
  struct Move {
    LONG dx;
    LONG dy;
  };
  const Move moves[] = {{1, 1},  {-1, 1}, {1, -1}, {-1, -1}, {3, 0},
                        {-3, 0}, {0, 2},  {0, -2}, {5, 3}};
  for (ULONG format : kFormats) {
    for (const Move& m : moves) {
      for (bool clipped : {false, true}) {
        Bitmap surface(24, 12, format);
        surface.Randomize(static_cast<unsigned>(m.dx * 31 + m.dy));
        Blit b;
        b.target = &surface;
        b.source = &surface;
        // The block is 12 × 5 pixels, so each move overlaps its source, and even the largest, {5,
        // 3}, ends at column 23 and row 12, still within the surface.
        b.sourceAt = {6, 4};
        b.rect = {6 + m.dx, 4 + m.dy, 18 + m.dx, 9 + m.dy};
        // With several clip rectangles, painting one may overwrite source pixels that another
        // still has to read, which a choice of scan direction inside each rectangle does not
        // prevent.
        if (clipped) b.clip = std::vector<RECTL>{{0, 0, 10, 6}, {12, 0, 24, 6}, {0, 6, 24, 12}};
        ExpectBlit(b, "format " + std::to_string(format) + " move " + std::to_string(m.dx) + "," +
                          std::to_string(m.dy) + (clipped ? " clipped" : ""));
      }
    }
  }
}

TEST(EngineBitBlt, ComplexClipsPaintOnlyInsideTheirRectangles) {
  for (ULONG format : kFormats) {
    Bitmap target(40, 30, format);
    Bitmap source(40, 30, format);
    target.Randomize(1);
    source.Randomize(2);
    Blit b;
    b.target = &target;
    b.source = &source;
    b.rect = {0, 0, 40, 30};
    b.clip = std::vector<RECTL>{{1, 1, 9, 5}, {20, 3, 33, 17}, {5, 20, 38, 29}};
    // 0x66 is source XOR target. Painting a pixel twice would restore its old value, so this also
    // catches overlapping pieces.
    b.rop4 = 0x6666;
    ExpectBlit(b, "format " + std::to_string(format));
  }
}

TEST(EngineBitBlt, RectanglesRunningOffTheirSurfacesAreCut) {
  for (ULONG format : kFormats) {
    Bitmap target(30, 10, format);
    Bitmap source(20, 8, format);
    target.Randomize(8);
    source.Randomize(9);
    Blit b;
    b.target = &target;
    b.source = &source;
    b.rect = {0, 0, 30, 10};
    b.sourceAt = {0, 0};
    ExpectBlit(b, "source smaller than the target rectangle");
    b.rect = {-4, -2, 40, 20};
    // Target pixel (x, y) now reads source pixel (x + 2, y + 1), so the 20 × 8 source reaches only
    // target columns 0 to 17 and rows 0 to 6.
    b.sourceAt = {-2, -1};
    ExpectBlit(b, "negative origins and a rectangle beyond the target");
    EXPECT_EQ(target.Get(25, 5), Expected(b)[5 * 30 + 25]) << "beyond the source: untouched";
  }
}

TEST(EngineBitBlt, ExtremeCoordinatesReachNothing) {
  Bitmap target(8, 8, BMF_8BPP);
  Bitmap source(8, 8, BMF_8BPP);
  source.Randomize(4);
  RECTL huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  // For target pixel (3, 3) the source column is INT32_MAX + 3 - INT32_MIN = 2^32 + 2, and the row
  // is 3. In 32 bits the column would wrap to 2 and wrongly name an existing pixel.
  POINTL far{INT32_MAX, INT32_MIN};
  EXPECT_TRUE(EngCopyBits(target.so(), source.so(), nullptr, nullptr, &huge, &far));
  EXPECT_EQ(target.Get(3, 3), 0u);
  // The width is 2^32 - 1, more than a LONG can hold. A stretch of that size is refused, while the
  // copy above succeeds and paints nothing.
  RECTL farStretch{INT32_MIN, 0, INT32_MAX, 8};
  RECTL from{0, 0, 8, 8};
  EXPECT_FALSE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr,
                             &farStretch, &from, nullptr, COLORONCOLOR));
}

TEST(EngineBitBlt, SourcesOfAnyDepthGoThroughTheTranslation) {
  ULONG greys[16];
  // Entry i repeats its digit in all six places, so 15 becomes 0xFFFFFF. Sixteen entries cover
  // each value a 4 bpp pixel can have.
  for (ULONG i = 0; i < 16; ++i) greys[i] = i * 0x111111;
  XLATEOBJ fourToColour{0, XO_TABLE, PAL_INDEXED, PAL_RGB, 16, greys};
  Bitmap target(13, 4, BMF_24BPP);
  Bitmap source(16, 4, BMF_4BPP);
  source.Randomize(11);
  Blit b;
  b.target = &target;
  b.source = &source;
  b.rect = {0, 0, 13, 4};
  b.sourceAt = {3, 0};  // odd nibble first
  b.xlate = &fourToColour;
  ExpectBlit(b, "4 bpp to 24 bpp");

  ULONG mono[2] = {0x000000, 0xFFFFFF};
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  HPALETTE two = EngCreatePalette(PAL_INDEXED, 2, mono, 0, 0, 0);
  XLATEOBJ* toMono = platform::CreateXlateObj(rgb, two);
  Bitmap colour(9, 3, BMF_24BPP);
  colour.Randomize(12);
  colour.Set(0, 0, 0xFFFFFF);
  // A dark grey that is in neither palette entry; it lies nearer to 0x000000 than to 0xFFFFFF and
  // so must become index 0.
  colour.Set(1, 0, 0x101010);
  Bitmap monoTarget(9, 3, BMF_1BPP);
  Blit m;
  m.target = &monoTarget;
  m.source = &colour;
  m.rect = {0, 0, 9, 3};
  m.xlate = toMono;
  ExpectBlit(m, "24 bpp to 1 bpp by the nearest colour");
  EXPECT_EQ(monoTarget.Get(0, 0), 1u);
  EXPECT_EQ(monoTarget.Get(1, 0), 0u);
  platform::DeleteXlateObj(toMono);
  EngDeletePalette(rgb);
  EngDeletePalette(two);
}

TEST(EngineBitBlt, RunLengthSourcesAreDecoded) {
  // 6 × 3, bottom line first: "3 × 7, 2 × 9, end of line", an absolute run of 4, a delta,
  // then end of bitmap.
  std::vector<BYTE> rle{3, 7, 2, 9, 0, 0, 0, 4, 1, 2, 3, 4, 0, 2, 1, 1, 1, 5, 0, 1};
  // Encoded data has no fixed row length, so its size is passed where other bitmaps have their
  // stride. The absolute run ends at column 4 of the middle line; the delta (1, 1) then moves to
  // column 5 of the top line, where the run "1 × 5" writes the 5.
  HBITMAP h = EngCreateBitmap({6, 3}, static_cast<LONG>(rle.size()), BMF_8RLE, 0, rle.data());
  ASSERT_NE(h, nullptr);
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(h));
  Bitmap target(6, 3, BMF_8BPP);
  RECTL rect{0, 0, 6, 3};
  POINTL at{0, 0};
  ASSERT_TRUE(EngCopyBits(target.so(), so, nullptr, nullptr, &rect, &at));
  EXPECT_EQ(target.Pixels(), (std::vector<ULONG>{0, 0, 0, 0, 0, 5,  // top line: after the delta
                                                 1, 2, 3, 4, 0, 0,  //
                                                 7, 7, 7, 9, 9, 0}));
  EngUnlockSurface(so);
  EngDeleteSurface(reinterpret_cast<HSURF>(h));
}

TEST(EngineBitBlt, RefusesWhatItCannotDraw) {
  Bitmap target(8, 8, BMF_8BPP);
  RECTL rect{0, 0, 8, 8};
  POINTL at{0, 0};
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, &at, nullptr,
                         nullptr, nullptr, 0xCCCC))
      << "the operation needs a source";
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr,
                         nullptr, nullptr, 0xF0F0))
      << "the operation needs a brush";
  // Blackness needs neither source nor brush, so it is the missing target rectangle that makes
  // this call fail.
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, 0x0000));
  // The fields look plausible, but the object did not come from EngCreateClip, so the engine has
  // no region for it.
  CLIPOBJ forged{0, {0, 0, 8, 8}, DC_COMPLEX, FC_COMPLEX, TC_RECTANGLES, 0};
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, &forged, nullptr, &rect, nullptr, nullptr,
                         nullptr, nullptr, 0x0000));
  SURFOBJ copy = *target.so();
  EXPECT_FALSE(EngCopyBits(&copy, target.so(), nullptr, nullptr, &rect, &at))
      << "a SURFOBJ the engine did not hand out";
  // Whiteness reads no source and no pattern, so the null arguments refused above are accepted
  // here.
  EXPECT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr,
                        nullptr, nullptr, 0xFFFF));
  EXPECT_EQ(target.Get(7, 7), 0xFFu);
}

}  // namespace
