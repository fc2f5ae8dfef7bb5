// Whole streams: pages painted from raw and compressed image commands of every plane, pages
// and jobs in a row, pass-through data, and what a malformed or cut-off stream leaves.
#include "printer_stream/stream_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "page_capture.h"
#include "stream_builder.h"

namespace {

using decodertest::Bytes;
using decodertest::CodeMh;
using decodertest::Decode;
using decodertest::EndJob;
using decodertest::EndPage;
using decodertest::ImageHeader;
using decodertest::kEsc;
using decodertest::MhImage;
using decodertest::PageCapture;
using decodertest::RawImage;
using decodertest::Start;
using decodertest::StartCommands;

using Rgb = std::array<int, 3>;
// Colour of every pixel that no block has painted, and of the filler blocks.
const Rgb kWhite = {255, 255, 255};
const Rgb kBlack = {0, 0, 0};

// A two-colour block row 32 pixels wide: block 0 all colour 1 = c, the rest white.
std::string TwoColourRow(Rgb c) {
  // Eight blocks of 8 bytes: two RGB colours and 16 selector bits, one for each of the 4 x 4
  // pixels. Selector bits of 0 pick the first colour. In the seven filler blocks both colours are
  // white, so their selector bits do not matter.
  return Bytes({c[0], c[1], c[2], 255, 255, 255, 0, 0}) + std::string(7 * 8, '\xFF');
}

// A black block row 32 pixels wide: block `column` all black.
std::string BlackRow(int column) {
  // Four blocks of 8 bytes, one byte for each line of an 8 x 8 block, with 1 bits printing black.
  // The column must be 0 to 3; column 3 fills bytes 24 to 31.
  std::string row(32, '\0');
  for (int i = 0; i < 8; ++i) row[static_cast<size_t>(8 * column + i)] = '\xFF';
  return row;
}

std::string Job(const Start& start, const std::string& pages) {
  return StartCommands(start) + pages + EndJob();
}

// Checks every pixel of the page, so paint outside the block fails as well as a missing block. The
// ASSERT leaves only this function at the first wrong pixel; the calling test goes on.
void ExpectOnlyBlock(const decodertest::CapturedPage& page, int x0, int y0, int size, Rgb colour) {
  for (int y = 0; y < page.length; ++y) {
    for (int x = 0; x < page.width; ++x) {
      bool inside = x >= x0 && x < x0 + size && y >= y0 && y < y0 + size;
      ASSERT_EQ(page.Pixel(x, y), inside ? colour : kWhite) << "pixel " << x << "," << y;
    }
  }
}

TEST(StreamDecoder, PaintsARawColourBlockRowAtItsFirstLine) {
  PageCapture capture;
  auto report =
      Decode(Job({}, RawImage(false, 4, 64, TwoColourRow({255, 0, 0})) + EndPage("0011")), capture);
  ASSERT_TRUE(report.complete()) << report.error.message;
  ASSERT_EQ(capture.pages.size(), 1u);
  const auto& page = capture.pages[0];
  ExpectOnlyBlock(page, 0, 4, 4, {255, 0, 0});
  const auto& r = page.record;
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(r.imageCommands, 1);
  EXPECT_EQ(r.rawCommands, 1);
  EXPECT_EQ(r.rawBytes, 64u);
  EXPECT_EQ(r.blockBytes, 64u);
  EXPECT_EQ(r.colourBlockRows, 1);
  EXPECT_TRUE(r.planesSent);
  EXPECT_EQ(r.planes, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(report.pages[0].picturePath, "page-1.png");
  EXPECT_FALSE(r.picture.onSheet);
  EXPECT_EQ(r.picture.width, 32);
  EXPECT_EQ(r.picture.height, 16);
}

// The raw page serves as the reference picture for the compressed one. The row codes as white 0,
// black 8, white 16, black 24, white 16 and black 448 (with its terminating 0), which with the two
// end-of-line codes makes 83 bits, or 11 bytes. The record keeps these 11 apart from the 64 block
// bytes they decode to.
TEST(StreamDecoder, CompressedAndRawCommandsGiveTheSamePicture) {
  const std::string row = TwoColourRow({255, 0, 0});
  PageCapture raw, compressed;
  ASSERT_TRUE(Decode(Job({}, RawImage(false, 8, 64, row) + EndPage()), raw).complete());
  auto report = Decode(Job({}, MhImage(false, 8, 64, row) + EndPage()), compressed);
  ASSERT_TRUE(report.complete()) << report.error.message;
  EXPECT_EQ(compressed.pages[0].rgb, raw.pages[0].rgb);
  const auto& r = compressed.pages[0].record;
  EXPECT_EQ(r.compressedCommands, 1);
  EXPECT_EQ(r.rawCommands, 0);
  EXPECT_EQ(r.compressedBytes, CodeMh(row).size());
  EXPECT_EQ(r.blockBytes, 64u);
}

// One print mode with the block layout it implies. For 32 pixels, eight 4 x 4 blocks of 8 or 16
// bytes make 64 or 128 bytes, and four 8 x 8 blocks of 28 bytes make 112.
struct FormatCase {
  const char* mode;
  int rowBytes;
  int size;
  std::string block;  // block 0; the other blocks of the row are white
};

TEST(StreamDecoder, EachColourModeTakesItsBlockFormat) {
  // The selector bytes are all 0 and so pick the first colour, 10, 20, 30. The other colours
  // differ from it, so selectors read from the wrong place or colours taken in the wrong order
  // show up as a wrong pixel.
  const FormatCase cases[] = {
      {"110", 64, 4, Bytes({10, 20, 30, 0, 0, 0, 0, 0})},
      {"011", 64, 4, Bytes({10, 20, 30, 0, 0, 0, 0, 0})},
      {"120", 128, 4, Bytes({10, 20, 30, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 0})},
      {"021", 128, 4, Bytes({10, 20, 30, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 0})},
      {"140", 112, 8, Bytes({10, 20, 30, 1, 1, 1, 2, 2, 2, 3, 3, 3}) + std::string(16, '\0')},
      {"042", 112, 8, Bytes({10, 20, 30, 1, 1, 1, 2, 2, 2, 3, 3, 3}) + std::string(16, '\0')},
  };
  for (const FormatCase& c : cases) {
    Start start;
    start.mode = c.mode;
    // With 0xFF as filler all colours of the remaining blocks are white, whichever one their
    // selectors pick.
    std::string row =
        c.block + std::string(static_cast<size_t>(c.rowBytes) - c.block.size(), '\xFF');
    PageCapture capture;
    auto report = Decode(Job(start, RawImage(false, 8, c.rowBytes, row) + EndPage()), capture);
    ASSERT_TRUE(report.complete()) << c.mode << ": " << report.error.message;
    ExpectOnlyBlock(capture.pages[0], 0, 8, c.size, {10, 20, 30});
  }
}

// The black plane is sent first and must still end up on top, so the result cannot depend on the
// order of the image commands. One black block row of 8 lines spans both colour block rows of 4
// lines.
TEST(StreamDecoder, TheBlackTextPlaneIsPrintedOverTheColourBlocks) {
  Start start;
  start.mode = "011";
  // Colour: block row at lines 0-3 and 4-7, all (0, 0, 200); black text: a block at x 8-15.
  std::string colour = std::string(Bytes({0, 0, 200, 0, 0, 0, 0, 0}));
  // Eight equal blocks fill the 32 pixels; the row is passed twice below, so RawImage derives two
  // block rows from its 128 bytes.
  std::string colourRow;
  for (int i = 0; i < 8; ++i) colourRow += colour;
  PageCapture capture;
  auto report =
      Decode(Job(start, MhImage(true, 0, 32, BlackRow(1)) +
                            RawImage(false, 0, 64, colourRow + colourRow) + EndPage("1001")),
             capture);
  ASSERT_TRUE(report.complete()) << report.error.message;
  const auto& page = capture.pages[0];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      Rgb expected = y < 8 && x >= 8 && x < 16 ? kBlack : y < 8 ? Rgb{0, 0, 200} : kWhite;
      ASSERT_EQ(page.Pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(page.record.blackBlockRows, 1);
  EXPECT_EQ(page.record.colourBlockRows, 2);
}

// These modes have no colour planes, so the page ends without the planes command and planesSent
// stays false. Block column 3 starts at pixel 24.
TEST(StreamDecoder, BlackModePagesAreOneBlackPlaneEndedByTheFormFeedAlone) {
  for (const char* mode : {"201", "202"}) {
    Start start;
    start.mode = mode;
    PageCapture capture;
    auto report = Decode(Job(start, RawImage(true, 8, 32, BlackRow(3)) + "\f"), capture);
    ASSERT_TRUE(report.complete()) << mode << ": " << report.error.message;
    ExpectOnlyBlock(capture.pages[0], 24, 8, 8, kBlack);
    EXPECT_FALSE(capture.pages[0].record.planesSent);
  }
}

// The first job holds three pages, with new start commands before the third; the second job holds
// one blank page. Page numbers run on across jobs, so that last page is number 4 of job 2, and its
// width is 32 again because each job brings its own start commands.
TEST(StreamDecoder, PagesAndJobsInARow) {
  Start second;
  second.width = 64;
  second.length = 8;
  // The default start commands contain no j command, so the duplex setting checked below comes
  // from this one.
  second.replace['j'] = kEsc + "j1";
  // At a width of 64 pixels a block row takes 128 bytes. The two 64-byte rows therefore lie side
  // by side as one block row, which puts the second coloured block at pixel 32.
  const std::string job1 =
      Job({}, RawImage(false, 0, 64, TwoColourRow({1, 2, 3})) + EndPage() + EndPage() +
                  StartCommands(second) +
                  RawImage(false, 4, 128, TwoColourRow({4, 5, 6}) + TwoColourRow({4, 5, 6})) +
                  EndPage());
  const std::string job2 = Job({}, EndPage());
  PageCapture capture;
  auto report = Decode(job1 + job2, capture);
  ASSERT_TRUE(report.complete()) << report.error.message;
  ASSERT_EQ(report.jobs.size(), 2u);
  ASSERT_EQ(capture.pages.size(), 4u);
  EXPECT_EQ(report.jobs[1].offset, job1.size());
  EXPECT_EQ(capture.pages[0].Pixel(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(capture.pages[1].InkedPixels(), 0);  // a form feed alone is a blank page
  EXPECT_FALSE(capture.pages[1].record.ownSettings);
  // The start commands between pages 2 and 3 change the image size and take effect for page 3.
  EXPECT_TRUE(capture.pages[2].record.ownSettings);
  EXPECT_TRUE(capture.pages[2].record.settings.duplex);
  EXPECT_EQ(capture.pages[2].width, 64);
  EXPECT_EQ(capture.pages[2].length, 8);
  EXPECT_EQ(capture.pages[2].Pixel(0, 4), (Rgb{4, 5, 6}));
  EXPECT_EQ(capture.pages[2].Pixel(32, 4), (Rgb{4, 5, 6}));
  EXPECT_EQ(capture.pages[3].record.job, 2);
  EXPECT_EQ(capture.pages[3].record.number, 4);
  EXPECT_EQ(capture.pages[3].width, 32);
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list. Pages must
  // follow one another without overlapping.
  for (size_t i = 0; i + 1 < report.pages.size(); ++i) {
    EXPECT_LE(report.pages[i].endOffset, report.pages[i + 1].offset);
  }
}

// Bytes that belong to no command stand before the job, between the start commands and the image,
// after the image, and between the page end and the job end. Each stretch becomes one entry, with
// page 0 for those outside a page, and the image must still be painted correctly.
TEST(StreamDecoder, PassThroughBytesAreReportedWhereverTheyStand) {
  const std::string before = kEsc + "%-12345X";
  const std::string start = StartCommands({});
  const std::string inPage = "\x01\x02\x03\x04";
  const std::string image = RawImage(false, 0, 64, TwoColourRow({9, 9, 9}));
  const std::string stream =
      before + start + inPage + image + "note" + EndPage() + "between" + EndJob();
  PageCapture capture;
  auto report = Decode(stream, capture);
  ASSERT_TRUE(report.complete()) << report.error.message;
  ASSERT_EQ(report.passThrough.size(), 4u);
  EXPECT_EQ(report.passThrough[0].offset, 0u);
  EXPECT_EQ(report.passThrough[0].length, before.size());
  EXPECT_EQ(report.passThrough[0].page, 0);
  // The first pass-through byte inside the job comes before the page's first command.
  EXPECT_EQ(report.passThrough[1].offset, before.size() + start.size());
  EXPECT_EQ(report.passThrough[1].length, 4u);
  EXPECT_EQ(report.passThrough[2].length, 4u);
  EXPECT_EQ(report.passThrough[2].page, 1);
  EXPECT_EQ(report.passThrough[3].length, 7u);
  EXPECT_EQ(report.passThrough[3].page, 0);
  EXPECT_EQ(capture.pages[0].Pixel(0, 0), (Rgb{9, 9, 9}));
}

TEST(StreamDecoder, ColourTableDownloadAndLayoutFrame) {
  Start start;
  start.mode = "140";
  // The table has a fixed size of 14739 bytes and no length field, so the count here must be exact
  // for the page behind it to be found.
  const std::string download = kEsc + "W" + std::string(14739, '\x10');
  const std::string page = kEsc + "c1,2,1,1,0,0,0,0," + EndPage();
  PageCapture capture;
  auto report = Decode(StartCommands(start) + download + page + EndJob(), capture);
  ASSERT_TRUE(report.complete()) << report.error.message;
  ASSERT_EQ(report.colourDownloads.size(), 1u);
  // The offset reported is that of the command's escape byte, directly behind the start commands.
  EXPECT_EQ(report.colourDownloads[0], StartCommands(start).size());
  EXPECT_TRUE(capture.pages[0].record.layoutFrame);
  EXPECT_TRUE(capture.pages[0].record.layoutFrame600);
  EXPECT_EQ(capture.pages[0].record.layoutFrameLine, 1);
}

// One malformed page. The mode goes into the start commands, and the message is a part of the
// expected text, not the whole.
struct BadPageCase {
  const char* name;
  std::string mode;
  std::string page;  // behind the start commands
  size_t offset;     // of the error, from the page's start
  const char* message;
};

// Each error must point at the field that is wrong, not just at its command. The offsets follow
// from the header layout: 4 for the plane flag, 6 for the first line, 12 for the row bytes, 19 for
// the row count and 22 for the data length.
TEST(StreamDecoder, RefusesImageCommandsThatDoNotFitThePage) {
  const std::string row = TwoColourRow({1, 1, 1});
  const std::string good = RawImage(false, 0, 64, row);
  // Errors about a command's place in the stream point at its escape byte: 6 is the length of a
  // planes command, and 9 that of a page end (7) plus a job end (2). In the Modified Huffman case
  // 0x35 is the valid code for a white run of 0, so the first unreadable code starts at bit 0 of
  // byte 1, behind the 28 header bytes.
  const BadPageCase cases[] = {
      {"block row bytes off the width", "110", ImageHeader(false, false, 0, 63, 1, 63) + row, 12,
       "63 bytes per block row do not fit the image width: 32 pixels take 64 bytes a block row in "
       "two-colour 4 x 4"},
      {"no block rows", "110", ImageHeader(false, false, 0, 64, 0, 0), 19, "carries no block rows"},
      {"a first line off the block grid", "110", ImageHeader(false, false, 2, 64, 1, 64) + row, 6,
       "first line 2 is not on the 4-line grid"},
      {"rows beyond the page", "110", ImageHeader(false, false, 16, 64, 1, 64) + row, 6,
       "the block rows reach line 20, beyond the image's 16 lines"},
      {"raw length off the rows", "110", ImageHeader(false, false, 0, 64, 1, 60) + row, 22,
       "raw data length 60 differs from the 64 bytes"},
      {"compressed length 0", "110", ImageHeader(true, false, 0, 64, 1, 0), 22,
       "compressed data length 0"},
      {"compressed longer than raw", "110", ImageHeader(true, false, 0, 64, 1, 65), 22,
       "compressed data length 65 is outside 1 to the 64 bytes"},
      {"black plane in a colour mode without one", "110",
       ImageHeader(false, true, 0, 32, 1, 32) + BlackRow(0), 4,
       "black-plane image data in print mode 110"},
      {"colour in a black mode", "201", good, 4, "colour image data in print mode 201"},
      {"the same lines twice", "110", good + good, good.size() + 6,
       "lines 0 to 3 of the colour plane of page 1 were sent before"},
      {"an image after the end-of-page planes", "110", kEsc + "U1111" + good, 6,
       "image command after the end-of-page commands of page 1"},
      {"a colour page without its planes command", "110", good + "\f", good.size(),
       "form feed of page 1 without the end-of-page planes command"},
      {"a planes command in a black mode", "201", kEsc + "U1111\f", 0,
       "which has no colour planes"},
      {"two planes commands", "110", kEsc + "U1111" + kEsc + "U1111\f", 6, "a second"},
      {"a layout frame after the planes command", "110",
       kEsc + "U1111" + kEsc + "c0,2,0,1,0,0,0,0,\f", 6, "after the end-of-page planes command"},
      {"a layout frame flag off the resolution", "110", kEsc + "c1,2,0,1,0,0,0,0," + EndPage(), 2,
       "resolution flag \"1\" does not fit print mode 110 (300 dpi)"},
      {"the end of job inside a page", "110", good + EndJob(), good.size(),
       "end of job inside page 1"},
      {"start commands inside a page", "110", good + StartCommands({}), good.size(),
       "start commands inside page 1"},
      {"a command after the end of the job", "110", EndPage() + EndJob() + "\f", 9,
       "the form feed command \\f after the end of job 1; a new job begins with \\eVQD5293"},
      {"invalid Modified Huffman data", "110",
       ImageHeader(true, false, 0, 64, 1, 4) + Bytes({0x35, 0x00, 0x80, 0x00}), 28 + 1,
       "bit 0 of byte 1 of the compressed image data of the image command at offset"},
  };
  for (const BadPageCase& c : cases) {
    Start start;
    start.mode = c.mode;
    const std::string prefix = StartCommands(start);
    PageCapture capture;
    // The end of job follows every bad page, so the first error must be the one reported, whatever
    // comes behind it.
    auto report = Decode(prefix + c.page + EndJob(), capture);
    // An ASSERT here ends the whole test at the first case that is accepted, while a wrong offset
    // or message lets the remaining cases run.
    ASSERT_FALSE(report.complete()) << c.name;
    EXPECT_EQ(report.error.offset, prefix.size() + c.offset)
        << c.name << ": " << report.error.message;
    EXPECT_NE(report.error.message.find(c.message), std::string::npos)
        << c.name << ": " << report.error.message;
  }
}

// 8192 pixels are 2048 blocks of 8 bytes, or 16384 bytes a block row, and four rows give 65536,
// one byte over the limit. The header announces 100 data bytes but none follow, so an error at the
// row count (byte 19) shows that the limit is checked first.
TEST(StreamDecoder, TheOverLimitRunIsRefusedBeforeItsDataAreRead) {
  Start start;
  start.width = 8192;  // 16,384 bytes a two-colour block row: four rows pass 65,535 bytes
  const std::string prefix = StartCommands(start);
  PageCapture capture;
  auto report = Decode(prefix + ImageHeader(true, false, 0, 16384, 4, 100) + EndJob(), capture);
  ASSERT_FALSE(report.complete());
  EXPECT_EQ(report.error.offset, prefix.size() + 19);
  EXPECT_NE(
      report.error.message.find("4 block rows of 16384 bytes (65536 bytes) exceed the 65535 bytes"),
      std::string::npos)
      << report.error.message;
}

// The stream holds a whole blank page and then a second page cut inside its second image command.
// The error lies at the end of the stream, yet the page begun is delivered with what was painted,
// marked incomplete in both its record and the report.
TEST(StreamDecoder, ACutOffStreamStillDeliversThePageSoFarMarkedIncomplete) {
  const std::string prefix = StartCommands({});
  const std::string first = RawImage(false, 0, 64, TwoColourRow({7, 7, 7}));
  // Two block rows announced, one and a half present.
  const std::string cut =
      ImageHeader(false, false, 4, 64, 2, 128) + TwoColourRow({8, 8, 8}) + std::string(32, '\xFF');
  const std::string stream = prefix + EndPage() + first + cut;
  PageCapture capture;
  auto report = Decode(stream, capture);
  ASSERT_FALSE(report.complete());
  EXPECT_EQ(report.error.offset, stream.size());
  // The offset in the message is that of the cut command: the start commands, the 7 bytes of the
  // blank page's end, then the first image command.
  EXPECT_EQ(report.error.message,
            "the stream ends 96 bytes into the 128 bytes of raw image data of the image command at "
            "offset " +
                std::to_string(prefix.size() + 7 + first.size()));
  ASSERT_EQ(capture.pages.size(), 2u);
  EXPECT_TRUE(capture.pages[0].record.complete);
  EXPECT_FALSE(capture.pages[1].record.complete);
  EXPECT_EQ(capture.pages[1].record.endOffset, stream.size());
  EXPECT_EQ(capture.pages[1].Pixel(0, 0), (Rgb{7, 7, 7}));
  EXPECT_EQ(capture.pages[1].Pixel(0, 4), (Rgb{8, 8, 8}));  // the whole block row that arrived
  EXPECT_EQ(capture.pages[1].Pixel(0, 8), kWhite);
  ASSERT_EQ(report.pages.size(), 2u);
  EXPECT_FALSE(report.pages[1].complete);
}

// Runs do not stop at a block row's edge: the first row ends in 448 black bits and the second
// starts with 8 more, which are coded as one run of 456. The first row must still be painted
// although the coded data break off.
TEST(StreamDecoder, CutOffCompressedDataKeepTheRowsDecodedSoFar) {
  const std::string prefix = StartCommands({});
  std::string rows = TwoColourRow({0, 255, 0}) + TwoColourRow({255, 0, 0});
  std::string coded = CodeMh(rows);
  // The length field gives the full coded size. The 3 bytes left off hold only bits of the two
  // end-of-line codes and the fill behind them, so the codes of all runs are present.
  std::string stream = prefix + ImageHeader(true, false, 0, 64, 2, static_cast<int>(coded.size())) +
                       coded.substr(0, coded.size() - 3);
  PageCapture capture;
  auto report = Decode(stream, capture);
  ASSERT_FALSE(report.complete());
  EXPECT_NE(report.error.message.find("bytes into the " + std::to_string(coded.size()) +
                                      " bytes of compressed image data"),
            std::string::npos)
      << report.error.message;
  ASSERT_EQ(capture.pages.size(), 1u);
  EXPECT_FALSE(capture.pages[0].record.complete);
  EXPECT_EQ(capture.pages[0].Pixel(0, 0), (Rgb{0, 255, 0}));
}

// Four places to stop: between commands of a page, inside a short command, inside the table, and
// between page end and job end. The error offset is the stream's length in all of them.
TEST(StreamDecoder, TheStreamEndingInsideAPageOrADownload) {
  const std::string prefix = StartCommands({});
  const std::string image = RawImage(false, 0, 64, TwoColourRow({1, 2, 3}));
  // The count of 4 bytes for the planes command includes its escape and letter, while the 100
  // bytes of the table count from behind them. The download stands outside any page, so that case
  // delivers none; a finished page is delivered even though its job never ends.
  struct Case {
    std::string stream;
    const char* message;
    size_t pages;
  } cases[] = {
      {prefix + image,
       "the stream ends inside page 1: expected more image data or the end of the page", 1},
      {prefix + image + kEsc + "U11", "the stream ends 4 bytes into the end-of-page planes command",
       1},
      {prefix + kEsc + "W" + std::string(100, '\0'),
       "the stream ends 100 bytes into the 14739-byte table", 0},
      {prefix + EndPage(), "the stream ends before the end-of-job command \\eG of job 1", 1},
  };
  for (const Case& c : cases) {
    PageCapture capture;
    auto report = Decode(c.stream, capture);
    ASSERT_FALSE(report.complete());
    EXPECT_EQ(report.error.offset, c.stream.size());
    EXPECT_NE(report.error.message.find(c.message), std::string::npos) << report.error.message;
    EXPECT_EQ(capture.pages.size(), c.pages);
  }
}

}  // namespace
