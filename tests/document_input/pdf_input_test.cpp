#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include "document_test_support.h"
#include "files.h"
#include "sample_pdfs.h"
#include "temp_home.h"

namespace {

using namespace docinput;
using qdtest::Rgb;

// Three pages of 3 x 2 inches (the last one 4 x 2, landscape), each with one block of
// colour; at 300 dpi a point is 300/72 pixels, so the block edges fall on whole pixels.
const std::vector<qdsamples::ColourBlockPage> kPages = {
    {216, 144, 72, 36, 72, 36, 220, 30, 30},  // pixels 300..600 x 150..300
    {216, 144, 0, 72, 108, 72, 30, 200, 40},  // pixels 0..450 x 300..600
    {288, 144, 36, 18, 72, 36, 30, 40, 210},  // pixels 150..450 x 75..225
};

class PdfInput : public ::testing::Test {
 protected:
  // The fatal checks stop a test here, before its body can use a null document_.
  void SetUp() override {
    path_ = dir_.File("blocks.pdf");
    ASSERT_TRUE(qdsamples::WriteColourBlockPdf(path_, kPages));
    document_ = qdtest::OpenOrFail(path_);
    ASSERT_TRUE(document_);
  }

  Rgb Colour(int page) const { return {kPages[page].red, kPages[page].green, kPages[page].blue}; }

  qdtest::TempDir dir_;
  std::string path_;
  std::unique_ptr<Document> document_;
};

constexpr Rgb kWhite{255, 255, 255};

// The calls below allow a difference of 2 for block colours and none for white paper, so even a
// faint smear across a block's edge fails. A miss is not fatal, which lets one run report several
// wrong points.
void ExpectPixel(const Bitmap& bitmap, int x, int y, const Rgb& expected, int tolerance,
                 const std::string& what) {
  const Rgb got = qdtest::PixelAt(bitmap, x, y);
  EXPECT_TRUE(qdtest::Near(got, expected, tolerance))
      << what << " at " << x << "," << y << ": " << qdtest::Describe(got) << " expected "
      << qdtest::Describe(expected);
}

TEST_F(PdfInput, CountsPagesAndKnowsTheirSizes) {
  EXPECT_EQ(document_->format(), DocumentFormat::kPdf);
  ASSERT_EQ(document_->pageCount(), 3);
  EXPECT_NEAR(document_->pageSize(0).width, 216, 0.01);
  EXPECT_NEAR(document_->pageSize(0).height, 144, 0.01);
  EXPECT_NEAR(document_->pageSize(2).width, 288, 0.01);
}

TEST_F(PdfInput, RendersEveryPageAt300DpiWithTheBlockInPlace) {
  struct Expected {
    int page;
    int left, top, right, bottom;  // block pixels, right and bottom exclusive
  } cases[] = {{0, 300, 150, 600, 300}, {1, 0, 300, 450, 600}};
  for (const Expected& c : cases) {
    Bitmap bitmap;
    PagePlacement placement;
    ASSERT_TRUE(qdtest::RenderPlaced(*document_, c.page, 900, 600, 300, PlacementMode::kFit,
                                     OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                     &placement));
    ASSERT_EQ(bitmap.width, 900);
    ASSERT_EQ(bitmap.height, 600);
    const Rgb colour = Colour(c.page);
    const std::string what = "page " + std::to_string(c.page + 1);
    ExpectPixel(bitmap, (c.left + c.right) / 2, (c.top + c.bottom) / 2, colour, 2, what);
    ExpectPixel(bitmap, c.left, c.top, colour, 2, what + " block corner");
    ExpectPixel(bitmap, c.right - 1, c.bottom - 1, colour, 2, what + " block corner");
    if (c.left > 0) ExpectPixel(bitmap, c.left - 1, c.top, kWhite, 0, what + " left of the block");
    if (c.right < 900) ExpectPixel(bitmap, c.right, c.top, kWhite, 0, what + " right of the block");
    if (c.top > 0) ExpectPixel(bitmap, c.left, c.top - 1, kWhite, 0, what + " above the block");
    if (c.bottom < 600) ExpectPixel(bitmap, c.left, c.bottom, kWhite, 0, what + " below the block");
    ExpectPixel(bitmap, 899, 0, kWhite, 0, what + " paper");
  }
}

TEST_F(PdfInput, ColourModesGiveRgbBgrAndGrey) {
  Bitmap rgb, bgr, grey;
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 0, 900, 600, 300, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &rgb));
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 0, 900, 600, 300, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kBgr24, &bgr));
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 0, 900, 600, 300, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kGray8, &grey));
  // Pixel (450, 200) lies inside the red block. Its red is 220 and its blue 30, so these
  // comparisons fail if the two channels are not swapped between the formats.
  EXPECT_EQ(rgb.row(200)[450 * 3], bgr.row(200)[450 * 3 + 2]);
  EXPECT_EQ(rgb.row(200)[450 * 3 + 2], bgr.row(200)[450 * 3]);
  ExpectPixel(bgr, 450, 200, Colour(0), 2, "BGR");
  // One byte per pixel and no padding after the row.
  EXPECT_EQ(grey.stride, 900);
  // Luma weights of 30, 59 and 11 percent: (6600 + 1770 + 330) / 100 = 87. The margin of 3 leaves
  // room for other roundings of the weights.
  const int expectedGrey = (220 * 30 + 30 * 59 + 30 * 11) / 100;
  EXPECT_NEAR(grey.row(200)[450], expectedGrey, 3);
  EXPECT_EQ(grey.row(10)[10], 255);
}

