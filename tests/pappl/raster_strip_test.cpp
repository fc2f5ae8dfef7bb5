// Raster page rows collected into bitmaps for the drawing API.
#include "raster_strip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Describes 24 bits as three 8-bit colours and other depths as a single colour. The line length is
// rounded up to whole bytes: 9 pixels of 1 bit need (9 + 7) / 8 = 2.
cups_page_header2_t Header(cups_cspace_t space, unsigned bits, unsigned width, unsigned height) {
  cups_page_header2_t h{};
  h.cupsColorSpace = space;
  h.cupsBitsPerPixel = bits;
  h.cupsBitsPerColor = bits == 24 ? 8 : bits;
  h.cupsNumColors = bits == 24 ? 3 : 1;
  h.cupsColorOrder = CUPS_ORDER_CHUNKED;
  h.cupsWidth = width;
  h.cupsHeight = height;
  h.cupsBytesPerLine = (width * bits + 7) / 8;
  return h;
}

TEST(RasterStrip, RgbRowsBecomeBlueGreenRedRowsOfAlignedStride) {
  qdpappl::RasterStrip strip;
  std::string error;
  ASSERT_TRUE(strip.Setup(Header(CUPS_CSPACE_SRGB, 24, 3, 2), &error)) << error;
  const unsigned char row0[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const unsigned char row1[] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  // The first row added decides top(); the page row number need not start at 0.
  strip.Add(5, row0);
  strip.Add(6, row1);
  EXPECT_TRUE(strip.full());  // the strip holds at most the page's rows
  EXPECT_EQ(strip.top(), 5);
  const platform::DeviceIndependentBitmap b = strip.bitmap();
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.height, 2);
  EXPECT_EQ(b.bitsPerPixel, 24u);
  EXPECT_TRUE(b.topDown);
  // Three pixels take 9 bytes, padded to a multiple of four, so the second row starts at byte 12.
  // Red and blue swap places: the first pixel 1, 2, 3 is stored as 3, 2, 1, and byte 12 holds the
  // 12 of row1's first pixel.
  EXPECT_EQ(b.stride, 12);
  ASSERT_EQ(b.bits.size(), 24u);
  EXPECT_EQ(b.bits[0], 3);
  EXPECT_EQ(b.bits[2], 1);
  EXPECT_EQ(b.bits[8], 7);
  EXPECT_EQ(b.bits[12], 12);
  strip.Clear();
  EXPECT_TRUE(strip.empty());
}

TEST(RasterStrip, GreyAndBlackRowsKeepTheirBytesAndGetAPalette) {
  qdpappl::RasterStrip strip;
  std::string error;
  ASSERT_TRUE(strip.Setup(Header(CUPS_CSPACE_SW, 8, 4, 10), &error)) << error;
  EXPECT_EQ(strip.bitmap().palette.at(200), (platform::Rgb{200, 200, 200}));
  // In the black colour space 255 is full ink.
  ASSERT_TRUE(strip.Setup(Header(CUPS_CSPACE_K, 8, 4, 10), &error)) << error;
  EXPECT_EQ(strip.bitmap().palette.at(255), platform::kBlack);
  // Setup is called again on the same strip, and the new layout must replace the previous one.
  // Nine pixels spill into a second byte, and 0x80 sets the leftmost pixel alone.
  ASSERT_TRUE(strip.Setup(Header(CUPS_CSPACE_K, 1, 9, 10), &error)) << error;
  const unsigned char row[] = {0x80, 0x00};
  strip.Add(0, row);
  const platform::DeviceIndependentBitmap b = strip.bitmap();
  EXPECT_EQ(b.bitsPerPixel, 1u);
  EXPECT_EQ(b.palette.at(1), platform::kBlack);
  EXPECT_EQ(b.bits[0], 0x80);
}

TEST(RasterStrip, RefusesLayoutsTheDriverSetIsNotGiven) {
  qdpappl::RasterStrip strip;
  std::string error;
  EXPECT_FALSE(strip.Setup(Header(CUPS_CSPACE_CMYK, 32, 4, 4), &error));
  EXPECT_NE(error.find("cannot be printed"), std::string::npos);
  cups_page_header2_t planar = Header(CUPS_CSPACE_SRGB, 24, 4, 4);
  planar.cupsColorOrder = CUPS_ORDER_BANDED;
  EXPECT_FALSE(strip.Setup(planar, &error));
  cups_page_header2_t shortLines = Header(CUPS_CSPACE_SRGB, 24, 4, 4);
  // Four pixels of 24 bits need 12 bytes, so this line is one byte short.
  shortLines.cupsBytesPerLine = 11;
  EXPECT_FALSE(strip.Setup(shortLines, &error));
  EXPECT_FALSE(strip.Setup(Header(CUPS_CSPACE_SW, 8, 0, 4), &error));
}

}  // namespace
