// Realistic bands of an A4 page at 600 dpi for the coder benchmarks: 4,724 pixels padded to
// 4,728 (a multiple of 8), 144 lines, in 24-bit colour, 8-bit grey and 1-bit black.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdbench {

inline constexpr uint32_t kBandWidth = 4728;
inline constexpr uint32_t kBandWidth32 = 4736;
inline constexpr uint32_t kBandLines = 144;

enum class BandKind { Photo, Text, Blank };

const char* BandName(BandKind kind);

struct Band {
  uint32_t width = 0;
  uint32_t lines = 0;
  uint32_t stride = 0;
  std::vector<uint8_t> bytes;

  uint64_t pixels() const { return uint64_t{width} * lines; }
};

// Photo: smooth colour gradients with fine noise. Text: black and some coloured glyph
// strokes on white, lines of text 40 pixels high. Blank: white.
Band ColourBand(BandKind kind);
// The same pictures at any size, rows at the graphics driver's band stride (3 width rounded
// up to 4 bytes): a whole page, for instance.
Band ColourBand(BandKind kind, uint32_t width, uint32_t lines);
Band GreyBand(BandKind kind);
// Black plane, 1 = white: text is the text band's ink; photo is the grey photo screened
// with the grey screen.
Band BlackBand(BandKind kind);

// A colour table with a gentle, smooth correction (17 x 17 x 17 x 3 bytes).
std::vector<uint8_t> SampleColourTable();

}  // namespace qdbench
