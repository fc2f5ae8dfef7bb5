// Runs of block rows: what a band sends, block row by block row. Blank block rows send
// nothing; a run of inked block rows goes out behind image commands of at most 99 block rows
// and at most the coded size one command may carry, raw or compressed as the job asks and as
// compression pays; a band that no image command can carry, or of a plane its print mode does
// not print, is refused.
#include <gtest/gtest.h>

#include <random>

#include "output_paths_support.h"

namespace qdtest {
namespace {

// An image command as (first line, block rows).
using SentRun = std::pair<int, int>;

std::vector<SentRun> RunsOf(const std::vector<SentImage>& images) {
  std::vector<SentRun> runs;
  for (const SentImage& image : images)
    runs.emplace_back(image.command.firstLine, image.command.blockRows);
  return runs;
}

class OutputPathRuns : public SpoolPrinterTest {
 protected:
  OutputPathRuns() {
    settings.dmPrivate.ColorMode = 0;
    settings.dmPrivate.Compress = 0;
  }
  std::string PrintPage(const PaperInfo& paper, const std::vector<PlaneSource>& sources) {
    GraphicsStream stream;
    WritePage(stream, settings, paper, sources);
    return RunJob(printer.handle(), stream.Events())->Bytes();
  }
  // One page of one plane in `mode`: colour modes get `colour`, 8 and 10 `ink`, 12 and 26
  // `grey`; a black-text page (`text` set) gets the ink as its text plane over a white
  // colour plane.
  std::string PrintPlane(SHORT mode, const PaperInfo& paper, const ColourPlane& colour,
                         const GreyPlane& grey, const InkPlane& ink, bool text = false) {
    if (text) return PrintPage(paper, {TextSource(ink), ColourSource(colour)});
    if (mode <= 5) return PrintPage(paper, {ColourSource(colour)});
    if (mode == 12 || mode == 26) return PrintPage(paper, {GreySource(grey)});
    return PrintPage(paper, {InkSource(ink)});
  }
};

struct PlaneCase {
  const char* what;
  SHORT mode;
  bool text;
  int blockHeight;
};

const PlaneCase kPlaneCases[] = {
    {"two colours 300 dpi", 0, false, 4},
    {"four colours 300 dpi", 2, false, 4},
    {"four colours 600 dpi", 4, false, 8},
    {"black", 8, false, 8},
    {"grey 300 dpi", 26, false, 8},
    {"grey 600 dpi", 12, false, 8},
    {"black text", 1, true, 8},
};

TEST_F(OutputPathRuns, ABlankBandSendsNoImageCommand) {
  for (const PlaneCase& c : kPlaneCases) {
    SCOPED_TRACE(c.what);
    const PaperInfo paper = SmallPaper(c.mode, 301, 96, 48);
    InkPlane ink = WhiteInkPlane(301, 96);
    // A black-text band is written only where there is text: one pixel, in the other band.
    if (c.text) ink.at(0, 0) = 1;
    const std::string printed =
        PrintPlane(c.mode, paper, WhiteColourPlane(301, 96), WhiteGreyPlane(301, 96), ink, c.text);
    const std::vector<SentImage> images = ImageCommandsOf(printed);
    EXPECT_EQ(RunsOf(images), (c.text ? std::vector<SentRun>{{0, 1}} : std::vector<SentRun>{}));
  }
}

TEST_F(OutputPathRuns, InkOnlyInTheLastBlockRowSendsOneCommandForThatRow) {
  for (const PlaneCase& c : kPlaneCases) {
    SCOPED_TRACE(c.what);
    // The second band holds lines 48 to 95; only line 95 has ink.
    const PaperInfo paper = SmallPaper(c.mode, 301, 96, 48);
    ColourPlane colour = WhiteColourPlane(301, 96);
    GreyPlane grey = WhiteGreyPlane(301, 96);
    InkPlane ink = WhiteInkPlane(301, 96);
    FillRect(colour, 100, 95, 140, 96, Rgb{10, 200, 30});
    FillRect<uint8_t>(grey, 100, 95, 140, 96, 0);
    FillRect<uint8_t>(ink, 100, 95, 140, 96, 1);
    const std::string printed =
        PrintPlane(c.mode, paper, c.text ? WhiteColourPlane(301, 96) : colour, grey, ink, c.text);
    EXPECT_EQ(RunsOf(ImageCommandsOf(printed)), (std::vector<SentRun>{{96 - c.blockHeight, 1}}));
    const DecodedStream decoded = DecodePrinterData(printed);
    ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
    const DecodedPage& page = decoded.pages.at(0);
    EXPECT_EQ(page.At(120, 95) == kWhiteRgb, false) << "the ink is printed";
    EXPECT_EQ(page.At(120, 94), kWhiteRgb);
  }
}

TEST_F(OutputPathRuns, CompressionIsUsedWhereItPaysAndDataThatDoesNotCompressGoesRaw) {
  std::mt19937 random(9);
  ColourPlane noise = WhiteColourPlane(301, 48);
  for (Rgb& p : noise.pixels)
    p = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random())};
  InkPlane dots = WhiteInkPlane(301, 48);
  for (uint8_t& p : dots.pixels) p = static_cast<uint8_t>(random() % 2);
  ColourPlane strokes = WhiteColourPlane(301, 48);
  DrawStrokes(strokes, 0, 48, kBlackRgb);
  InkPlane inkStrokes = WhiteInkPlane(301, 48);
  DrawStrokes(inkStrokes, 0, 48);
  struct Case {
    const char* what;
    SHORT mode;
    const ColourPlane* colour;
    const InkPlane* ink;
    LONG compress;
    bool compressed;  // what the image commands say
  } cases[] = {
      {"colour noise", 4, &noise, nullptr, 1, false},
      {"black noise", 8, nullptr, &dots, 1, false},
      {"colour strokes", 4, &strokes, nullptr, 1, true},
      {"black strokes", 8, nullptr, &inkStrokes, 1, true},
      {"colour strokes, compression off", 4, &strokes, nullptr, 0, false},
      {"black strokes, compression off", 8, nullptr, &inkStrokes, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.dmPrivate.Compress = c.compress;
    const PaperInfo paper = SmallPaper(c.mode, 301, 48, 48);
    const std::string printed = c.colour != nullptr ? PrintPage(paper, {ColourSource(*c.colour)})
                                                    : PrintPage(paper, {InkSource(*c.ink)});
    const std::vector<SentImage> images = ImageCommandsOf(printed);
    ASSERT_EQ(images.size(), 1u) << "one run of inked block rows";
    const printer_stream::ImageCommand& command = images[0].command;
    EXPECT_EQ(command.compressed, c.compressed);
    const int coded = command.blockRows * command.blockRowBytes;
    if (c.compressed) {
      EXPECT_LT(command.dataLength, coded);
    } else {
      EXPECT_EQ(command.dataLength, coded);
    }
    const DecodedStream decoded = DecodePrinterData(printed);
    EXPECT_TRUE(decoded.report.complete()) << decoded.report.error.message;
  }
}

// The end of the page names every ink any group of a band used, wherever in the band it
// lies: a band of 144 lines 4,961 pixels wide is coded in six groups of 24 lines, and each
// ink here lies in one group only, the first group white.
TEST_F(OutputPathRuns, ThePageEndNamesTheInksOfEveryGroup) {
  struct Case {
    const char* what;
    SHORT mode;
  } cases[] = {{"four colours 600 dpi", 4}, {"two colours 300 dpi", 0}};
  for (LONG compress : {0, 1}) {
    settings.dmPrivate.Compress = compress;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (compress ? ", compressed" : ", raw"));
      constexpr LONG kWidth = 4961;
      constexpr LONG kLength = 144;
      const PaperInfo paper = SmallPaper(c.mode, kWidth, kLength, kLength);
      ColourPlane colour = WhiteColourPlane(kWidth, kLength);
      const std::vector<std::string> expected = {"U0000", "U0001", "U0011", "U0111"};
      const LONG inkLines[] = {40, 90, 130};
      const Rgb inks[] = {{255, 255, 0}, {255, 0, 255}, {0, 255, 255}};  // yellow, magenta, cyan
      for (size_t n = 0; n <= 3; ++n) {
        if (n > 0) FillRect(colour, 200, inkLines[n - 1], 260, inkLines[n - 1] + 2, inks[n - 1]);
        const std::string printed = PrintPage(paper, {ColourSource(colour)});
        const std::vector<std::string> ends =
            CommandsOf(printed, printer_stream::CommandId::PlaneUse);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], "\x1b" + expected[n]) << n << " inks";
      }
    }
  }
}

