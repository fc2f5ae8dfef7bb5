// The spool record stream of whole documents, printed through the document driver and the
// real graphics driver and read back record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "driver_fixture.h"
#include "shared/job_settings.h"
#include "shared/job_settings_values.h"
#include "stream_support.h"

namespace {

using qdtest::Append;
using qdtest::BlankBands;
using qdtest::DriverPrinter;
using qdtest::PrintDocument;
using qdtest::ReadStream;

// Record names have ten characters, filled up with asterisks, and are compared as they stand in
// the stream, the spelling of SATRTDOC** included. JOBNAME*** is listed because the documents
// compared with this start have a name.
const std::vector<std::string> kDocumentStart = {"DEVMODE***", "PAPERINFO*", "JOBNAME***",
                                                 "SATRTDOC**"};

// The shipped defaults: colour at 600 dpi with the black-text plane (mode 5), A4: 6802 lines
// in bands of 144 (48 bands, the last one 34 lines).
constexpr int kA4ColourBands = 48;

TEST(RecordOrder, OnePageDocument) {
  DriverPrinter printer;
  // An entry of the list is a page, and nullptr is a page with nothing drawn on it.
  qdtest::Printed printed = PrintDocument(printer, printer.Settings(), {nullptr});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  std::vector<std::string> expected = kDocumentStart;
  Append(&expected, BlankBands(kA4ColourBands));
  expected.push_back("ENDDOC****");
  EXPECT_EQ(s.Names(), expected);

  PaperInfo paper = s.Paper(0);
  EXPECT_EQ(paper.PrintMode, PrintModes::Color600Text);
  EXPECT_EQ(paper.PageCounter, 0);
  EXPECT_EQ(paper.BandIndex, 0);
  EXPECT_EQ(paper.Resolution, 600);
  EXPECT_EQ(paper.SurfaceWidth, 4724);
  EXPECT_EQ(paper.ImageLengthPixels, 6802);
  EXPECT_EQ(paper.BandHeight, 144);
  DriverDevmode settings = s.Devmode(0);
  // dmSize counts the public part of the record; the private part has its own validity check
  // below.
  EXPECT_EQ(settings.dmPublic.dmSize, 220);
  EXPECT_EQ(settings.dmPrivate.PrintPaper, 9) << "'same as paper' is settled to A4";
  EXPECT_TRUE(IsPrivateDevmodeValid(&settings.dmPrivate));
  auto name = s.Payload(s.All(SpoolRecord::JobName).at(0));
  std::u16string expectedName = u"Test document";
  // Two bytes a character and no terminator: 13 characters make 26 bytes.
  ASSERT_EQ(name.size(), expectedName.size() * 2);
  EXPECT_EQ(std::memcmp(name.data(), expectedName.data(), name.size()), 0);
}

TEST(RecordOrder, LaterPagesStartWithPaperInfoAndStartPage) {
  DriverPrinter printer;
  qdtest::Printed printed = PrintDocument(printer, printer.Settings(), {nullptr, nullptr, nullptr});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  std::vector<std::string> expected = kDocumentStart;
  for (int page = 0; page < 3; ++page) {
    // The first page's paper record and start are part of the document start, so only later pages
    // bring their own pair.
    if (page > 0) Append(&expected, {"PAPERINFO*", "STARTPAGE*"});
    Append(&expected, BlankBands(kA4ColourBands));
  }
  expected.push_back("ENDDOC****");
  EXPECT_EQ(s.Names(), expected);
  // Two counts a page; the band index is the previous page's last band.
  EXPECT_EQ(s.Paper(1).PageCounter, 2);
  EXPECT_EQ(s.Paper(1).BandIndex, kA4ColourBands - 1);
  EXPECT_EQ(s.Paper(2).PageCounter, 4);
  // The settings are written once for the document, not again for its later pages.
  EXPECT_EQ(s.All(SpoolRecord::Devmode).size(), 1u);
}

TEST(RecordOrder, DocumentRecordsFollowNameAndStamp) {
  // An empty name drops the JOBNAME*** record altogether, and a stamp adds WATERMARK* between the
  // name and SATRTDOC**.
  struct Case {
    std::u16string name;
    LONG stamp;
    std::vector<std::string> start;
  } cases[] = {
      {u"", 0, {"DEVMODE***", "PAPERINFO*", "SATRTDOC**"}},
      {u"Report", 1, {"DEVMODE***", "PAPERINFO*", "JOBNAME***", "WATERMARK*", "SATRTDOC**"}},
  };
  DriverPrinter printer;
  for (const Case& c : cases) {
    DriverDevmode settings = printer.Settings();
    settings.dmPrivate.Stamp = c.stamp;
    qdtest::Printed printed = PrintDocument(printer, settings, {nullptr}, c.name);
    ASSERT_TRUE(printed.ok) << printed.error;
    auto names = ReadStream(printed.output).Names();
    // Asserted because the comparison below steps an iterator c.start.size() places into the list.
    ASSERT_GE(names.size(), c.start.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.start.size()), c.start);
  }
}

