#include <gtest/gtest.h>

#include "document_test_support.h"
#include "files.h"
#include "sample_images.h"
#include "temp_home.h"

namespace {

using namespace docinput;
using qdtest::Rgb;

// A 40 x 20 picture at 72 pixels per inch: left half red, right half blue, with a black
// column at x 0 and a white one at x 39.
std::unique_ptr<Document> OpenHalves(const qdtest::TempDir& dir) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      Rgb c = x < 20 ? Rgb{200, 0, 0} : Rgb{0, 0, 200};
      if (x == 0) c = {0, 0, 0};
      rgb.insert(rgb.end(),
                 {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    }
  }
  const std::string path = dir.File("halves.png");
  qdtest::WriteFileBytes(path, qdsamples::EncodePng(40, 20, rgb, qdsamples::PngOptions{}));
  return qdtest::OpenOrFail(path);
}

TEST(ImagePlacement, FitScalesFillCropsAndActualSizeKeepsPixels) {
  qdtest::TempDir dir;
  auto document = OpenHalves(dir);
  ASSERT_TRUE(document);
  Bitmap bitmap;
  PagePlacement placement;
  // Fit into 80 x 100 at 72 dpi: twice the size, 80 x 40 at (0, 30).
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 80, 100, 72, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.visible.top, 30);
  ASSERT_EQ(bitmap.width, 80);
  ASSERT_EQ(bitmap.height, 40);
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 20, 20), {200, 0, 0}, 0));
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 60, 20), {0, 0, 200}, 0));
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 0, 20), {0, 0, 0}, 0));
  // The boundary between the halves blends over the two pixels next to it.
  const Rgb left = qdtest::PixelAt(bitmap, 39, 20), right = qdtest::PixelAt(bitmap, 40, 20);
  EXPECT_GT(left.r, right.r);
  EXPECT_LT(left.b, right.b);

  // Fill a 10 x 20 area at 72 dpi: scaled 1:1 (height limits), cut to the middle 10
  // columns, 15..25: five red, five blue.
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 10, 20, 72, PlacementMode::kFill,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.page.left, -15);
  ASSERT_EQ(bitmap.width, 10);
  for (int x = 0; x < 10; ++x) {
    EXPECT_TRUE(
        qdtest::Near(qdtest::PixelAt(bitmap, x, 10), x < 5 ? Rgb{200, 0, 0} : Rgb{0, 0, 200}, 0))
        << x;
  }

  // Actual size at 144 dpi: each picture pixel becomes two, centred in 100 x 100.
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 100, 100, 144, PlacementMode::kActualSize,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.page.left, 10);
  EXPECT_EQ(placement.page.top, 30);
  EXPECT_EQ(bitmap.width, 80);
  EXPECT_EQ(bitmap.height, 40);
}

TEST(ImagePlacement, ReducingAveragesThePixelsItCovers) {
  qdtest::TempDir dir;
  // A 1-pixel checkerboard of black and white, halved: every output pixel covers two
  // black and two white pixels.
  std::vector<uint8_t> grey(64 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) grey[static_cast<size_t>(y * 64 + x)] = (x + y) % 2 ? 255 : 0;
  }
  const std::string path = dir.File("checker.png");
  qdtest::WriteFileBytes(path, qdsamples::EncodePng(64, 64, grey, qdsamples::PngOfType(0)));
  auto document = qdtest::OpenOrFail(path);
  ASSERT_TRUE(document);
  Bitmap bitmap;
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 32, 32, 72, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kGray8, &bitmap));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_NEAR(bitmap.row(y)[x], 128, 1) << x << "," << y;
  }
}

TEST(ImagePlacement, LandscapePictureIsTurnedCounterClockwise) {
  qdtest::TempDir dir;
  auto document = OpenHalves(dir);
  ASSERT_TRUE(document);
  // 40 x 20 turned is 20 x 40: the picture's left (red, black edge) is at the bottom.
  Bitmap bitmap;
  PagePlacement placement;
  ASSERT_TRUE(qdtest::RenderPlaced(*document, 0, 20, 40, 72, PlacementMode::kFit,
                                   OrientationPolicy::kAutoRotate, PixelFormat::kBgr24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.rotation, Rotation::k90);
  ASSERT_EQ(bitmap.width, 20);
  ASSERT_EQ(bitmap.height, 40);
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 10, 10), {0, 0, 200}, 0));
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 10, 30), {200, 0, 0}, 0));
  EXPECT_TRUE(qdtest::Near(qdtest::PixelAt(bitmap, 10, 39), {0, 0, 0}, 0));
}

}  // namespace
