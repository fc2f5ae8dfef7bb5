/*
 * Encodes small JPEG pictures with known pixels, opens them as documents and checks what comes
 * out: upright orientation, colours for each component count, and page size from the density. The
 * first two tests render one to one and compare single pixels within a tolerance, since JPEG is
 * lossy. The last one skips the document and calls the Exif reader directly on bytes cut from an
 * encoded file, first intact, then shortened or altered.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "document_test_support.h"
#include "exif_orientation.h"
#include "files.h"
#include "sample_images.h"
#include "temp_home.h"

namespace {

using namespace docinput;
using qdtest::Rgb;

// With 4:2:0 subsampling an MCU is 16 pixels square too, so a flat block fills whole MCUs and its
// chroma is not averaged with a neighbour's.
constexpr int kBlock = 16;

// A picture of 3 x 2 blocks of flat colour, each kBlock pixels square.
const Rgb kBlocks[2][3] = {
    {{220, 30, 30}, {30, 200, 40}, {30, 40, 210}},
    {{240, 240, 30}, {20, 20, 20}, {250, 250, 250}},
};

std::vector<uint8_t> BlockPixels() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 2 * kBlock; ++y) {
    for (int x = 0; x < 3 * kBlock; ++x) {
      const Rgb& c = kBlocks[y / kBlock][x / kBlock];
      rgb.insert(rgb.end(),
                 {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    }
  }
  return rgb;
}

// The file name is the same on each call, so a directory holds one picture at a time. The loops
// below let each document go at the end of a turn, before the next picture is written.
std::unique_ptr<Document> WriteAndOpen(const qdtest::TempDir& dir, const std::string& jpeg) {
  EXPECT_FALSE(jpeg.empty());
  const std::string path = dir.File("picture.jpg");
  qdtest::WriteFileBytes(path, jpeg);
  return qdtest::OpenOrFail(path);
}

// The stored pixel that Exif orientation `o` shows at (x, y) of the upright picture, by
// the tag's definition (row 0 / column 0 of the stored picture shown at ...).
void StoredPixel(int o, int x, int y, int storedWidth, int storedHeight, int* sx, int* sy) {
  // Orientations up to 4 only mirror or turn by half, so x stays a column. From 5 on the axes
  // change places and the stored column comes from y.
  switch (o) {
    // clang-format off
    case 2: *sx = storedWidth - 1 - x; *sy = y; break;
    case 3: *sx = storedWidth - 1 - x; *sy = storedHeight - 1 - y; break;
    case 4: *sx = x; *sy = storedHeight - 1 - y; break;
    case 5: *sx = y; *sy = x; break;
    // For a stored picture of 48 x 32, upright (8, 8) gives sx = 8 and sy = 32 - 1 - 8 = 23: the
    // lower left block appears at the upper left.
    case 6: *sx = y; *sy = storedHeight - 1 - x; break;
    case 7: *sx = storedWidth - 1 - y; *sy = storedHeight - 1 - x; break;
    case 8: *sx = storedWidth - 1 - y; *sy = x; break;
    default: *sx = x; *sy = y; break;
      // clang-format on
  }
}

TEST(JpegInput, ExifOrientationTurnsThePictureUpright) {
  qdtest::TempDir dir;
  const int w = 3 * kBlock, h = 2 * kBlock;
  for (int o = 1; o <= 8; ++o) {
    for (bool bigEndian : {false, true}) {
      qdsamples::JpegOptions options;
      options.quality = 95;
      options.exifOrientation = o;
      options.exifBigEndian = bigEndian;
      auto document = WriteAndOpen(dir, qdsamples::EncodeJpeg(w, h, BlockPixels(), options));
      ASSERT_TRUE(document);
      // Orientations 5 to 8 exchange the sides, so the stored 48 x 32 is shown as 32 x 48. The
      // page size in points equals the pixel count, that is, 72 pixels per inch.
      const bool swapped = o >= 5;
      const int uw = swapped ? h : w, uh = swapped ? w : h;
      EXPECT_DOUBLE_EQ(document->pageSize(0).width, uw) << o;
      EXPECT_DOUBLE_EQ(document->pageSize(0).height, uh) << o;
      Bitmap bitmap;
      ASSERT_TRUE(qdtest::RenderOneToOne(*document, uw, uh, PixelFormat::kRgb24, &bitmap));
      // The centre of every block of the upright picture.
      for (int y = kBlock / 2; y < uh; y += kBlock) {
        for (int x = kBlock / 2; x < uw; x += kBlock) {
          int sx = 0, sy = 0;
          StoredPixel(o, x, y, w, h, &sx, &sy);
          const Rgb expected = kBlocks[sy / kBlock][sx / kBlock];
          const Rgb got = qdtest::PixelAt(bitmap, x, y);
          // The tolerance of 12 takes up the coding loss but cannot hide a wrong block: two
          // different blocks are at least 170 apart in some channel.
          EXPECT_TRUE(qdtest::Near(got, expected, 12))
              << "orientation " << o << (bigEndian ? " MM" : " II") << " at " << x << "," << y
              << ": " << qdtest::Describe(got) << " expected " << qdtest::Describe(expected);
        }
      }
    }
  }
}

TEST(JpegInput, GreyRgbAndCmykBecomeTheirColours) {
  qdtest::TempDir dir;
  struct Case {
    const char* what;
    int components;
    bool adobe;
    std::vector<uint8_t> pixel;  // the stored samples of every pixel
    // With Adobe's marker a stored 255 means no ink, so a stored black of 127 leaves 127 in each
    // channel. Without it 0 means no ink, and {0, 255, 0, 0} is full magenta, which takes away
    // green alone.
    Rgb expected;
  } cases[] = {
      {"grey", 1, false, {77}, {77, 77, 77}},
      {"RGB", 3, false, {200, 60, 20}, {200, 60, 20}},
      {"Adobe CMYK, stored inverted: full cyan", 4, true, {0, 255, 255, 255}, {0, 255, 255}},
      {"Adobe CMYK, stored inverted: half black", 4, true, {255, 255, 255, 127}, {127, 127, 127}},
      {"plain CMYK: full magenta", 4, false, {0, 255, 0, 0}, {255, 0, 255}},
  };
  // Each also progressive: such a file is read whole, and let go, before its pixels are made.
  for (int k = 0; k < 2 * static_cast<int>(std::size(cases)); ++k) {
    // k / 2 picks the case and the parity of k the coding: k = 4 is the third case sequential, k =
    // 5 the same case progressive.
    const Case& c = cases[k / 2];
    std::vector<uint8_t> samples;
    for (int i = 0; i < 16 * 16; ++i) samples.insert(samples.end(), c.pixel.begin(), c.pixel.end());
    qdsamples::JpegOptions options;
    options.components = c.components;
    options.adobeMarker = c.adobe;
    options.quality = 95;
    options.progressive = k % 2 == 1;
    SCOPED_TRACE(options.progressive ? "progressive" : "sequential");
    auto document = WriteAndOpen(dir, qdsamples::EncodeJpeg(16, 16, samples, options));
    ASSERT_TRUE(document) << c.what;
    EXPECT_EQ(document->format(), DocumentFormat::kJpeg);
    for (PixelFormat format : {PixelFormat::kRgb24, PixelFormat::kBgr24, PixelFormat::kGray8}) {
      Bitmap bitmap;
      ASSERT_TRUE(qdtest::RenderOneToOne(*document, 16, 16, format, &bitmap));
      Rgb expected = c.expected;
      if (format == PixelFormat::kGray8) {
        // Weights in hundredths, with 50 added to round to nearest: {200, 60, 20} gives (6000 +
        // 3540 + 220 + 50) / 100 = 98. A neutral colour keeps its value.
        const int grey = (expected.r * 30 + expected.g * 59 + expected.b * 11 + 50) / 100;
        expected = {grey, grey, grey};
      }
      // PixelAt undoes the channel order of the format, so one expected colour serves both RGB and
      // BGR. The picture is flat, so one pixel stands for the rest.
      const Rgb got = qdtest::PixelAt(bitmap, 8, 8);
      EXPECT_TRUE(qdtest::Near(got, expected, 3))
          << c.what << " as " << PixelFormatName(format) << ": " << qdtest::Describe(got)
          << " expected " << qdtest::Describe(expected);
    }
  }
}

TEST(JpegInput, JfifDensitySetsTheActualSize) {
  qdtest::TempDir dir;
  qdsamples::JpegOptions options;
  options.components = 1;
  options.dotsPerInch = 150;
  auto document = WriteAndOpen(
      dir, qdsamples::EncodeJpeg(300, 150, std::vector<uint8_t>(300 * 150, 128), options));
  ASSERT_TRUE(document);
  // Points are pixels / density * 72: 300 / 150 * 72 = 144 and 150 / 150 * 72 = 72.
  EXPECT_DOUBLE_EQ(document->pageSize(0).width, 144.0);
  EXPECT_DOUBLE_EQ(document->pageSize(0).height, 72.0);
}

// Every prefix of a well-formed block, and every single-byte change of it, is read without
// reading outside it (the sanitizer build checks) and gives either no orientation or a
// valid one.
TEST(JpegInput, ExifReaderStaysInsideDamagedBlocks) {
  qdsamples::JpegOptions options;
  options.exifOrientation = 6;
  const std::string jpeg = qdsamples::EncodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 0), options);
  const size_t start = jpeg.find("Exif");
  // Has to stop the test here: the iterators below would otherwise be formed from npos.
  ASSERT_NE(start, std::string::npos);
  const std::vector<uint8_t> block(jpeg.begin() + static_cast<ptrdiff_t>(start),
                                   jpeg.begin() + static_cast<ptrdiff_t>(start) + 32);
  // Shows that the intact block really yields 6. Without this, a reader that always gave 0 would
  // pass the loops below.
  EXPECT_EQ(ReadExifOrientation(block.data(), block.size()), 6);
  for (size_t length = 0; length < block.size(); ++length) {
    // A copy of exactly `length` bytes, so that a read past the end leaves the allocation and the
    // sanitizer sees it. Inside `block` it would land on valid memory.
    std::vector<uint8_t> prefix(block.begin(), block.begin() + static_cast<ptrdiff_t>(length));
    const int o = ReadExifOrientation(prefix.data(), prefix.size());
    // The bytes that remain are unaltered, so 6 is the one orientation they can give. A changed
    // byte, below, may turn it into another valid one.
    EXPECT_TRUE(o == 0 || o == 6) << length;
  }
  // Starts after "Exif" and its two zero bytes, so the identifier stays intact and the changes
  // fall on the data behind it.
  for (size_t i = 6; i < block.size(); ++i) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}}) {
      std::vector<uint8_t> changed = block;
      changed[i] = value;
      const int o = ReadExifOrientation(changed.data(), changed.size());
      EXPECT_TRUE(o >= 0 && o <= 8) << i;
    }
  }
}

}  // namespace