TEST_F(OutputPathRuns, RunsLongerThan99BlockRowsAreSplit) {
  struct Case {
    const char* what;
    SHORT mode;
    LONG length;
    std::vector<SentRun> runs;
  } cases[] = {
      {"two colours, 4-line block rows", 0, 800, {{0, 99}, {396, 99}, {792, 2}}},
      {"four colours, 4-line block rows", 2, 800, {{0, 99}, {396, 99}, {792, 2}}},
      {"black, 8-line block rows", 8, 1600, {{0, 99}, {792, 99}, {1584, 2}}},
  };
  for (LONG compress : {0, 1}) {
    settings.dmPrivate.Compress = compress;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (compress ? ", compressed" : ", raw"));
      // A page 32 pixels wide in one band: one coder call codes every block row.
      const PaperInfo paper = SmallPaper(c.mode, 32, c.length, c.length);
      ColourPlane colour = WhiteColourPlane(32, c.length);
      InkPlane ink = WhiteInkPlane(32, c.length);
      for (LONG y = 0; y < c.length; ++y) {
        colour.at(y % 32, y) = Rgb{0, 0, 200};
        ink.at(y % 32, y) = 1;
      }
      const std::string printed = c.mode == 8 ? PrintPage(paper, {InkSource(ink)})
                                              : PrintPage(paper, {ColourSource(colour)});
      EXPECT_EQ(RunsOf(ImageCommandsOf(printed)), c.runs);
      const DecodedStream decoded = DecodePrinterData(printed);
      ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
      if (c.mode == 8) {
        for (LONG y = 0; y < c.length; ++y) {
          EXPECT_EQ(decoded.pages[0].At(y % 32, y), kBlackRgb) << "line " << y;
        }
      } else {
        EXPECT_EQ(
            FirstDifference(decoded.pages[0].rgb,
                            ExpectedColourPicture(colour, c.length, ColourPathOfMode(c.mode)), 32),
            "");
      }
    }
  }
}

