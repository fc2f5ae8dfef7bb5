// The collection of a band image in the image buffer: lines widened with white pixels to whole
// groups of 8 (a 1-bit line white up to its stride), kept at the padded row stride, the band
// completed with white lines to whole groups of 8 lines, and a band too large for the buffer
// refused before a byte is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bands/band_image.h"

namespace {

constexpr BYTE kUntouched = 0xAB;

class BandCollection : public ::testing::Test {
 protected:
  BandCollection() : image(IMAGE_BUFFER_SIZE, kUntouched) { context->imageBuffer = image.data(); }
  void Page(LONG surfaceWidth, LONG bandHeight) {
    context->paper.SurfaceWidth = surfaceWidth;
    context->paper.BandHeight = bandHeight;
    context->padPixels = PadToMultipleOf8(surfaceWidth);
    context->padLines = PadToMultipleOf8(bandHeight);
    context->stateFlags |= SPL_SETTINGS_TAKEN | SPL_PAPER_TAKEN;
  }
  BOOL Announce(LONG bytes, LONG rows) {
    ImageSizeRecord size{bytes, rows};
    return SaveImageSize(context.get(), reinterpret_cast<const BYTE*>(&size));
  }
  BOOL Start(DWORD kind) {
    context->currentRecord = kind;
    return StartBandImage(context.get(), kind);
  }
  BOOL Line(const std::string& line) {
    DWORD used = 0;
    return CollectBandLine(context.get(), reinterpret_cast<const BYTE*>(line.data()),
                           static_cast<DWORD>(line.size()), &used);
  }
  // Announces, starts and fills a band of identical lines, then ends it.
  void Band(DWORD kind, const std::string& line, LONG rows) {
    ASSERT_TRUE(Announce(static_cast<LONG>(line.size()) * rows, rows));
    ASSERT_TRUE(Start(kind));
    for (LONG i = 0; i < rows; ++i) ASSERT_TRUE(Line(line));
    EXPECT_EQ(context->currentRecord, 0u) << "the record is complete with its last line";
    ASSERT_TRUE(CompleteBandImage(context.get(), kind + 9));
  }
  std::string Stored(size_t from, size_t bytes) const {
    return std::string(reinterpret_cast<const char*>(image.data()) + from, bytes);
  }

  std::unique_ptr<SplContext> context = std::make_unique<SplContext>();
  std::vector<BYTE> image;
};

TEST_F(BandCollection, RowsAreWidenedToWholeGroupsOfEightPixelsWithWhite) {
  struct Case {
    const char* what;
    DWORD kind;
    std::string line;  // as the graphics side writes it, its stride padding not white
    DWORD stride;
    std::string row;  // as stored
  } cases[] = {
      {"colour, 1001 pixels", SpoolRecord::ColorImage, std::string(3003, '\x10') + '\0', 3024,
       std::string(3003, '\x10') + std::string(21, '\xff')},
      {"grey, 1001 pixels", SpoolRecord::GrayImage,
       std::string(1001, '\x20') + std::string(3, '\0'), 1008,
       std::string(1001, '\x20') + std::string(7, '\xff')},
      {"black, 1001 pixels", SpoolRecord::BlackImage, std::string(128, '\0'), 128,
       std::string(125, '\0') + '\x7f' + std::string(2, '\xff')},
      {"black text, 1001 pixels", SpoolRecord::BlackText, std::string(128, '\x80'), 128,
       std::string(125, '\x80') + '\xff' + std::string(2, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(image.begin(), image.end(), kUntouched);
    Page(1001, 136);
    Band(c.kind, c.line, 2);
    EXPECT_EQ(Stored(0, c.stride), c.row);
    EXPECT_EQ(Stored(c.stride, c.stride), c.row);
    // Two lines and six white ones make a band of eight.
    ASSERT_EQ(context->imageBytes, 8 * c.stride);
    EXPECT_EQ(Stored(2 * c.stride, 6 * c.stride), std::string(6 * c.stride, '\xff'));
    EXPECT_EQ(image[8 * c.stride], kUntouched);
    CloseBandImage(context.get());
  }
}

TEST_F(BandCollection, AWidthOfWholeGroupsKeepsItsRowsAndTheBandGetsWhiteLinesToEight) {
  struct Case {
    LONG rows;
    DWORD storedRows;
  } cases[] = {{13, 16}, {16, 16}, {1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    std::fill(image.begin(), image.end(), kUntouched);
    Page(1000, 136);
    std::string line;
    for (int i = 0; i < 3000; ++i) line += static_cast<char>(i % 251);
    Band(SpoolRecord::ColorImage, line, c.rows);
    ASSERT_EQ(context->imageBytes, c.storedRows * 3000);
    for (LONG r = 0; r < c.rows; ++r) EXPECT_EQ(Stored(r * 3000u, 3000), line) << "row " << r;
    EXPECT_EQ(Stored(c.rows * 3000u, (c.storedRows - c.rows) * 3000),
              std::string((c.storedRows - c.rows) * 3000, '\xff'));
    CloseBandImage(context.get());
  }
}

TEST_F(BandCollection, ABandLargerThanTheImageBufferIsRefusedBeforeAnyLineIsStored) {
  Page(54613, 16);  // lines of 163,840 bytes, 163,848 with their padding
  ASSERT_TRUE(Announce(16 * 163840, 16)) << "the announced bytes alone fit";
  EXPECT_FALSE(Start(SpoolRecord::ColorImage));
  const std::string line(163840, 'x');
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(Line(line));
  EXPECT_EQ(context->currentRecord, 0u) << "the dropped lines still end the record";
  EXPECT_EQ(context->imageBytes, 0u);
  EXPECT_TRUE(CompleteBandImage(context.get(), SpoolRecord::ColorImageEnd));
  EXPECT_EQ(std::count(image.begin(), image.end(), kUntouched), static_cast<long>(image.size()));
}

TEST_F(BandCollection, TheEndOfAnotherImageDoesNotCompleteTheBand) {
  Page(1000, 136);
  ASSERT_TRUE(Announce(1000, 1));
  ASSERT_TRUE(Start(SpoolRecord::GrayImage));
  ASSERT_TRUE(Line(std::string(1000, 'g')));
  EXPECT_FALSE(CompleteBandImage(context.get(), SpoolRecord::ColorImageEnd));
  EXPECT_TRUE(CompleteBandImage(context.get(), SpoolRecord::GrayImageEnd));
}

}  // namespace