// The images a blank band gets, by print mode and the Stamp and WhitePaper switches.
TEST(RecordOrder, BlankBandImagesByModeAndSwitches) {
  // White paper gives a blank band an image in modes 4 and 26 but not in mode 5, where the stamp
  // does. Without an image the band consists of its NEXTBAND** alone.
  struct Case {
    const char* what;
    SHORT color;
    SHORT resolution;
    LONG specialText;
    LONG stamp;
    LONG whitePaper;
    std::vector<std::string> firstBand;  // up to its NEXTBAND**
  } cases[] = {
      {"mode 5, nothing drawn", 2, -4, 0, 0, 0, {"NEXTBAND**"}},
      {"mode 5, white paper alone", 2, -4, 0, 0, 1, {"NEXTBAND**"}},
      {"mode 5, stamp", 2, -4, 0, 1, 0, {"IMAGESIZE*", "COLORIMAGE", "COLIMGEND*", "NEXTBAND**"}},
      {"mode 4, white paper",
       2,
       -4,
       1,
       0,
       1,
       {"IMAGESIZE*", "COLORIMAGE", "COLIMGEND*", "NEXTBAND**"}},
      {"mode 26, white paper",
       1,
       -1,
       0,
       0,
       1,
       {"IMAGESIZE*", "GRAYIMAGE*", "GRAYIMGEND", "NEXTBAND**"}},
  };
  DriverPrinter printer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevmode settings = printer.Settings();
    settings.dmPublic.dmColor = c.color;
    settings.dmPrivate.Resolution = c.resolution;
    settings.dmPrivate.SpecialText = c.specialText;
    settings.dmPrivate.Stamp = c.stamp;
    settings.dmPrivate.WhitePaper = c.whitePaper;
    qdtest::Printed printed = PrintDocument(printer, settings, {nullptr});
    ASSERT_TRUE(printed.ok) << printed.error;
    auto names = ReadStream(printed.output).Names();
    // The slice compared runs from the record after SATRTDOC** up to and including the first
    // NEXTBAND**, so the records that open the document stay out of it.
    auto start = std::find(names.begin(), names.end(), "SATRTDOC**");
    ASSERT_NE(start, names.end());
    auto end = std::find(start, names.end(), "NEXTBAND**");
    ASSERT_NE(end, names.end());
    EXPECT_EQ(std::vector<std::string>(start + 1, end + 1), c.firstBand);
  }
}

TEST(RecordOrder, WhiteImagesHaveTheBandStrideAndThePartialLastBand) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPrivate.SpecialText = 1;  // mode 4
  settings.dmPrivate.WhitePaper = 1;
  qdtest::Printed printed = PrintDocument(printer, settings, {nullptr});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  auto images = s.All(SpoolRecord::ColorImage);
  ASSERT_EQ(images.size(), static_cast<size_t>(kA4ColourBands));
  for (size_t i = 0; i < images.size(); ++i) {
    // 4724 pixels of 3 bytes are 14172, already a multiple of four, so the lines carry no padding.
    EXPECT_EQ(images[i].lineBytes, 4724 * 3);
    // 47 bands of 144 lines cover 6768 of the 6802, leaving 34 for the last.
    EXPECT_EQ(images[i].imageRows, i + 1 < images.size() ? 144 : 6802 % 144);
    auto pixels = s.Payload(images[i]);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](BYTE b) { return b == 0xFF; }))
        << "band " << i << " starts white";
  }
}

