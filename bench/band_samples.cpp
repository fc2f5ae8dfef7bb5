/*
 * Paints the sample bands pixel by pixel in memory. Each band builder fills its rows with 0xFF
 * first, which is already the blank band and the row padding, and then puts a photo or text
 * picture on top. Colour and grey take their pixels from the same two sources with the same fixed
 * seeds, so they show the same picture and repeated calls give identical bytes. The black band is
 * made from the finished grey one, by screening for photo and by a white test for text.
 */
#include "band_samples.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "coders/block_coders.h"

namespace qdbench {

namespace {

struct Colour {
  uint8_t r, g, b;
};

// The wave stays within 28 to 228 and the noise within -8 to 8, so a channel lies between 20 and
// 236 and never reaches white. One draw per pixel serves all three channels, so pixels must be
// visited in the same order to get the same picture.
Colour PhotoPixel(uint32_t x, uint32_t y, std::mt19937& random) {
  auto wave = [](double v) { return 128.0 + 100.0 * std::sin(v); };
  const int noise = static_cast<int>(random() % 17) - 8;
  auto clamp = [&](double v) { return static_cast<uint8_t>(std::clamp(v + noise, 1.0, 254.0)); };
  return {clamp(wave(x / 310.0 + y / 170.0)), clamp(wave(x / 450.0 - y / 260.0 + 1.0)),
          clamp(wave((x + y) / 380.0 + 2.0))};
}

// Glyph strokes: in each text line of 40 pixels, glyphs 24 pixels wide made of a few
// vertical and horizontal strokes 5 pixels thick, words of 3-8 glyphs; one word in ten is
// coloured.
std::vector<Colour> TextPicture(uint32_t width, uint32_t lines) {
  std::vector<Colour> picture(size_t{width} * lines, Colour{255, 255, 255});
  std::mt19937 random(17);
  const Colour inks[] = {{0, 0, 0}, {200, 20, 30}, {20, 40, 160}};
  for (uint32_t top = 4; top + 32 <= lines; top += 40) {
    uint32_t x = 120;
    // A word is at most 8 glyphs of 24 pixels, 192 in all, so one begun here ends inside the row;
    // the stroke loop over xx relies on this and has no bound of its own.
    while (x + 200 < width) {
      const unsigned glyphs = 3 + random() % 6;
      const Colour ink = random() % 10 == 0 ? inks[1 + random() % 2] : inks[0];
      for (unsigned g = 0; g < glyphs; ++g, x += 24) {
        const unsigned strokes = 2 + random() % 3;
        for (unsigned s = 0; s < strokes; ++s) {
          const bool vertical = random() % 2 == 0;
          const uint32_t sx = x + (vertical ? random() % 16 : 0);
          const uint32_t sy = top + (vertical ? 0 : random() % 27);
          const uint32_t w = vertical ? 5 : 20;
          const uint32_t h = vertical ? 32 : 5;
          for (uint32_t yy = sy; yy < sy + h && yy < lines; ++yy) {
            for (uint32_t xx = sx; xx < sx + w; ++xx) picture[size_t{yy} * width + xx] = ink;
          }
        }
      }
      x += 24;
    }
  }
  return picture;
}

// The weights add up to 100, so white stays exactly 255, which the text case of BlackBand tests
// for; the red ink gives 7510 / 100 = 75.
uint8_t GreyOf(Colour c) { return static_cast<uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100); }

}  // namespace

const char* BandName(BandKind kind) {
  switch (kind) {
    case BandKind::Photo: return "Photo";
    case BandKind::Text: return "Text";
    case BandKind::Blank: return "Blank";
  }
  return "";
}

Band ColourBand(BandKind kind) { return ColourBand(kind, kBandWidth, kBandLines); }