TEST_F(PdfInput, LandscapePageIsTurnedOntoAPortraitArea) {
  // 4 x 2 inches is 1200 x 600 pixels; turned, 600 x 1200, fitted to 600 x 900 at 0.75:
  // 450 x 900 at (75, 0). The block (150..450 x 75..225 on the page) comes out at
  // x 75 + 0.75 * (75..225), y 0.75 * (1200 - 450 .. 1200 - 150).
  Bitmap bitmap;
  PagePlacement placement;
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 2, 600, 900, 300, PlacementMode::kFit,
                                   OrientationPolicy::kAutoRotate, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  // The direction of the turn matters: a quarter turn the other way would put the block at about x
  // 281..394, y 112..337, and the samples below would hit paper.
  EXPECT_EQ(placement.rotation, Rotation::k90);
  EXPECT_EQ(placement.visible.left, 75);
  EXPECT_EQ(placement.visible.width, 450);
  EXPECT_EQ(placement.visible.height, 900);
  // The bitmap covers only the visible part of the page, not the whole 600 pixel wide area.
  ASSERT_EQ(bitmap.width, 450);
  // In bitmap pixels (the bitmap starts at the area's x 75): x 56..168, y 562..787.
  ExpectPixel(bitmap, 112, 675, Colour(2), 2, "turned block");
  // The scaled edges fall between pixels (56.25 and 562.5), so the samples keep a few pixels away
  // from them, where no blending can reach.
  ExpectPixel(bitmap, 60, 570, Colour(2), 2, "turned block corner");
  ExpectPixel(bitmap, 50, 675, kWhite, 0, "left of the turned block");
  ExpectPixel(bitmap, 175, 675, kWhite, 0, "right of the turned block");
  ExpectPixel(bitmap, 112, 555, kWhite, 0, "above the turned block");
  ExpectPixel(bitmap, 112, 795, kWhite, 0, "below the turned block");
}

TEST_F(PdfInput, FillCropsAndActualSizeCentres) {
  // Page 2 (3 x 2 inches) filling a 300 x 600 area: scaled to 900 x 600 and centred, so
  // the area shows page pixels 300..600 wide; the block (0..450) covers its left half.
  Bitmap bitmap;
  PagePlacement placement;
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 1, 300, 600, 300, PlacementMode::kFill,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.page.left, -300);
  ASSERT_EQ(bitmap.width, 300);
  ExpectPixel(bitmap, 100, 450, Colour(1), 2, "filled block");
  ExpectPixel(bitmap, 149, 450, Colour(1), 2, "filled block edge");
  ExpectPixel(bitmap, 150, 450, kWhite, 0, "right of the filled block");
  ExpectPixel(bitmap, 100, 250, kWhite, 0, "above the filled block");

  // Actual size on a larger area: the page is centred at (50, 100).
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 0, 1000, 800, 300, PlacementMode::kActualSize,
                                   OrientationPolicy::kAsIs, PixelFormat::kRgb24, &bitmap,
                                   &placement));
  EXPECT_EQ(placement.visible.left, 50);
  EXPECT_EQ(placement.visible.top, 100);
  ASSERT_EQ(bitmap.width, 900);
  ExpectPixel(bitmap, 300, 150, Colour(0), 2, "actual size block corner");
  ExpectPixel(bitmap, 299, 150, kWhite, 0, "left of the actual size block");
}