TEST(RecordOrder, UnbandedMonochromePage) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  settings.dmPublic.dmColor = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;  // mode 8: the page fits one 1-bit band
  qdtest::Printed printed = PrintDocument(printer, settings, {nullptr, nullptr});
  ASSERT_TRUE(printed.ok) << printed.error;
  auto s = ReadStream(printed.output);
  std::vector<std::string> expected = kDocumentStart;
  // A page that fits one surface is not banded, so it closes with ENDPAGE*** and no NEXTBAND**
  // follows.
  Append(&expected, {"ENDPAGE***", "PAPERINFO*", "STARTPAGE*", "ENDPAGE***", "ENDDOC****"});
  EXPECT_EQ(s.Names(), expected);
  EXPECT_EQ(s.Paper(0).PrintMode, PrintModes::Mono300);
  EXPECT_EQ(s.Paper(0).BandHeight, 3401);

  // With both switches on, the blank page becomes one image of the full 3401 lines. Its stride is
  // 296 bytes: 2362 bits need 295.25, rounded up to a multiple of four.
  settings.dmPrivate.Stamp = 1;
  settings.dmPrivate.WhitePaper = 1;
  printed = PrintDocument(printer, settings, {nullptr});
  ASSERT_TRUE(printed.ok) << printed.error;
  s = ReadStream(printed.output);
  auto images = s.All(SpoolRecord::BlackImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].imageRows, 3401);
  EXPECT_EQ(images[0].lineBytes, 296);
}

// Pages of chosen lengths through an A4 entry with that printable area (300 dpi, mode 0).
TEST(RecordOrder, BandHeightsAndPartialLastBands) {
  // The band height is a buffer of 2097152 bytes divided by the stride, rounded down to a multiple
  // of 8. Width 1001 has a stride of 3004, so 698 lines would fit and 696 are used; a page of 699
  // lines then ends in a band of 3. A page of 5000 lines in bands of 1000 divides evenly, and no
  // empty sixth band may follow.
  struct Case {
    const char* physical;  // the A4 entry's numbers
    LONG bandHeight;
    LONG lineBytes;
    std::vector<LONG> rows;
  } cases[] = {
      {"2100 2970 2362 288 1688 2362 1169 1688", 288, 7088, {288}},
      {"2100 2970 698 5000 1688 2362 1169 1688", 1000, 2096, {1000, 1000, 1000, 1000, 1000}},
      {"2100 2970 581 5000 1688 2362 1169 1688", 1200, 1744, {1200, 1200, 1200, 1200, 200}},
      {"2100 2970 1001 699 1688 2362 1169 1688", 696, 3004, {696, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.physical);
    // The printable area comes from the printer's description, so each case needs a printer of its
    // own.
    DriverPrinter printer(qdtest::EditedEpd(
        [&](std::string epd) { return qdtest::ReplacePhysicalPaper(epd, 9, c.physical); }));
    DriverDevmode settings = printer.Settings();
    settings.dmPrivate.Resolution = RESOLUTION_300DPI;
    // Without the black-text plane, white paper gives the blank bands images, whose row counts
    // show the band heights. With the plane there would be no images to count.
    settings.dmPrivate.SpecialText = 1;
    settings.dmPrivate.WhitePaper = 1;
    qdtest::Printed printed = PrintDocument(printer, settings, {nullptr});
    ASSERT_TRUE(printed.ok) << printed.error;
    auto s = ReadStream(printed.output);
    EXPECT_EQ(s.Paper(0).PrintMode, PrintModes::Color300);
    EXPECT_EQ(s.Paper(0).BandHeight, c.bandHeight);
    std::vector<LONG> rows;
    for (const auto& image : s.All(SpoolRecord::ColorImage)) rows.push_back(image.imageRows);
    EXPECT_EQ(rows, c.rows);
    auto sizes = s.All(SpoolRecord::ImageSize);
    ASSERT_EQ(sizes.size(), c.rows.size());
    ImageSizeRecord last{};
    std::memcpy(&last, s.Payload(sizes.back()).data(), sizeof last);
    EXPECT_EQ(last.ImageRows, c.rows.back());
    // For the page of 699 lines this is 3 * 3004 = 9012 bytes: 3003 bytes of pixels and one of
    // padding a line.
    EXPECT_EQ(last.ImageBytes, c.rows.back() * c.lineBytes) << "whole lines, padding included";
    auto names = s.Names();
    ASSERT_GE(names.size(), 3u);
    // The page ends inside its last band: ENDPAGE*** comes before that band's NEXTBAND**.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"ENDPAGE***", "NEXTBAND**", "ENDDOC****"}));
    EXPECT_EQ(s.All(SpoolRecord::NextBand).size(), c.rows.size());
  }
}

}  // namespace
