// The four merge routines on small hand-made band images, against a pixel model: pixel x of
// band row i is a stamp pixel when watermark bit x is set, x lies within the band's padded
// width, and bit (7 - x mod 8) of the density byte of line i mod 8 is set.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/wingdi.h"
#include "stamp/watermark_masking.h"
#include "stamp/watermark_patterns.h"

namespace {
namespace watermark_masking_test {

// Eight bytes are 64 pixels, eight more than the band's 56, which leaves room for ink that must
// not reach the band.
constexpr DWORD kRowBytes = 8;  // the watermark is 64 pixels wide
constexpr DWORD kRows = 12;
constexpr LONG kPixels = 56;  // the band's padded width is narrower
// 0xEE is 238, which is no background value, colour component or grey of the colour and grey
// tests, so a write past a row's end shows.
constexpr BYTE kGuard = 0xEE;

// A watermark of kRows rows: random ink, with rows that show the edge cases.
class Marks {
 public:
  // The generator's seed is fixed, so the ink is the same in every run. Rows 3 to 6 are then
  // cleared and inked by hand, and the header and band pointer are filled in as the merge routines
  // expect them.
  Marks() : bits_(kRowBytes * kRows, 0) {
    std::mt19937 random(11);
    // Combining two random values with AND leaves about a quarter of the bits set, so inked and
    // blank pixels both occur often.
    for (BYTE& b : bits_) b = static_cast<BYTE>(random() & random());
    ClearRow(3);  // no ink at all
    ClearRow(4);
    Set(2, 4);  // ink only at the left: its extent ends at pixel 32
    ClearRow(5);
    Set(60, 5);  // ink only beyond the band's width
    ClearRow(6);
    // A right bound of 32 left over from row 4 would cut off both of these pixels, so the merge
    // has to find the extent afresh for each row.
    Set(50, 6);  // ink at the right, after the narrow row 4
    Set(55, 6);
    std::memset(&state_, 0, sizeof state_);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 8 * kRowBytes;
    // Negative for a top-down image: row 0 is the first in memory, as At and Set assume.
    header.biHeight = -static_cast<LONG>(kRows);
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::memcpy(state_.bitmapInfo, &header, sizeof header);
    // The state points into this object's own vector. A copied Marks would still point at the
    // original's bits, and resizing bits_ would leave the pointer dangling.
    state_.bandBits = bits_.data();
    state_.bandBitsSize = static_cast<DWORD>(bits_.size());
  }
  bool At(LONG x, DWORD y) const { return (bits_[y * kRowBytes + x / 8] >> (7 - x % 8)) & 1; }
  const WatermarkState* State() const { return &state_; }

