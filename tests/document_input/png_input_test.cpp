/*
 * Encodes small PNG images in memory, writes them to a temporary folder, opens them as documents
 * and compares the rendered pixels with computed values. In the main test the same small functions
 * of the pixel index supply both the encoded samples and the expected colours, so each colour
 * type, depth and interlace setting is held to one formula. Two further tests cover packed one-bit
 * samples and the way the stored resolution decides the page size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "document_test_support.h"
#include "files.h"
#include "sample_images.h"
#include "temp_home.h"

namespace {

using namespace docinput;
using qdtest::Rgb;

constexpr int kWidth = 5;  // odd sizes exercise every Adam7 pass boundary
constexpr int kHeight = 3;

// Blends a sample over white paper and rounds to the nearest level: value 17 with alpha 18 gives
// (306 + 60435) / 255 = 238.2, so 238. Alpha 0 gives 255 and alpha 255 gives the value itself. The
// comparison allows no tolerance, so the rounding matters.
int Composite(int value, int alpha) {
  return static_cast<int>(std::lround((value * alpha + 255.0 * (255 - alpha)) / 255.0));
}

// One image to encode and the colours it must decode to. The pixel index i runs along the rows
// from the top left.
struct PngCase {
  const char* what;
  qdsamples::PngOptions options;
  // Samples for pixel i (0 to 14), appended as libpng takes them (depths of 8 and 16).
  std::function<void(int i, std::vector<uint8_t>& samples)> sample;
  // The 8-bit colour after any transparency has been blended onto white.
  std::function<Rgb(int i)> expected;
};

// Multiplying by 257 repeats the byte, so 0x11 becomes 0x1111. Dropping the low byte or dividing
// by 257 both return the original value, which lets 16-bit cases expect exact 8-bit results. PNG
// stores the high byte first.
void Put16(std::vector<uint8_t>& s, int v8) {
  const int v = v8 * 257;
  s.push_back(static_cast<uint8_t>(v >> 8));
  s.push_back(static_cast<uint8_t>(v));
}

std::vector<uint8_t> SamplesFor(const PngCase& c) {
  std::vector<uint8_t> samples;
  for (int i = 0; i < kWidth * kHeight; ++i) c.sample(i, samples);
  return samples;
}

// These must stay within 0 to 255 for i up to 15, because the palette has 16 entries: Red reaches
// 255, Green falls to 60, and Blue wraps, as at i = 7, where 280 becomes 24.
int Red(int i) { return 17 * i; }
int Green(int i) { return 255 - 13 * i; }
int Blue(int i) { return (40 * i) % 256; }
// Pixel 0 is fully transparent and must come out white; the last pixel, 14, has alpha 252.
int Alpha(int i) { return 18 * i; }

// Colour types are the PNG codes: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
qdsamples::PngOptions Options(int colourType, int bitDepth, bool interlaced = false) {
  qdsamples::PngOptions o;
  o.colourType = colourType;
  o.bitDepth = bitDepth;
  o.interlaced = interlaced;
  return o;
}

std::vector<PngCase> Cases() {
  std::vector<uint8_t> palette, paletteAlpha;
  for (int i = 0; i < 16; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(Red(i)), static_cast<uint8_t>(Green(i)),
                                   static_cast<uint8_t>(Blue(i))});
    // Falls from 255 at entry 0 to 15 at entry 15. The expected colours of the transparent palette
    // case repeat this formula, so change both together.
    paletteAlpha.push_back(static_cast<uint8_t>(255 - 16 * i));
  }
  qdsamples::PngOptions palette8 = Options(3, 8);
  palette8.palette = palette;
  // Copied after the palette is set, so the two palette cases differ in transparency alone.
  qdsamples::PngOptions paletteTrns = palette8;
  paletteTrns.paletteAlpha = paletteAlpha;
  // The lambdas here capture nothing, so the cases can outlive this function's locals.
  auto rgb = [](int i) { return Rgb{Red(i), Green(i), Blue(i)}; };
  auto putRgb8 = [](int i, std::vector<uint8_t>& s) {
    s.insert(s.end(), {static_cast<uint8_t>(Red(i)), static_cast<uint8_t>(Green(i)),
                       static_cast<uint8_t>(Blue(i))});
  };
  return {
      {"RGB 8-bit", Options(2, 8), putRgb8, rgb},
      {"RGB 8-bit interlaced", Options(2, 8, true), putRgb8, rgb},
      {"RGB 16-bit", Options(2, 16),
       [](int i, std::vector<uint8_t>& s) {
         Put16(s, Red(i));
         Put16(s, Green(i));
         Put16(s, Blue(i));
       },
       rgb},
      {"grey 8-bit", Options(0, 8),
       [](int i, std::vector<uint8_t>& s) { s.push_back(static_cast<uint8_t>(Red(i))); },
       [](int i) {
         return Rgb{Red(i), Red(i), Red(i)};
       }},
      {"grey 16-bit interlaced", Options(0, 16, true),
       [](int i, std::vector<uint8_t>& s) { Put16(s, Green(i)); },
       [](int i) {
         return Rgb{Green(i), Green(i), Green(i)};
       }},
      {"palette 8-bit", palette8,
       [](int i, std::vector<uint8_t>& s) { s.push_back(static_cast<uint8_t>(i)); }, rgb},
      {"palette with transparency on white", paletteTrns,
       [](int i, std::vector<uint8_t>& s) { s.push_back(static_cast<uint8_t>(i)); },
       [](int i) {
         const int a = 255 - 16 * i;
         return Rgb{Composite(Red(i), a), Composite(Green(i), a), Composite(Blue(i), a)};
       }},
      {"grey with alpha on white", Options(4, 8),
       [](int i, std::vector<uint8_t>& s) {
         s.insert(s.end(), {static_cast<uint8_t>(Blue(i)), static_cast<uint8_t>(Alpha(i))});
       },
       [](int i) {
         const int v = Composite(Blue(i), Alpha(i));
         return Rgb{v, v, v};
       }},
      {"RGBA 8-bit on white", Options(6, 8),
       [](int i, std::vector<uint8_t>& s) {
         s.insert(s.end(), {static_cast<uint8_t>(Red(i)), static_cast<uint8_t>(Green(i)),
                            static_cast<uint8_t>(Blue(i)), static_cast<uint8_t>(Alpha(i))});
       },
       [](int i) {
         return Rgb{Composite(Red(i), Alpha(i)), Composite(Green(i), Alpha(i)),
                    Composite(Blue(i), Alpha(i))};
       }},
      {"RGBA 16-bit interlaced on white", Options(6, 16, true),
       [](int i, std::vector<uint8_t>& s) {
         Put16(s, Red(i));
         Put16(s, Green(i));
         Put16(s, Blue(i));
         Put16(s, Alpha(i));
       },
       [](int i) {
         return Rgb{Composite(Red(i), Alpha(i)), Composite(Green(i), Alpha(i)),
                    Composite(Blue(i), Alpha(i))};
       }},
  };
}

TEST(PngInput, DecodesEveryColourTypeDepthAndInterlaceToTheSamePixels) {
  qdtest::TempDir dir;
  for (const PngCase& c : Cases()) {
    const std::string path = dir.File("case.png");
    const std::string png = qdsamples::EncodePng(kWidth, kHeight, SamplesFor(c), c.options);
    ASSERT_FALSE(png.empty()) << c.what;
    qdtest::WriteFileBytes(path, png);
    auto document = qdtest::OpenOrFail(path);
    ASSERT_TRUE(document) << c.what;
    EXPECT_EQ(document->format(), DocumentFormat::kPng);
    EXPECT_EQ(document->pageCount(), 1);
    Bitmap bitmap;
    // One bitmap pixel per image pixel means no resampling, which is why the comparison below can
    // demand equality.
    ASSERT_TRUE(qdtest::RenderOneToOne(*document, kWidth, kHeight, PixelFormat::kRgb24, &bitmap));
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const Rgb got = qdtest::PixelAt(bitmap, i % kWidth, i / kWidth);
      EXPECT_TRUE(qdtest::Near(got, c.expected(i), 0))
          << c.what << " pixel " << i << ": " << qdtest::Describe(got) << " expected "
          << qdtest::Describe(c.expected(i));
    }
  }
}

// Each row starts on a new byte, so 10 pixels take two bytes and the last six bits are padding.
TEST(PngInput, OneBitGreyExpandsToBlackAndWhite) {
  qdtest::TempDir dir;
  // 10 pixels wide, packed most significant bit first: 1010 1100 11(00 0000).
  const std::vector<uint8_t> samples = {0xAC, 0xC0, 0x53, 0x00};
  const std::string path = dir.File("bits.png");
  qdtest::WriteFileBytes(path, qdsamples::EncodePng(10, 2, samples, Options(0, 1)));
  auto document = qdtest::OpenOrFail(path);
  ASSERT_TRUE(document);
  Bitmap bitmap;
  ASSERT_TRUE(qdtest::RenderOneToOne(*document, 10, 2, PixelFormat::kGray8, &bitmap));
  // A set bit is white.
  const int row0[10] = {1, 0, 1, 0, 1, 1, 0, 0, 1, 1};
  // The second row inverts the first, so each column is checked with both bit values.
  const int row1[10] = {0, 1, 0, 1, 0, 0, 1, 1, 0, 0};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(bitmap.row(0)[x], row0[x] ? 255 : 0) << x;
    EXPECT_EQ(bitmap.row(1)[x], row1[x] ? 255 : 0) << x;
  }
}

TEST(PngInput, ResolutionFromPhysChunkSetsTheActualSize) {
  qdtest::TempDir dir;
  qdsamples::PngOptions options = Options(0, 8);
  options.pixelsPerMetre = 11811;  // 300 dpi
  const std::string path = dir.File("dpi.png");
  qdtest::WriteFileBytes(
      path, qdsamples::EncodePng(600, 300, std::vector<uint8_t>(600 * 300, 90), options));
  auto document = qdtest::OpenOrFail(path);
  ASSERT_TRUE(document);
  // The stored unit is whole pixels per metre: 11811 x 0.0254 is 299.9994 dpi, so 600 pixels come
  // to slightly over 144 points and need a tolerance.
  EXPECT_NEAR(document->pageSize(0).width, 144.0, 0.01);  // 2 inches
  EXPECT_NEAR(document->pageSize(0).height, 72.0, 0.01);
  // At actual size on a 300 dpi sheet the picture keeps its pixels.
  Bitmap bitmap;
  PagePlacement placement;
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 1000, 1000, 300, PlacementMode::kActualSize,
                                   OrientationPolicy::kAsIs, PixelFormat::kGray8, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.page.width, 600);
  EXPECT_EQ(placement.page.height, 300);
  // The bitmap covers the visible picture rather than the sheet, so this is a point in the middle
  // of the 600 x 300 image.
  EXPECT_EQ(bitmap.row(150)[300], 90);

  // Without a resolution a picture is taken at 72 pixels per inch.
  qdtest::WriteFileBytes(
      path, qdsamples::EncodePng(72, 36, std::vector<uint8_t>(72 * 36, 0), Options(0, 8)));
  document = qdtest::OpenOrFail(path);
  ASSERT_TRUE(document);
  // At 72 pixels per inch a pixel is one point, so the size can be compared without the tolerance
  // used above.
  EXPECT_DOUBLE_EQ(document->pageSize(0).width, 72.0);
  EXPECT_DOUBLE_EQ(document->pageSize(0).height, 36.0);
}

}  // namespace
