// The built-in test page printed in every print mode: the graphics driver's spool record stream
// is whole (read back with the reader of qd5293 spool-dump) and every band sends the image
// records its mode calls for; through the whole driver set the printer stream decodes, page by
// page, with the planes and block formats of the mode.
#include <gtest/gtest.h>

#include <span>

#include "printer_stream/stream_decoder.h"
#include "shared/spool_records.h"
#include "spool_stream/spool_stream.h"
#include "test_page/test_page.h"
#include "test_page_support.h"

namespace testpage {
namespace {

class TestPageInEveryMode : public testing::TestWithParam<ModeCase> {};

// The image records of one band of a page, in stream order.
struct Band {
  std::vector<const qd5293::SpoolStreamRecord*> images;
};

struct Page {
  PaperInfo paper{};
  std::vector<Band> bands;  // bands closed by NEXTBAND**; an unbanded page has one
  bool ended = false;
};

std::vector<Page> Pages(std::span<const BYTE> bytes, const qd5293::SpoolStream& stream) {
  std::vector<Page> pages;
  bool open = false;
  for (const auto& r : stream.records) {
    if (r.id == SpoolRecord::PaperInfo) {
      pages.emplace_back();
      pages.back().paper = *qd5293::PaperInfoOf(bytes, r);
      pages.back().bands.emplace_back();
      open = true;
    } else if (!open) {
      continue;
    } else if (r.id == SpoolRecord::ColorImage || r.id == SpoolRecord::GrayImage ||
               r.id == SpoolRecord::BlackImage || r.id == SpoolRecord::BlackText) {
      pages.back().bands.back().images.push_back(&r);
    } else if (r.id == SpoolRecord::EndPage) {
      pages.back().ended = true;
    } else if (r.id == SpoolRecord::NextBand) {
      if (pages.back().ended) {
        open = false;  // the NEXTBAND** behind ENDPAGE***
      } else {
        pages.back().bands.emplace_back();
      }
    }
  }
  return pages;
}

// 1-bit lines (1 = white): the black pixels of the record.
size_t BlackPixels(std::span<const BYTE> bytes, const qd5293::SpoolStreamRecord& r, LONG width) {
  size_t n = 0;
  for (LONG y = 0; y < r.imageRows; ++y) {
    const BYTE* line =
        bytes.data() + r.payloadOffset + static_cast<size_t>(y) * static_cast<size_t>(r.lineBytes);
    for (LONG x = 0; x < width; ++x) n += (line[x / 8] >> (7 - x % 8) & 1) == 0 ? 1 : 0;
  }
  return n;
}

TEST_P(TestPageInEveryMode, MakesAWholeSpoolRecordStreamWithTheImagesOfEachBand) {
  const ModeCase& mode = GetParam();
  DriverSetPrinter printer;
  const Printed printed = printer.PrintTestPage(printer.Settings(mode), true);
  ASSERT_TRUE(printed.ok) << printed.error;
  const std::span<const BYTE> bytes(printed.bytes);
  const qd5293::SpoolStream stream = qd5293::ParseSpoolStream(bytes);
  ASSERT_FALSE(stream.error.has_value()) << stream.error->message << " at " << stream.error->offset;
  ASSERT_FALSE(stream.records.empty());
  EXPECT_EQ(stream.records.back().id, SpoolRecord::EndDoc);

  const std::vector<Page> pages = Pages(bytes, stream);
  ASSERT_EQ(pages.size(), static_cast<size_t>(test_page::kPageCount));
  const LONG expectedDpi = mode.resolution == -4 ? 600 : 300;
  EXPECT_EQ(printed.dpi, expectedDpi);
  size_t blackText = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const Page& page = pages[p];
    const PaperInfo& paper = page.paper;
    EXPECT_TRUE(page.ended);
    EXPECT_EQ(paper.PrintMode, mode.mode);
    ASSERT_GT(paper.BandHeight, 0);
    const LONG lines = paper.ImageLengthPixels;
    const bool banded = paper.BandHeight < lines;
    const size_t expectedBands =
        banded ? static_cast<size_t>((lines + paper.BandHeight - 1) / paper.BandHeight) : 1;
    ASSERT_EQ(page.bands.size(), expectedBands);
    // The main image's kind and line length by mode.
    LONG mainKind = SpoolRecord::ColorImage;
    LONG lineBytes = (3 * paper.SurfaceWidth + 3) / 4 * 4;
    if (IsGreyMode(mode.mode)) {
      mainKind = SpoolRecord::GrayImage;
      lineBytes = (paper.SurfaceWidth + 3) / 4 * 4;
    } else if (IsMonoMode(mode.mode)) {
      mainKind = SpoolRecord::BlackImage;
      lineBytes = -1;  // the 1-bit bitmap's own stride, checked below
    }
    for (size_t b = 0; b < page.bands.size(); ++b) {
      SCOPED_TRACE("band " + std::to_string(b));
      const Band& band = page.bands[b];
      const LONG rows = (b + 1 < page.bands.size() || lines % paper.BandHeight == 0 || !banded)
                            ? (banded ? paper.BandHeight : lines)
                            : lines % paper.BandHeight;
      // The page border crosses every band, so every band has its main image, last.
      ASSERT_FALSE(band.images.empty());
      const auto& main = *band.images.back();
      EXPECT_EQ(main.id, mainKind);
      EXPECT_EQ(main.imageRows, rows);
      if (lineBytes > 0) {
        EXPECT_EQ(main.lineBytes, lineBytes);
      } else {
        EXPECT_GE(main.lineBytes * 8, paper.SurfaceWidth);
      }
      if (HasBlackTextPlane(mode.mode)) {
        ASSERT_LE(band.images.size(), 2u) << "at most the black text before the colour image";
        if (band.images.size() == 2) {
          const auto& text = *band.images.front();
          EXPECT_EQ(text.id, SpoolRecord::BlackText);
          EXPECT_EQ(text.imageRows, rows);
          EXPECT_GE(text.lineBytes * 8, paper.SurfaceWidth);
          // (A band that a string only grazes sends its black-text image all white.)
          blackText += BlackPixels(bytes, text, paper.SurfaceWidth);
        }
      } else {
        EXPECT_EQ(band.images.size(), 1u);
      }
    }
  }
  if (HasBlackTextPlane(mode.mode)) {
    EXPECT_GT(blackText, 10000u) << "the test page's black text";
  }
}

TEST_P(TestPageInEveryMode, ThroughTheWholeDriverSetMakesAPrinterStreamThatDecodes) {
  const ModeCase& mode = GetParam();
  DriverSetPrinter printer;
  const Printed printed = printer.PrintTestPage(printer.Settings(mode), false);
  ASSERT_TRUE(printed.ok) << printed.error;
  ASSERT_GT(printed.bytes.size(), 1000u);
  printer_stream::DecodeOptions options;
  options.onSheet = false;
  const printer_stream::DecodeReport report =
      printer_stream::DecodeStream(printed.bytes, options, nullptr);
  ASSERT_TRUE(report.complete()) << report.error.message << " at " << report.error.offset;
  ASSERT_EQ(report.jobs.size(), 1u);
  EXPECT_TRUE(report.jobs[0].ended);
  ASSERT_EQ(report.pages.size(), static_cast<size_t>(test_page::kPageCount));
  for (const auto& page : report.pages) {
    SCOPED_TRACE("page " + std::to_string(page.number));
    EXPECT_TRUE(page.complete);
    EXPECT_GT(page.imageCommands, 0);
    ASSERT_NE(page.settings.printMode, nullptr);
    EXPECT_EQ(page.settings.printMode->resolution, mode.resolution == -4 ? 600 : 300);
    EXPECT_NE(std::string(page.settings.printMode->driverModes).find(std::to_string(mode.mode)),
              std::string::npos);
    if (IsGreyMode(mode.mode) || IsMonoMode(mode.mode)) {
      EXPECT_GT(page.blackBlockRows, 0);
      EXPECT_EQ(page.colourBlockRows, 0) << "grey and black pages are black planes only";
    } else {
      EXPECT_GT(page.colourBlockRows, 0);
      EXPECT_TRUE(page.planesSent);
      EXPECT_TRUE(page.planes[1] && page.planes[2] && page.planes[3])
          << "the colour bars use every ink";
      if (HasBlackTextPlane(mode.mode)) {
        EXPECT_GT(page.blackBlockRows, 0) << "the black-text plane";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrintModes, TestPageInEveryMode, testing::ValuesIn(AllModes()),
                         ModeName);

}  // namespace
}  // namespace testpage