TEST_F(PdfInput, RendersIntoALentBitmapWithItsStride) {
  PagePlacement placement;
  InputError error;
  ASSERT_TRUE(PlacePage(document_->pageSize(0), {900, 600, 300}, PlacementMode::kFit,
                        OrientationPolicy::kAsIs, &placement, &error));
  const ptrdiff_t stride = 900 * 3 + 61;
  std::vector<uint8_t> memory(static_cast<size_t>(stride) * 600, 0x11);
  Bitmap bitmap;
  ASSERT_TRUE(AttachBitmap(&bitmap, memory.data(), memory.size(), 900, 600, stride,
                           PixelFormat::kRgb24, &error))
      << error.message;
  ASSERT_TRUE(document_->renderPage(0, placement, PixelFormat::kRgb24, &bitmap, &error))
      << error.message;
  EXPECT_EQ(bitmap.pixels, memory.data());
  ExpectPixel(bitmap, 450, 200, Colour(0), 2, "lent bitmap");
  ExpectPixel(bitmap, 0, 599, kWhite, 0, "lent bitmap paper");
  // The padding after each row is the caller's and stays untouched.
  EXPECT_EQ(memory[900 * 3], 0x11);
  EXPECT_EQ(memory[static_cast<size_t>(stride) * 599 + 900 * 3 + 60], 0x11);

  // A lent bitmap of another size is refused, not written past.
  Bitmap small;
  ASSERT_TRUE(AttachBitmap(&small, memory.data(), memory.size(), 800, 600, stride,
                           PixelFormat::kRgb24, &error));
  EXPECT_FALSE(document_->renderPage(0, placement, PixelFormat::kRgb24, &small, &error));
  EXPECT_EQ(
      error.message,
      path_ + ": the bitmap given is 800 x 600 24-bit RGB, the render needs 900 x 600 24-bit RGB");
}

TEST_F(PdfInput, RefusesPagesOutsideTheDocument) {
  PagePlacement placement;
  // Both rectangles are the same valid 10 x 10 square, so the page number alone can cause the
  // first refusal.
  placement.page = placement.visible = {0, 0, 10, 10};
  Bitmap bitmap;
  InputError error;
  EXPECT_FALSE(document_->renderPage(3, placement, PixelFormat::kRgb24, &bitmap, &error));
  EXPECT_EQ(error.message, path_ + ": there is no page 4 (the document has 3)");
  // Starting at 5 with a size of 10, the visible part runs to 15, past the placed page's end at
  // 10.
  placement.visible = {5, 5, 10, 10};
  EXPECT_FALSE(document_->renderPage(0, placement, PixelFormat::kRgb24, &bitmap, &error));
  EXPECT_EQ(error.message, path_ + ": the placement of page 1 is not a part of the placed page");
}

// The print path renders page N+1 on one thread while another still codes page N: each
// render hands over a bitmap that no later render touches.
TEST_F(PdfInput, NextPageRendersWhileThePreviousBitmapIsInUse) {
  // Each call makes its own bitmap on the heap, and the future passes its ownership to the test
  // thread.
  auto render = [this](int page) {
    auto bitmap = std::make_unique<Bitmap>();
    qdtest::RenderPlaced(*document_, page, 900, 600, 300, PlacementMode::kFit,
                         OrientationPolicy::kAsIs, PixelFormat::kRgb24, bitmap.get());
    return bitmap;
  };
  // Pages come back after others have been drawn, so state left over from another page would show.
  const int order[] = {0, 1, 0, 1, 2, 0};
  std::future<std::unique_ptr<Bitmap>> next = std::async(std::launch::async, render, order[0]);
  for (size_t i = 0; i < std::size(order); ++i) {
    std::unique_ptr<Bitmap> current = next.get();
    // The next render starts before the current bitmap is looked at, so the checks below overlap
    // with it. If a check ends the test early, the destructor of a future from std::async waits
    // for its render, so document_ outlives it.
    if (i + 1 < std::size(order)) next = std::async(std::launch::async, render, order[i + 1]);
    ASSERT_TRUE(current->pixels);
    const int page = order[i];
    // Each point lies inside its page's block. The third page is 1200 x 600 pixels and is fitted
    // at 0.75, which moves its block to about x 112..337, y 56..168.
    const int x = page == 0 ? 450 : page == 1 ? 200 : 300;
    const int y = page == 0 ? 200 : page == 1 ? 450 : 150;
    ExpectPixel(*current, x, y, Colour(page), 2, "page " + std::to_string(page + 1));
  }
}

