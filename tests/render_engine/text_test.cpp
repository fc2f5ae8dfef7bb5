// Text output: random strings with and without opaque boxes, extra rectangles, clip regions,
// solid and pattern brushes and glyph positions given or enumerated in batches, against a
// model of the three layers; and the edge cases one at a time: glyph bit order, the mix
// ignored, pattern text continued across bands, glyphs cut at the band's edge.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "band_fixture.h"
#include "platform/graphics_objects.h"

namespace {
namespace text_test {

using qdtest::Bitmap;
using qdtest::Clip;

// The grey value of a colour with red in its low byte. Each product is divided by 100 and cut to a
// whole number before the sum, so white would reach only 76 + 150 + 28 = 254; the extra 1 for
// green of 254 or more makes it 255. Pure green gives 150 + 1 = 151.
BYTE Weighted(ULONG c) {
  ULONG red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  return static_cast<BYTE>(red * 30 / 100 + green * 59 / 100 + (green >= 254 ? 1 : 0) +
                           blue * 11 / 100);
}

// A glyph image of its own: rows of (width + 7) / 8 bytes.
struct Glyph {
  // The resize zeroes the storage, so a new glyph has no pixels set. The definition points at the
  // header and the header lies in the storage, so a copied Glyph would still point into the
  // original; that is why Text holds glyphs by unique_ptr.
  Glyph(LONG width, LONG height, POINTL origin) {
    rowBytes = (width + 7) / 8;
    storage.resize(sizeof(GLYPHBITS) + static_cast<size_t>(rowBytes * height));
    bits = reinterpret_cast<GLYPHBITS*>(storage.data());
    bits->ptlOrigin = origin;
    bits->sizlBitmap = {width, height};
    definition.pgb = bits;
  }
  // The leftmost pixel is the high bit of its byte: x = 9 is mask 0x40 in the row's second byte.
  // There is no range check, so callers keep x and y inside the glyph.
  bool Bit(LONG x, LONG y) const {
    return (bits->aj[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
  }
  void SetBit(LONG x, LONG y) {
    bits->aj[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  }
  LONG rowBytes;
  std::vector<BYTE> storage;
  GLYPHBITS* bits;
  GLYPHDEF definition{};
};

struct Text {
  std::vector<std::unique_ptr<Glyph>> glyphs;
  std::vector<GLYPHPOS> positions;
  // The position is stored before the move, since g is null afterwards. It keeps a pointer to the
  // glyph's definition, which stays valid when the vector grows because the glyph itself lives on
  // the heap. The handle is the glyph's index, starting at 0.
  void Add(std::unique_ptr<Glyph> g, POINTL at) {
    positions.push_back({static_cast<HGLYPH>(glyphs.size()), &g->definition, at});
    glyphs.push_back(std::move(g));
  }
};

// Right and bottom are exclusive, so an empty rectangle contains no pixel.
bool Inside(const RECTL& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class TextOut : public qdtest::BandFixture {
 protected:
  // Row by row from the top, so pixel (x, y) is at y * width + x; the comparisons below rely on
  // that order.
  std::vector<ULONG> Pixels() const {
    std::vector<ULONG> out;
    for (LONG y = 0; y < band->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < band->sizlBitmap.cx; ++x) out.push_back(Get(x, y));
    return out;
  }

  // Each call builds its own string object and deletes it before returning, which is why the
  // result is kept in a variable. With givePositions false the renderer has to enumerate the
  // glyphs instead of reading them from the object.
  BOOL Draw(const Text& text, bool givePositions, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
            BRUSHOBJ* fore, BRUSHOBJ* background, POINTL origin, MIX mix = 0x0D0D) {
    STROBJ* string = platform::CreateStringObject(
        text.positions.data(), static_cast<ULONG>(text.positions.size()), nullptr, givePositions);
    FONTOBJ font{};
    BOOL done = VXDrvTextOut(context, device, string, &font, clip, extra, opaque, fore, background,
                             &origin, mix);
    platform::DeleteStringObject(string);
    return done;
  }
};

// A brush's colour at destination (x, y) in the band's format: the solid colour, or the
// pattern pixel at ((x + origin x) mod w, (y + origin y + band offset) mod h).
struct BrushModel {
  ULONG solid = 0;
  const Bitmap* pattern = nullptr;
  POINTL origin{0, 0};
  LONG bandOffset = 0;
  bool grey = false;
  ULONG At(LONG x, LONG y) const {
    ULONG c = solid;
    if (pattern != nullptr) {
      // The remainder of a negative number is negative in C++, so the size is added and the
      // remainder taken again: x = -3 with width 7 gives -3, then 4, then 4. The band offset
      // counts only for rows, as bands follow each other down the page.
      LONG w = pattern->width(), h = pattern->height();
      c = pattern->Get(((x + origin.x) % w + w) % w, ((y + origin.y + bandOffset) % h + h) % h);
    }
    return grey ? Weighted(c) : c;
  }
};

TEST_F(TextOut, RandomStringsMatchTheModelOfTheThreeLayers) {
  // The fixed seed repeats the same cases on each run. An added or removed draw from the generator
  // shifts every case after it.
  std::mt19937 random(17);
  // Both ends are included.
  auto pick = [&](LONG lo, LONG hi) { return std::uniform_int_distribution<LONG>(lo, hi)(random); };
  Bitmap foreground(7, 5, BMF_24BPP);
  foreground.Randomize(1);
  Bitmap background(4, 6, BMF_24BPP);
  background.Randomize(2);
  for (ULONG kind : {VX_BAND_COLOR24, VX_BAND_GRAY8}) {
    StartPage(kind, kind == VX_BAND_COLOR24 ? VX_FLAG_BLUE_LOW : VX_FLAG_RED_LOW, 64, 24);
    const LONG bw = band->sizlBitmap.cx, bh = band->sizlBitmap.cy;
    for (int round = 0; round < 120; ++round) {
      // Offsets are whole band heights: 0, 24, 48 or 72. The foreground pattern has 5 rows, which
      // do not divide 24, so each offset starts it at a different row (0, 4, 3, 2).
      LONG offset = pick(0, 3) * 24;
      ASSERT_TRUE(VXSetBandOffset(context, offset));
      Text text;
      for (int g = pick(0, 45); g > 0; --g) {
        auto glyph =
            std::make_unique<Glyph>(pick(1, 17), pick(1, 12), POINTL{pick(-3, 2), pick(-9, 0)});
        for (LONG y = 0; y < glyph->bits->sizlBitmap.cy; ++y)
          for (LONG x = 0; x < glyph->bits->sizlBitmap.cx; ++x)
            if (random() % 3 == 0) glyph->SetBit(x, y);
        Text* t = &text;
        // The ranges reach past the band's edges so that glyphs are cut on them or miss the band
        // altogether.
        t->Add(std::move(glyph), {pick(-10, bw + 2), pick(-2, bh + 6)});
      }
      RECTL opaqueRect{pick(-5, bw), pick(-5, bh), 0, 0};
      opaqueRect.right = opaqueRect.left + pick(0, bw);
      opaqueRect.bottom = opaqueRect.top + pick(0, bh);
      bool withOpaque = round % 2 == 0;
      std::vector<RECTL> extras;
      for (int i = pick(0, 3); i > 0; --i) {
        LONG l = pick(-4, bw), t = pick(-4, bh);
        // Widths and heights are at least 1, so no random rectangle can be taken for the all-zero
        // one that ends the list.
        extras.push_back({l, t, l + pick(1, 30), t + pick(1, 3)});
      }
      extras.push_back({0, 0, 0, 0});
      std::vector<RECTL> clipRects;
      for (int i = pick(0, 3); i > 0; --i) {
        LONG l = pick(0, bw - 1), t = pick(0, bh - 1);
        clipRects.push_back({l, t, l + pick(1, bw), t + pick(1, bh)});
      }
      std::unique_ptr<Clip> clip;
      if (!clipRects.empty()) clip = std::make_unique<Clip>(clipRects);

      BrushModel fore, back;
      fore.grey = back.grey = kind == VX_BAND_GRAY8;
      fore.bandOffset = back.bandOffset = offset;
      POINTL origin{pick(-9, 9), pick(-9, 9)};
      fore.origin = back.origin = origin;
      BRUSHOBJ* foreBrush = nullptr;
      BRUSHOBJ* backBrush = nullptr;
      // The mask keeps the colour to 24 bits, away from 0xFFFFFFFF, which marks a brush as not
      // solid.
      BRUSHOBJ solidFore{static_cast<ULONG>(random()) & 0xFFFFFF, nullptr, 0};
      BRUSHOBJ solidBack{static_cast<ULONG>(random()) & 0xFFFFFF, nullptr, 0};
      // The choices depend on the round modulo 2 (box), 3 (pattern text), 4 (positions given) and
      // 5 (pattern box). Their pattern repeats after 60 rounds, so 120 rounds meet every
      // combination twice for each kind of band.
      if (round % 3 == 0) {
        foreBrush = PatternBrush(foreground, nullptr, nullptr);
        fore.pattern = &foreground;
      } else {
        foreBrush = &solidFore;
        fore.solid = solidFore.iSolidColor;
      }
      if (round % 5 < 2) {
        backBrush = PatternBrush(background, nullptr, nullptr);
        back.pattern = &background;
      } else {
        backBrush = &solidBack;
        back.solid = solidBack.iSolidColor;
      }

      Randomize(static_cast<unsigned>(round));
      // The model starts from the band's random contents, so pixels that no layer touches must
      // come back unchanged.
      std::vector<ULONG> expected = Pixels();
      // The opaque rectangle, when there is one, also limits the glyphs and the extra rectangles.
      // Several clip rectangles count as their union, and no clip leaves everything visible.
      auto visible = [&](LONG x, LONG y) {
        if (withOpaque && !Inside(opaqueRect, x, y)) return false;
        if (clipRects.empty()) return true;
        for (const RECTL& r : clipRects)
          if (Inside(r, x, y)) return true;
        return false;
      };
      for (LONG y = 0; y < bh; ++y) {
        for (LONG x = 0; x < bw; ++x) {
          if (!visible(x, y)) continue;
          ULONG& pixel = expected[static_cast<size_t>(y) * bw + x];
          // Later layers cover earlier ones: the box, then the glyphs, then the extra rectangles
          // in the text brush.
          if (withOpaque) pixel = back.At(x, y);
          for (size_t g = 0; g < text.positions.size(); ++g) {
            const GLYPHBITS* b = text.glyphs[g]->bits;
            // The glyph's top left corner is its position plus its origin: position 10 with origin
            // -3 starts at 7, so pixel 12 is glyph column 5.
            LONG gx = x - (text.positions[g].ptl.x + b->ptlOrigin.x);
            LONG gy = y - (text.positions[g].ptl.y + b->ptlOrigin.y);
            if (gx >= 0 && gy >= 0 && gx < b->sizlBitmap.cx && gy < b->sizlBitmap.cy &&
                text.glyphs[g]->Bit(gx, gy)) {
              pixel = fore.At(x, y);
            }
          }
          // Stops before the last entry, which is the end marker.
          for (size_t e = 0; e + 1 < extras.size(); ++e)
            if (Inside(extras[e], x, y)) pixel = fore.At(x, y);
        }
      }
      std::string what = "round " + std::to_string(round) + (withOpaque ? " opaque" : "") +
                         (fore.pattern ? " pattern text" : "") +
                         (back.pattern ? " pattern box" : "") + (clip ? " clipped" : "");
      // The mix repeats one code from 1 to 16 in both bytes, such as 13 for 0x0D0D. The model has
      // no mix, so the renderer must ignore it to match.
      ASSERT_TRUE(Draw(text, round % 4 < 2, clip ? clip->get() : nullptr, extras.data(),
                       withOpaque ? &opaqueRect : nullptr, foreBrush, backBrush, origin,
                       static_cast<MIX>(pick(1, 16) * 0x101)))
          << what;
      std::vector<ULONG> actual = Pixels();
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << what << " at " << i % bw << ", " << i / bw;
      }
    }
  }
}

TEST_F(TextOut, AGlyphOfNinePixelsHasTwoBytesARow) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 16, 4);
  Text text;
  auto glyph = std::make_unique<Glyph>(9, 2, POINTL{0, 0});
  // At position (3, 1) column 8 of row 0 lands on (11, 1), and column 7 of row 1 on (10, 2). The
  // second row starts at byte 2; with one byte a row, or with the bits taken low end first, other
  // pixels would be set.
  glyph->bits->aj[1] = 0x80;  // row 0, column 8
  glyph->bits->aj[2] = 0x01;  // row 1, column 7
  text.Add(std::move(glyph), {3, 1});
  BRUSHOBJ fore{0x123456, nullptr, 0}, back{0xFFFFFF, nullptr, 0};
  ASSERT_TRUE(Draw(text, true, nullptr, nullptr, nullptr, &fore, &back, {0, 0}));
  for (LONG y = 0; y < 4; ++y) {
    for (LONG x = 0; x < 16; ++x) {
      bool set = (x == 11 && y == 1) || (x == 10 && y == 2);
      EXPECT_EQ(Get(x, y), set ? 0x123456u : 0xFFFFFFu) << x << ", " << y;
    }
  }
}

// A pattern brush continues down the page: the string drawn in two bands (the second band's
// offset its height) gives the pixels of one band twice as high.
TEST_F(TextOut, PatternTextContinuesAcrossBands) {
  Bitmap pattern(5, 7, BMF_24BPP);
  pattern.Randomize(9);
  Text text;
  auto bar = std::make_unique<Glyph>(20, 16, POINTL{0, 0});
  // Fills 16 rows of 3 bytes, 48 in all, including the four unused bits at the end of each row.
  std::memset(bar->bits->aj, 0xFF, bar->storage.size() - sizeof(GLYPHBITS));
  text.Add(std::move(bar), {2, 0});
  BRUSHOBJ back{0xFFFFFF, nullptr, 0};

  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 24, 16);
  ASSERT_TRUE(Draw(text, true, nullptr, nullptr, nullptr, PatternBrush(pattern, nullptr, nullptr),
                   &back, {1, 2}));
  std::vector<ULONG> page = Pixels();

  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 24, 8);
  // One brush and one origin serve both bands, so the band offset alone has to move the pattern.
  // Page row 8 uses pattern row (8 + 2) mod 7 = 3, and row 0 of the second band (0 + 2 + 8) mod 7
  // = 3.
  BRUSHOBJ* brush = PatternBrush(pattern, nullptr, nullptr);
  ASSERT_TRUE(Draw(text, true, nullptr, nullptr, nullptr, brush, &back, {1, 2}));
  std::vector<ULONG> top = Pixels();
  ASSERT_TRUE(VXSetBandOffset(context, 8));
  Text lower;
  auto rest = std::make_unique<Glyph>(20, 16, POINTL{0, 0});
  std::memset(rest->bits->aj, 0xFF, rest->storage.size() - sizeof(GLYPHBITS));
  lower.Add(std::move(rest), {2, -8});  // the same string in the second band's coordinates
  // The band is not cleared first: the bar covers all 8 rows again, so it overwrites what the
  // first band left.
  ASSERT_TRUE(Draw(lower, true, nullptr, nullptr, nullptr, brush, &back, {1, 2}));
  std::vector<ULONG> bottom = Pixels();
  for (size_t i = 0; i < top.size(); ++i) {
    ASSERT_EQ(top[i], page[i]) << "first band, pixel " << i;
    ASSERT_EQ(bottom[i], page[i + top.size()]) << "second band, pixel " << i;
  }
}

// A string object whose glyphs come in batches draws what the same string with all its
// positions draws; so does any mix.
TEST_F(TextOut, BatchesOfGlyphsAndEveryMixDrawTheSamePixels) {
  StartPage(VX_BAND_GRAY8, VX_FLAG_RED_LOW, 96, 16);
  Text text;
  // Three full batches and five glyphs more, so the last batch is a partial one. Since 97 is 2
  // modulo 95, x advances by two pixels and wraps, staying within 0 to 94.
  for (LONG i = 0; i < 3 * static_cast<LONG>(platform::kGlyphBatch) + 5; ++i) {
    auto glyph = std::make_unique<Glyph>(3, 4, POINTL{0, -4});
    glyph->SetBit(i % 3, 1);
    glyph->SetBit(1, 3);
    text.Add(std::move(glyph), {i * 97 % 95, 5 + i % 7});
  }
  BRUSHOBJ fore{0x0000FF, nullptr, 0}, back{0x00FF00, nullptr, 0};
  RECTL box{10, 2, 80, 12};
  RECTL extra[] = {{0, 14, 96, 15}, {0, 0, 0, 0}};
  ASSERT_TRUE(Draw(text, true, nullptr, extra, &box, &fore, &back, {0, 0}));
  std::vector<BYTE> expected = Bytes();
  EXPECT_EQ(Get(10, 2), 151u) << "green box in grey";
  EXPECT_EQ(Get(9, 2), 255u);
  EXPECT_EQ(Get(0, 14), 255u) << "the bar lies outside the opaque box";
  for (MIX mix : {MIX{0x0D0D}, MIX{0x0606}, MIX{0x0B0B}, MIX{0x0701}}) {
    // Without the reset, pixels left by the previous drawing would hide any that this one misses.
    Fill(0xFF);
    ASSERT_TRUE(Draw(text, false, nullptr, extra, &box, &fore, &back, {0, 0}, mix));
    EXPECT_EQ(Bytes(), expected) << "mix " << mix;
  }
}

TEST_F(TextOut, EmptyExtraListsAndMissingObjectsDrawNothing) {
  StartPage(VX_BAND_COLOR24, VX_FLAG_BLUE_LOW, 16, 4);
  Text text;
  BRUSHOBJ fore{0, nullptr, 0}, back{0x00FF00, nullptr, 0};
  // The rectangle after the end marker is a valid one, so reading past the marker would show as
  // black pixels.
  RECTL none[] = {{0, 0, 0, 0}, {0, 0, 8, 2}};
  std::vector<BYTE> white = Bytes();
  ASSERT_TRUE(Draw(text, true, nullptr, none, nullptr, &fore, &back, {0, 0}));
  EXPECT_EQ(Bytes(), white) << "an extra list that starts with its end";
  RECTL box{0, 0, 4, 4};
  // The call still succeeds without an opaque brush. Both checks against white have to come before
  // the last drawing, which paints the box.
  EXPECT_TRUE(Draw(text, true, nullptr, nullptr, &box, &fore, nullptr, {0, 0}));
  EXPECT_EQ(Bytes(), white) << "no opaque brush";
  ASSERT_TRUE(Draw(text, true, nullptr, nullptr, &box, &fore, &back, {0, 0}));
  EXPECT_EQ(Get(3, 3), 0x00FF00u) << "an empty string still draws its opaque box";
}

}  // namespace text_test
}  // namespace