 private:
  void ClearRow(DWORD y) { std::memset(&bits_[y * kRowBytes], 0, kRowBytes); }
  // The leftmost pixel is the highest bit of its byte. Pixel 50 is in byte 6, and 50 mod 8 is 2,
  // so the mask is 0x80 >> 2 = 0x20.
  void Set(LONG x, DWORD y) { bits_[y * kRowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8)); }
  std::vector<BYTE> bits_;
  WatermarkState state_;
};

// The pattern tiles the band every eight pixels in both directions: pixel 10 of row 9 reads bit 5
// of byte 1.
bool DensityBit(const BYTE* density, LONG x, DWORD i) {
  return (density[i % 8] >> (7 - x % 8)) & 1;
}

// The expected result for a single pixel, worked out without the extents that the merge routines
// use. The width test keeps out row 5's ink at pixel 60.
bool StampPixel(const Marks& marks, const BYTE* density, LONG x, DWORD i) {
  return x < kPixels && marks.At(x, i) && DensityBit(density, x, i);
}

// With every density bit set, the watermark bits alone decide which pixels are stamped.
const BYTE kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The densities each merge is run with: solid, a sparse 300-dpi one, a 600-dpi one.
const BYTE* const kDensities[] = {kSolid, DensityTable300[5], DensityTable600[0]};

StampInfo Coloured(BYTE red, BYTE green, BYTE blue) {
  StampInfo stamp{};
  stamp.ColorRed = red;
  stamp.ColorGreen = green;
  stamp.ColorBlue = blue;
  return stamp;
}

struct Colour {
  BYTE red, green, blue;
  BYTE grey;  // (6 green + 3 red + blue) / 10, worked out by hand
};
// The division cuts the fraction off: pure red gives 3 x 255 / 10 = 76.5, kept as 76, and the last
// entry gives (1200 + 30 + 77) / 10 = 130.7, kept as 130.
const Colour kColours[] = {
    {0, 0, 0, 0},       {255, 255, 255, 255}, {255, 0, 0, 76},
    {0, 255, 0, 153},   {0, 0, 255, 25},      {0, 255, 255, 178},
    {255, 0, 255, 102}, {255, 255, 0, 229},   {10, 200, 77, 130},
};

// Band rows of `bytes` bytes each, spaced further apart so that guard bytes follow each row.
struct Band {
  // The whole buffer is filled with guard bytes first and the rows are written over it, which
  // leaves 12 guard bytes behind each row. A colour row of 168 bytes thus has a stride of 180.
  Band(DWORD bytesPerRow, BYTE fill) : rowBytes(bytesPerRow), stride(bytesPerRow + 12) {
    data.assign(stride * kRows, kGuard);
    for (DWORD i = 0; i < kRows; ++i) std::memset(Row(i), fill, rowBytes);
  }
  BYTE* Row(DWORD i) { return data.data() + i * stride; }
  void ExpectGuardsKept() const {
    for (DWORD i = 0; i < kRows; ++i) {
      for (DWORD b = rowBytes; b < stride; ++b) {
        ASSERT_EQ(data[i * stride + b], kGuard) << "row " << i << " byte " << b;
      }
    }
  }
  // The width is in pixels whatever the band's format; only the stride depends on the bytes per
  // pixel.
  WatermarkBand Geometry() const { return {kRows, stride, kPixels}; }
  DWORD rowBytes;
  DWORD stride;
  std::vector<BYTE> data;
};

bool BitAt(const BYTE* row, LONG x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

TEST(WatermarkMasking, ColourBandTakesTheStampColourInBlueGreenRedOrder) {
  const Marks marks;
  for (const Colour& colour : kColours) {
    for (const BYTE* density : kDensities) {
      const StampInfo stamp = Coloured(colour.red, colour.green, colour.blue);
      Band band(3 * kPixels, 0);
      for (DWORD i = 0; i < kRows; ++i) {
        for (LONG x = 0; x < kPixels; ++x) {
          // Three different values, so that swapped components or a write shifted by a byte cannot
          // go unnoticed.
          const BYTE background[3] = {0x11, 0x22, 0x33};
          std::memcpy(band.Row(i) + 3 * x, background, 3);
        }
      }
      // The extent goes in empty, so the merge must not rely on any bounds from the caller.
      RECT extent{};
      const WatermarkBand geometry = band.Geometry();
      // The return value counts the rows handled, not the rows inked: row 3 has no ink and is
      // still counted.
      EXPECT_EQ(MaskingToBGR(band.data.data(), marks.State(), &stamp, &extent, &geometry, density),
                kRows);
      for (DWORD i = 0; i < kRows; ++i) {
        for (LONG x = 0; x < kPixels; ++x) {
          const BYTE* p = band.Row(i) + 3 * x;
          const bool stamped = StampPixel(marks, density, x, i);
          ASSERT_EQ(p[0], stamped ? colour.blue : 0x11) << "x " << x << " row " << i;
          ASSERT_EQ(p[1], stamped ? colour.green : 0x22) << "x " << x << " row " << i;
          ASSERT_EQ(p[2], stamped ? colour.red : 0x33) << "x " << x << " row " << i;
        }
      }
      band.ExpectGuardsKept();
    }
  }
}

TEST(WatermarkMasking, GreyBandTakesTheStampColoursGrey) {
  const Marks marks;
  for (const Colour& colour : kColours) {
    for (const BYTE* density : kDensities) {
      const StampInfo stamp = Coloured(colour.red, colour.green, colour.blue);
      Band band(kPixels, 0x80);
      RECT extent{};
      const WatermarkBand geometry = band.Geometry();
      EXPECT_EQ(
          MaskingToGrayscale(band.data.data(), marks.State(), &stamp, &extent, &geometry, density),
          kRows);
      for (DWORD i = 0; i < kRows; ++i) {
        for (LONG x = 0; x < kPixels; ++x) {
          ASSERT_EQ(band.Row(i)[x], StampPixel(marks, density, x, i) ? colour.grey : 0x80)
              << "x " << x << " row " << i;
        }
      }
      band.ExpectGuardsKept();
    }
  }
}

// In this one-bit band a set bit is white and a clear bit is black. White sets each stamp pixel,
// black clears it, and a palette colour clears only those that its dot pattern selects.
TEST(WatermarkMasking, BlackBandByStampColour) {
  struct Case {
    BYTE red, green, blue;
    const BYTE* dots;  // the colour's dot pattern; null: white or black
    bool whitens;
  };
  // For the last entry, 40 and 90 are nearer to 0 and 230 is nearer to 255, which makes (0, 0,
  // 255).
  const Case cases[] = {
      {0, 0, 0, nullptr, false},
      {255, 255, 255, nullptr, true},
      {255, 0, 0, pRed, false},
      {0, 255, 0, pGreen, false},
      {0, 0, 255, pBlue, false},
      {0, 255, 255, pCyan, false},
      {255, 0, 255, pMagenta, false},
      {255, 255, 0, pYellow, false},
      // Off the palette: the nearest colour, here blue.
      {40, 90, 230, pBlue, false},
  };
  const Marks marks;
  for (const Case& c : cases) {
    for (const BYTE* density : kDensities) {
      const StampInfo stamp = Coloured(c.red, c.green, c.blue);
      Band band(kPixels / 8, 0);
      // Both bytes mix black and white and are each other's complement, so setting and clearing
      // bits both leave visible changes.
      for (DWORD i = 0; i < kRows; ++i) std::memset(band.Row(i), i % 2 ? 0xA5 : 0x5A, kPixels / 8);
      // The copy has its own vector, so it keeps the band as it was before the merge.
      const Band before = band;
      RECT extent{};
      const WatermarkBand geometry = band.Geometry();
      EXPECT_EQ(
          MaskingToBlack(band.data.data(), marks.State(), &stamp, &extent, &geometry, density),
          kRows);
      for (DWORD i = 0; i < kRows; ++i) {
        for (LONG x = 0; x < kPixels; ++x) {
          const bool original = BitAt(before.data.data() + i * band.stride, x);
          bool expected = original;
          if (StampPixel(marks, density, x, i)) {
            if (c.whitens) {
              expected = true;
            } else if (c.dots == nullptr || DensityBit(c.dots, x, i)) {
              expected = false;
            }
          }
          ASSERT_EQ(BitAt(band.Row(i), x), expected)
              << "colour " << int(c.red) << "," << int(c.green) << "," << int(c.blue) << " x " << x
              << " row " << i;
        }
      }
      band.ExpectGuardsKept();
    }
  }
}

TEST(WatermarkMasking, BlackTextPlaneIsWhitenedUnderTheStampWhateverItsColour) {
  const Marks marks;
  for (const Colour& colour : kColours) {
    const StampInfo stamp = Coloured(colour.red, colour.green, colour.blue);
    // Since all bits start clear, the merged plane must equal the stamp's pixels exactly: white
    // under the stamp, text elsewhere.
    Band band(kPixels / 8, 0x00);  // all text
    RECT extent{};
    const WatermarkBand geometry = band.Geometry();
    EXPECT_EQ(WithoutBlackText(band.data.data(), marks.State(), &stamp, &extent, &geometry,
                               DensityTable300[9]),
              kRows);
    for (DWORD i = 0; i < kRows; ++i) {
      for (LONG x = 0; x < kPixels; ++x) {
        ASSERT_EQ(BitAt(band.Row(i), x), StampPixel(marks, DensityTable300[9], x, i))
            << "x " << x << " row " << i;
      }
    }
    band.ExpectGuardsKept();
  }
}

TEST(WatermarkMasking, RowsBeyondTheGivenCountStayAsTheyWere) {
  const Marks marks;
  const StampInfo stamp = Coloured(0, 0, 0);
  Band band(kPixels, 0x80);
  RECT extent{};
  WatermarkBand geometry = band.Geometry();
  // Only the count is lowered; the buffer still has all 12 rows, so a merge that ran on would turn
  // inked pixels from 0x80 to 0.
  geometry.rows = 2;
  EXPECT_EQ(MaskingToGrayscale(band.data.data(), marks.State(), &stamp, &extent, &geometry, kSolid),
            2u);
  for (DWORD i = 2; i < kRows; ++i) {
    for (LONG x = 0; x < kPixels; ++x) ASSERT_EQ(band.Row(i)[x], 0x80) << "x " << x << " row " << i;
  }
}

// The extent is found in steps of 32 pixels, and its right end is held to the value passed in. In
// the second case the ink is at pixels 43 and 103, which gives 32 to 128. In the fourth it is at
// pixel 127, which gives 96 to 128, held to 100.
TEST(WatermarkMasking, StampExtentOfARow) {
  struct Case {
    std::vector<BYTE> row;
    LONG presetRight;
    BOOL inked;
    LONG left, right;
  };
  const Case cases[] = {
      {std::vector<BYTE>(16, 0), 128, FALSE, 7, 99},  // untouched
      {{0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0}, 128, TRUE, 32, 128},
      {{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 128, TRUE, 0, 32},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, 100, TRUE, 96, 100},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0}, 128, TRUE, 64, 96},
  };
  for (const Case& c : cases) {
    // For the blank row the extent starts as 7 and 99, values the search would not produce, so the
    // check shows that neither was written.
    RECT extent{7, 0, c.inked ? c.presetRight : 99, 1};
    EXPECT_EQ(FindStampExtent(c.row.data(), static_cast<DWORD>(c.row.size()), &extent), c.inked);
    EXPECT_EQ(extent.left, c.left);
    EXPECT_EQ(extent.right, c.right);
  }
}

}  // namespace watermark_masking_test
}  // namespace