TEST_F(PdfInput, DocumentCanCloseWhileItsBitmapsLiveOn) {
  Bitmap bitmap;
  ASSERT_TRUE(qdtest::RenderPlaced(*document_, 0, 900, 600, 300, PlacementMode::kFit,
                                   OrientationPolicy::kAsIs, PixelFormat::kGray8, &bitmap));
  // The bitmap must not borrow pixels from the document: the read below happens after the document
  // is destroyed.
  document_.reset();
  // The block's grey is about 87, so 255 here would mean that the drawing is lost.
  EXPECT_NE(bitmap.row(200)[450], 255);
}

}  // namespace

namespace {

// Bands drawn on several threads meet without seams: text, strokes and fills give the
// pixels of one thread drawing the whole page; pictures and gradients, which MuPDF
// resamples by the part each band draws, stay within a few levels.
TEST(PdfBands, SeveralThreadsGiveThePixelsOfOne) {
  qdtest::TempDir dir;
  const std::string path = dir.File("mixed.pdf");
  ASSERT_TRUE(qdsamples::WriteMixedDocumentPdf(path));
  const int tolerance[5] = {0, 16, 4, 0, 16};  // by page: chart, photo, gradients, table, photos
  std::unique_ptr<Document> documents[2];
  // The same file is opened twice: documents[0] draws with one thread and is the reference,
  // documents[1] draws with three.
  for (int i = 0; i < 2; ++i) {
    OpenOptions options;
    options.renderThreads = i == 0 ? 1 : 3;
    InputError error;
    documents[i] = OpenDocument(path, options, &error);
    ASSERT_TRUE(documents[i]) << error.message;
  }
  for (int page = 0; page < 5; ++page) {
    for (PixelFormat format : {PixelFormat::kRgb24, PixelFormat::kGray8}) {
      Bitmap one, three;
      // 827 x 1169 pixels at 100 dpi is an A4 sheet.
      ASSERT_TRUE(qdtest::RenderPlaced(*documents[0], page, 827, 1169, 100, PlacementMode::kFit,
                                       OrientationPolicy::kAsIs, format, &one));
      ASSERT_TRUE(qdtest::RenderPlaced(*documents[1], page, 827, 1169, 100, PlacementMode::kFit,
                                       OrientationPolicy::kAsIs, format, &three));
      ASSERT_EQ(one.height, three.height);
      int largest = 0;
      // Only pixel bytes are compared; padding up to the stride is left out.
      const size_t bytes = static_cast<size_t>(one.width) * BytesPerPixel(format);
      for (int32_t y = 0; y < one.height; ++y) {
        for (size_t i = 0; i < bytes; ++i) {
          // The bytes are promoted to int before the subtraction, so a negative difference does
          // not wrap. Keeping just the largest one gives a single message per page and format
          // instead of one per byte.
          largest = std::max(largest, std::abs(one.row(y)[i] - three.row(y)[i]));
        }
      }
      EXPECT_LE(largest, tolerance[page]) << "page " << page + 1 << " " << PixelFormatName(format);
    }
  }
}

}  // namespace

namespace {

// A caller drawing rows while the rest renders relies on the rows reported being final.
TEST(PdfRowsRendered, ReportsFinalRowsFromTheTopInOrderUpToTheHeight) {
  qdtest::TempDir dir;
  const std::string path = dir.File("blocks.pdf");
  ASSERT_TRUE(qdsamples::WriteColourBlockPdf(path, kPages));
  docinput::OpenOptions options;
  options.renderThreads = 4;
  docinput::InputError error;
  auto document = docinput::OpenDocument(path, options, &error);
  ASSERT_NE(document, nullptr) << error.message;
  PagePlacement placement;
  ASSERT_TRUE(PlacePage(document->pageSize(1), {900, 600, 300}, PlacementMode::kFit,
                        OrientationPolicy::kAsIs, &placement, &error));
  Bitmap bitmap;
  std::vector<int32_t> reports;
  std::vector<std::vector<uint8_t>> lastRows;  // the last reported row as it was then
  ASSERT_TRUE(document->renderPage(1, placement, PixelFormat::kBgr24, &bitmap, &error,
                                   [&](int32_t rows) {
                                     reports.push_back(rows);
                                     const uint8_t* row = bitmap.row(rows - 1);
                                     lastRows.emplace_back(row, row + bitmap.width * 3);
                                   }))
      << error.message;
  // How many reports there are depends on the order in which the threads finish their
  // bands (the top band last: one report of the whole page); their order and rows do not.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 600);
  for (size_t i = 0; i < reports.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(reports[i], reports[i - 1]);
    }
    const uint8_t* now = bitmap.row(reports[i] - 1);
    EXPECT_EQ(std::memcmp(lastRows[i].data(), now, lastRows[i].size()), 0)
        << "row " << reports[i] - 1 << " changed after it was reported";
  }
}

}  // namespace