TEST_F(OutputPathRuns, EveryCommandKeepsWithinTheCodedSizeLimit) {
  struct Case {
    const char* what;
    SHORT mode;
    LONG width;
    LONG bandHeight;
    int rowBytes;
    std::vector<SentRun> runs;  // of the first band
    LONG bands = 1;
  } cases[] = {
      // 4,961 pixels are coded 4,992 wide; three rows of 17,472 bytes fit 65,535 bytes.
      // Three bands: the printer data pass the output buffer's size.
      {"four colours 600 dpi, A4",
       4,
       4961,
       136,
       17472,
       {{0, 3}, {24, 3}, {48, 3}, {72, 3}, {96, 3}, {120, 2}},
       3},
      {"four colours 300 dpi, A4",
       2,
       4961,
       136,
       19968,
       {{0, 3},
        {12, 3},
        {24, 3},
        {36, 3},
        {48, 3},
        {60, 3},
        {72, 3},
        {84, 3},
        {96, 3},
        {108, 3},
        {120, 3},
        {132, 1}}},
      {"two colours 300 dpi, A4",
       0,
       4961,
       136,
       9984,
       {{0, 6}, {24, 6}, {48, 6}, {72, 6}, {96, 6}, {120, 4}}},
      {"black, A4", 8, 4961, 136, 4992, {{0, 13}, {104, 4}}},
      // Eight block rows of 8,192 bytes would reach 65,536 bytes: seven go in a command.
      {"black, 8,192 pixels", 8, 8192, 64, 8192, {{0, 7}, {56, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LONG length = c.bands * c.bandHeight;
    const PaperInfo paper = SmallPaper(c.mode, c.width, length, c.bandHeight);
    ColourPlane colour = WhiteColourPlane(c.width, c.mode == 8 ? 1 : length);
    InkPlane ink = WhiteInkPlane(c.width, c.mode == 8 ? length : 1);
    if (c.mode == 8) {
      std::mt19937 random(4);
      for (uint8_t& p : ink.pixels) p = random() % 3 == 0;
    } else {
      DrawPhoto(colour, 0, length);
    }
    const std::string printed =
        c.mode == 8 ? PrintPage(paper, {InkSource(ink)}) : PrintPage(paper, {ColourSource(colour)});
    const std::vector<SentImage> images = ImageCommandsOf(printed);
    std::vector<SentRun> firstBand;
    for (const SentImage& image : images) {
      EXPECT_EQ(image.command.blockRowBytes, c.rowBytes);
      EXPECT_LE(image.command.blockRows * image.command.blockRowBytes, 65535);
      if (image.command.firstLine < c.bandHeight) {
        firstBand.emplace_back(image.command.firstLine, image.command.blockRows);
      }
    }
    EXPECT_EQ(firstBand, c.runs);
    if (c.width > 4961) continue;  // wider than the printer's image
    const DecodedStream decoded = DecodePrinterData(printed);
    ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
    if (c.mode != 8) {
      EXPECT_EQ(
          FirstDifference(decoded.pages[0].rgb,
                          ExpectedColourPicture(colour, c.bandHeight, ColourPathOfMode(c.mode)),
                          decoded.pages[0].width),
          "");
    }
  }
}

TEST_F(OutputPathRuns, ABandThatNoImageCommandCanPlaceIsRefused) {
  // Block rows of 18,752 pixels take 65,632 bytes at 600 dpi.
  {
    SCOPED_TRACE("a colour block row beyond one image command");
    ColourPlane colour = WhiteColourPlane(18752, 8);
    DrawPhoto(colour, 0, 8);
    PlaneSource source = ColourSource(colour);
    source.refused = true;
    EXPECT_TRUE(ImageCommandsOf(PrintPage(SmallPaper(4, 18752, 8, 8), {source})).empty());
    // At 300 dpi the two-colour block rows take 37,504 bytes.
    EXPECT_EQ(ImageCommandsOf(PrintPage(SmallPaper(0, 18752, 8, 8), {ColourSource(colour)})).size(),
              2u);
  }
  {
    SCOPED_TRACE("a band beyond the image command's page lines");
    InkPlane ink = WhiteInkPlane(64, 8);
    FillRect<uint8_t>(ink, 0, 0, 64, 8, 1);
    GraphicsStream stream;
    stream.PageStart();
    stream.StartDocument(settings, SmallPaper(8, 64, 8, 8));
    // Band 8,192 starts at line 65,536.
    for (int band = 0; band < 8192; ++band) stream.Name(SpoolRecord::NextBand);
    WriteBandImage(stream, SpoolRecord::BlackImage, std::vector<std::string>(8, InkLine(ink, 0)),
                   false);
    stream.EndBand(true);
    stream.PageEnd();
    stream.EndDocument();
    EXPECT_TRUE(ImageCommandsOf(RunJob(printer.handle(), stream.Events())->Bytes()).empty());
  }
}

TEST_F(OutputPathRuns, ABandOfAPlaneThePrintModeDoesNotPrintIsRefused) {
  ColourPlane colour = WhiteColourPlane(64, 8);
  FillRect(colour, 0, 0, 64, 8, Rgb{30, 30, 30});
  GreyPlane grey = WhiteGreyPlane(64, 8);
  FillRect<uint8_t>(grey, 0, 0, 64, 8, 30);
  InkPlane ink = WhiteInkPlane(64, 8);
  FillRect<uint8_t>(ink, 0, 0, 64, 8, 1);
  struct Case {
    SHORT mode;
    PlaneSource source;
  } cases[] = {
      {8, ColourSource(colour)},
      {12, ColourSource(colour)},
      {6, ColourSource(colour)},
      {0, GreySource(grey)},
      {8, GreySource(grey)},
      {4, InkSource(ink)},
      {26, InkSource(ink)},
      {0, InkSource(ink, SpoolRecord::BlackText)},
      {4, InkSource(ink, SpoolRecord::BlackText)},
      {10, InkSource(ink, SpoolRecord::BlackText)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE("print mode " + std::to_string(c.mode) + ", record " + RecordName(c.source.kind));
    c.source.refused = true;
    EXPECT_TRUE(ImageCommandsOf(PrintPage(SmallPaper(c.mode, 64, 8, 8), {c.source})).empty());
  }
}

}  // namespace
}  // namespace qdtest