Band ColourBand(BandKind kind, uint32_t width, uint32_t lines) {
  Band band{width, lines, (3 * width + 3) / 4 * 4, {}};
  band.bytes.assign(size_t{band.stride} * band.lines, 0xFF);
  std::mt19937 random(5);
  const std::vector<Colour> text =
      kind == BandKind::Text ? TextPicture(band.width, band.lines) : std::vector<Colour>{};
  for (uint32_t y = 0; y < band.lines && kind != BandKind::Blank; ++y) {
    for (uint32_t x = 0; x < band.width; ++x) {
      const Colour c =
          kind == BandKind::Photo ? PhotoPixel(x, y, random) : text[size_t{y} * band.width + x];
      uint8_t* at = &band.bytes[size_t{y} * band.stride + 3 * x];
      at[0] = c.b;
      at[1] = c.g;
      at[2] = c.r;
    }
  }
  return band;
}

Band GreyBand(BandKind kind) {
  Band band{kBandWidth, kBandLines, (kBandWidth + 3) / 4 * 4, {}};
  band.bytes.assign(size_t{band.stride} * band.lines, 0xFF);
  std::mt19937 random(5);
  const std::vector<Colour> text =
      kind == BandKind::Text ? TextPicture(band.width, band.lines) : std::vector<Colour>{};
  for (uint32_t y = 0; y < band.lines && kind != BandKind::Blank; ++y) {
    for (uint32_t x = 0; x < band.width; ++x) {
      const Colour c =
          kind == BandKind::Photo ? PhotoPixel(x, y, random) : text[size_t{y} * band.width + x];
      band.bytes[size_t{y} * band.stride + x] = GreyOf(c);
    }
  }
  return band;
}

Band BlackBand(BandKind kind) {
  // The bits are rounded up to bytes and these to a multiple of 4: 4728 pixels take 591 bytes and
  // a stride of 592.
  Band band{kBandWidth, kBandLines, ((kBandWidth + 7) / 8 + 3) / 4 * 4, {}};
  band.bytes.assign(size_t{band.stride} * band.lines, 0xFF);
  if (kind == BandKind::Blank) return band;
  const Band grey = GreyBand(kind);
  uint8_t gamma[256];
  for (int i = 0; i < 256; ++i) gamma[i] = static_cast<uint8_t>(i);
  for (uint32_t y = 0; y < band.lines; ++y) {
    const uint8_t* source = &grey.bytes[size_t{y} * grey.stride];
    uint8_t* line = &band.bytes[size_t{y} * band.stride];
    if (kind == BandKind::Photo) {
      ZHHalftone(line, source, gamma, 0, static_cast<LONG>(y), band.width, 1);
    } else {
      for (uint32_t x = 0; x < band.width; ++x) {
        // The leftmost pixel is the high bit and ink clears it: x = 10 clears 0x20 in byte 1.
        // Coloured ink turns black too, since its grey is below 255.
        if (source[x] != 0xFF) line[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      }
    }
  }
  return band;
}

std::vector<uint8_t> SampleColourTable() {
  // i varies slowest and k fastest, three bytes a node: node (1, 2, 3) starts at 3 * (289 + 34 +
  // 3) = 978.
  std::vector<uint8_t> table(17 * 17 * 17 * 3);
  // Steps of 16 would end at 256, so the last level is set to 255 to fit a byte.
  auto level = [](int n) { return n == 16 ? 255.0 : 16.0 * n; };
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 17; ++j) {
      for (int k = 0; k < 17; ++k) {
        const double grey = (level(i) + level(j) + level(k)) / 3;
        const double v[3] = {level(i), level(j), level(k)};
        for (int c = 0; c < 3; ++c) {
          const double boosted = grey + 1.15 * (v[c] - grey);
          table[3 * (289 * i + 17 * j + k) + c] =
              static_cast<uint8_t>(std::clamp(255.0 * std::pow(boosted / 255.0, 1.1), 0.0, 255.0));
        }
      }
    }
  }
  return table;
}

}  // namespace qdbench
