// The test page is laid out from the page's size and resolution: drawn through the recording
// test driver on pages of several papers, orientations and resolutions, every call is taken,
// the border runs along all four edges of the page and the content stays centred inside it.
#include <gtest/gtest.h>

#include <cmath>

#include "recording_printer.h"
#include "test_page/test_page.h"

namespace {

struct PageCase {
  const char* name;
  LONG width, height, dpi;
};

class TestPageLayout : public testing::TestWithParam<PageCase> {};

TEST_P(TestPageLayout, FitsThePageWithItsBorderAtTheEdges) {
  const PageCase& c = GetParam();
  recording::RecordingSettings s;
  s.width = c.width;
  s.height = c.height;
  s.bandHeight = c.height / 3;  // banded, as the driver draws
  s.format = BMF_24BPP;
  s.hooks = recording::kAllHooks;
  s.dpi = c.dpi;
  std::vector<qdtest::PageDrawing> pages;
  std::vector<std::string> errors(test_page::kPageCount);
  for (int i = 0; i < test_page::kPageCount; ++i) {
    pages.push_back([i, &errors](platform::PrintDocument& d) {
      return test_page::DrawTestPage(d, i, &errors[i]);
    });
  }
  qdtest::RecordingPrinter printer;
  const qdtest::Recording r = printer.Print(s, pages);
  ASSERT_TRUE(r.ok) << r.error << " " << errors[0] << errors[1];
  ASSERT_EQ(r.pages.size(), static_cast<size_t>(test_page::kPageCount));
  for (const qdtest::RecordedPage& page : r.pages) {
    ASSERT_EQ(page.width, c.width);
    ASSERT_EQ(page.height, c.height);
    // The border: a line a few pixels inside each edge, at the middle of the edge.
    const LONG band =
        std::max<LONG>(4, std::lround(6.0 * std::min(c.width / 2368.0, c.height / 3404.0)) + 3);
    EXPECT_GT(page.InkCount({c.width / 2 - 2, 0, c.width / 2 + 2, band}), 0) << "top border";
    EXPECT_GT(page.InkCount({c.width / 2 - 2, c.height - band, c.width / 2 + 2, c.height}), 0)
        << "bottom border";
    EXPECT_GT(page.InkCount({0, c.height / 2 - 2, band, c.height / 2 + 2}), 0) << "left border";
    EXPECT_GT(page.InkCount({c.width - band, c.height / 2 - 2, c.width, c.height / 2 + 2}), 0)
        << "right border";
    // The content is centred: as much ink left of the middle as right of it, within reason.
    const LONG left = page.InkCount({band, band, c.width / 2, c.height - band});
    const LONG right = page.InkCount({c.width / 2, band, c.width - band, c.height - band});
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_LT(std::abs(left - right), (left + right) / 2) << "left " << left << ", right " << right;
    // Ink covers a good part of the page.
    EXPECT_GT(page.InkCount({0, 0, c.width, c.height}), c.width * c.height / 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Papers, TestPageLayout,
                         testing::Values(PageCase{"A4At300", 2362, 3401, 300},
                                         PageCase{"A6LandscapeAt300", 1641, 1122, 300},
                                         PageCase{"LetterAt300", 2450, 3200, 300},
                                         PageCase{"PostcardAt600", 2220, 3260, 600},
                                         PageCase{"TinyAt96", 400, 300, 96}),
                         [](const testing::TestParamInfo<PageCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
