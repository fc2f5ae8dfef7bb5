// Merging the rendered stamp into band images: each band takes its slice of the page bitmap,
// in every plane, the last band only the lines left, and the density patterns thin it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bands/band_image.h"
#include "stamp/watermark.h"
#include "stamp/watermark_patterns.h"
#include "stamp/watermark_placement.h"
#include "watermark_test_support.h"

namespace {

// Deliberately no multiple of 8: rows are padded to 1208 pixels, and the 7 extra columns must stay
// as they were.
constexpr LONG kWidth = 1201;
constexpr LONG kPadded = 1208;
constexpr LONG kLength = 1600;  // 12 bands of 128 lines and one of 64
constexpr LONG kBand = 128;

struct Plane {
  DWORD code;
  DWORD imageKind;
  // In the first three planes 0xFF is bare paper. In the black text plane a set bit is a dot, so
  // it starts at 0x00.
  BYTE fill;  // the band before the merge
};
const Plane kPlanes[] = {{WATERMARK_COLOR_PLANE, SpoolRecord::ColorImage, 0xFF},
                         {WATERMARK_BLACK_PLANE, SpoolRecord::BlackImage, 0xFF},
                         {WATERMARK_GRAY_PLANE, SpoolRecord::GrayImage, 0xFF},
                         {WATERMARK_BLACK_TEXT_PLANE, SpoolRecord::BlackText, 0x00}};

// The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
bool Bit(const BYTE* row, LONG x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

class StampBands : public qdtest::StampTest {
 protected:
  StampBands() {
    SetPaper(qdtest::StampPaper(kWidth, kLength, kBand));
    // Upright bold capitals from the top of the page image to its bottom, in red.
    StampInfo stamp = qdtest::PlainStamp(u"HIHIHIHI", 72, 90, STAMP_CENTRE);
    stamp.Bold = 1;
    stamp.ColorRed = 255;
    SetStamp(stamp);
    // The page bits can be read only once the stamp has been rendered. EXPECT is used because
    // googletest's fatal assertions can't be used in a constructor.
    EXPECT_TRUE(CreateWatermark(context.get()));
    page = std::make_unique<qdtest::PageBits>(ReadPage());
  }

  // A band buffer of `rows` rows of the plane, the first `held` of them the band's lines.
  std::vector<BYTE> Band(const Plane& plane, DWORD rows, DWORD held) {
    // Sets the stride that Merged and Untouched use to find rows, so a band must be made here, for
    // the same plane, before either is called.
    stride = BandRowStride(plane.imageKind, kPadded);
    // Tells the merge how many rows hold band data. It may be fewer than the buffer has, which
    // lets a test see writes beyond them.
    context->imageBytes = held * stride;
    return std::vector<BYTE>(static_cast<size_t>(rows) * stride, plane.fill);
  }

  // Whether band pixel (x, row i) is as the merge of page line `line` must leave it.
  ::testing::AssertionResult Merged(const Plane& plane, const std::vector<BYTE>& band, DWORD i,
                                    LONG line) {
    const BYTE* row = band.data() + static_cast<size_t>(i) * stride;
    for (LONG x = 0; x < kPadded; ++x) {
      // The width is tested first, so the page is never asked for a padding column; those count as
      // unstamped.
      const bool stamp = x < kWidth && page->At(x, line);
      bool ok = true;
      switch (plane.code) {
        case WATERMARK_COLOR_PLANE:
          // Bytes are blue, green, red, so a red stamp pixel is 0, 0, 255.
          ok = stamp ? row[3 * x] == 0 && row[3 * x + 1] == 0 && row[3 * x + 2] == 255
                     : row[3 * x] == 0xFF && row[3 * x + 1] == 0xFF && row[3 * x + 2] == 0xFF;
          break;
        case WATERMARK_GRAY_PLANE: ok = row[x] == (stamp ? 76 : 0xFF); break;
        // Here a cleared bit is a dot. Red is thinned by the 8 x 8 pattern pRed, so a stamped
        // pixel turns black only where the pattern has a bit. The band row can index it because
        // bands are 128 lines, a multiple of 8, so band rows and page lines agree modulo 8.
        case WATERMARK_BLACK_PLANE: ok = Bit(row, x) == !(stamp && Bit(&pRed[i % 8], x % 8)); break;
        default: ok = Bit(row, x) == stamp; break;
      }
      if (!ok) return ::testing::AssertionFailure() << "pixel " << x << " of page line " << line;
    }
    return ::testing::AssertionSuccess();
  }

  bool Untouched(const Plane& plane, const std::vector<BYTE>& band, DWORD fromRow) {
    return std::all_of(band.begin() + static_cast<ptrdiff_t>(fromRow * stride), band.end(),
                       [&](BYTE b) { return b == plane.fill; });
  }

  std::unique_ptr<qdtest::PageBits> page;
  DWORD stride = 0;
};

TEST_F(StampBands, EveryBandOfEveryPlaneTakesItsSliceOfThePage) {
  for (const Plane& plane : kPlanes) {
    for (LONG index = 0; index * kBand < kLength; ++index) {
      SCOPED_TRACE(testing::Message() << "plane " << plane.code << ", band " << index);
      const DWORD rows = static_cast<DWORD>(std::min(kBand, kLength - index * kBand));
      std::vector<BYTE> band = Band(plane, rows, rows);
      context->paper.BandIndex = index;
      ASSERT_EQ(DrawWatermark(context.get(), band.data(), plane.code), rows);
      for (DWORD i = 0; i < rows; ++i) {
        ASSERT_TRUE(Merged(plane, band, i, index * kBand + static_cast<LONG>(i)));
      }
    }
  }
}

TEST_F(StampBands, TheLastBandTakesOnlyTheLinesLeftOfThePage) {
  // A full-height band at the bottom: 64 page lines remain, the rows behind them stay.
  for (const Plane& plane : kPlanes) {
    SCOPED_TRACE(testing::Message() << "plane " << plane.code);
    std::vector<BYTE> band = Band(plane, kBand, kBand);
    // The buffer claims all 128 rows, so here the end of the page, not imageBytes, must limit the
    // merge to 64.
    context->paper.BandIndex = 12;
    ASSERT_EQ(DrawWatermark(context.get(), band.data(), plane.code), 64u);
    for (DWORD i = 0; i < 64; ++i) ASSERT_TRUE(Merged(plane, band, i, 12 * kBand + LONG(i)));
    EXPECT_TRUE(Untouched(plane, band, 64));
  }
}

TEST_F(StampBands, NoMoreRowsThanTheBandHolds) {
  for (const Plane& plane : kPlanes) {
    std::vector<BYTE> band = Band(plane, kBand, 10);
    context->paper.BandIndex = 5;
    ASSERT_EQ(DrawWatermark(context.get(), band.data(), plane.code), 10u);
    for (DWORD i = 0; i < 10; ++i) ASSERT_TRUE(Merged(plane, band, i, 5 * kBand + LONG(i)));
    EXPECT_TRUE(Untouched(plane, band, 10)) << "plane " << plane.code;
  }
}

TEST_F(StampBands, BandsOutsideThePageAndUnknownPlanesAreLeftAlone) {
  const Plane& colour = kPlanes[0];
  struct Case {
    LONG bandIndex;
    DWORD plane;
  };
  // Band 13 would start at 13 * 128 = 1664, just past the 1600 lines. The last two cases use a
  // valid band with a plane code that must be refused.
  const Case cases[] = {{13, WATERMARK_COLOR_PLANE},
                        {400, WATERMARK_COLOR_PLANE},
                        {-1, WATERMARK_COLOR_PLANE},
                        {5, 1},
                        {5, 12}};
  for (const Case& c : cases) {
    std::vector<BYTE> band = Band(colour, kBand, kBand);
    context->paper.BandIndex = c.bandIndex;
    EXPECT_EQ(DrawWatermark(context.get(), band.data(), c.plane), 0u) << c.bandIndex;
    EXPECT_TRUE(Untouched(colour, band, 0)) << c.bandIndex;
  }
}

TEST_F(StampBands, DensityThinsTheStampByThePatternOfThePrintMode) {
  const Plane& colour = kPlanes[0];
  // An 8 x 8 cell of the page, on the cell grid, that the stamp covers completely.
  LONG cellX = -1, cellY = -1;
  // Steps by 8 so that the cell lines up with the density pattern, whose row and bit can then be
  // used directly as offsets in the cell. Finding a cell makes cellX nonnegative, which ends both
  // loops.
  for (LONG y = 0; y + 8 <= kLength && cellX < 0; y += 8) {
    for (LONG x = 0; x + 8 <= kWidth && cellX < 0; x += 8) {
      bool full = true;
      for (LONG v = 0; v < 8 && full; ++v) {
        for (LONG u = 0; u < 8 && full; ++u) full = page->At(x + u, y + v);
      }
      if (full) cellX = x, cellY = y;
    }
  }
  ASSERT_GE(cellX, 0) << "no solid cell";
  const LONG index = cellY / kBand;
  const DWORD first = static_cast<DWORD>(cellY - index * kBand);
  for (SHORT mode : {0, 4, 12, 26}) {
    for (SHORT density : {0, 5, 9, 14, 15}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", density " << density);
      // Mode and density change after the stamp was rendered and the page bitmap isn't made again,
      // so they take effect in the merge itself.
      context->paper.PrintMode = mode;
      Stamp().Density = density;
      const BYTE* pattern =
          mode == 0 || mode == 26 ? DensityTable300[density] : DensityTable600[density];
      std::vector<BYTE> band = Band(colour, kBand, kBand);
      context->paper.BandIndex = index;
      ASSERT_EQ(DrawWatermark(context.get(), band.data(), colour.code), DWORD(kBand));
      for (DWORD v = 0; v < 8; ++v) {
        const BYTE* row = band.data() + (first + v) * stride;
        for (LONG u = 0; u < 8; ++u) {
          const bool dot = (pattern[v] >> (7 - u)) & 1;
          ASSERT_EQ(row[3 * (cellX + u) + 2], dot ? 255 : 0xFF) << "cell pixel " << u << "," << v;
          // Blue is the byte that tells a dot from bare paper, 0 against 0xFF, because a red stamp
          // leaves the red byte at 255.
          ASSERT_EQ(row[3 * (cellX + u)], dot ? 0 : 0xFF) << "cell pixel " << u << "," << v;
        }
      }
    }
  }
}

}  // namespace
