// The band effects through RB3817um: toner save by page line across bands, the text plane at
// full density, the grey screen's thresholds with the job's gamma table, and the inks the
// page used as the end-of-page command reports them.
#include <gtest/gtest.h>

#include <filesystem>

#include "files.h"
#include "output_paths_support.h"

namespace qdtest {
namespace {
namespace planes_effects_test {

using printer_stream::CommandId;

class PlaneEffects : public SpoolPrinterTest {
 protected:
  // Starts each test from plain settings with toner save off; tests change `settings` before they
  // print, since PrintPage writes whatever it holds at that moment.
  PlaneEffects() {
    settings.dmPrivate.ColorMode = 0;
    settings.dmPrivate.Compress = 0;
    settings.dmPrivate.TonerSave = 0;
  }
  // Runs a whole one-page job and returns its printer data, so a test can print several times with
  // different settings. The handle is a parameter because GreyScreen prints through a printer of
  // its own.
  std::string PrintPage(HANDLE on, const PaperInfo& paper,
                        const std::vector<PlaneSource>& sources) {
    GraphicsStream stream;
    WritePage(stream, settings, paper, sources);
    return RunJob(on, stream.Events())->Bytes();
  }
  std::string PrintPage(const PaperInfo& paper, const std::vector<PlaneSource>& sources) {
    return PrintPage(printer.handle(), paper, sources);
  }
};

TEST_F(PlaneEffects, TonerSaveFollowsThePageLineAcrossBands) {
  settings.dmPrivate.TonerSave = 1;
  // Bands of one line: the second band's first line is page line 1.
  InkPlane ink = WhiteInkPlane(32, 2);
  // All 64 pixels are toner, so every gap in the printed data comes from toner save.
  FillRect<uint8_t>(ink, 0, 0, 32, 2, 1);
  const std::vector<SentImage> images =
      ImageCommandsOf(PrintPage(SmallPaper(8, 32, 2, 1), {InkSource(ink)}));
  ASSERT_EQ(images.size(), 2u);
  // Each block row: 4 byte columns of 8 lines, top line first, 1 = toner; the band's first
  // line, then its white lines.
  auto column = [](char first) { return first + std::string(7, '\0'); };
  // A band of one line is still sent as a block row of 8 lines, and 32 pixels make 4 byte columns,
  // hence 32 bytes. 0x33 is 00110011: pixels 2, 3, 6 and 7 of each eight keep their toner.
  EXPECT_EQ(images[0].command.firstLine, 0);
  EXPECT_EQ(images[0].data, std::string(4 * 8, '\0')
                                .replace(0, 8, column('\x33'))
                                .replace(8, 8, column('\x33'))
                                .replace(16, 8, column('\x33'))
                                .replace(24, 8, column('\x33')));
  EXPECT_EQ(images[1].command.firstLine, 1);
  // 0xcc keeps pixels 0, 1, 4 and 5, the other half. Counting lines from the top of each band
  // would give 0x33 here again.
  EXPECT_EQ(images[1].data, column('\xcc') + column('\xcc') + column('\xcc') + column('\xcc'));
}

TEST_F(PlaneEffects, TonerSaveHalvesBlackPlanesButNotTheTextPlane) {
  InkPlane ink = WhiteInkPlane(64, 32);
  FillRect<uint8_t>(ink, 0, 0, 64, 32, 1);
  struct Case {
    const char* what;
    SHORT mode;
    LONG tonerSave;
    bool halved;
  } cases[] = {
      {"black plane, toner save", 8, 1, true},
      {"black plane", 8, 0, false},
      {"black-text plane, toner save", 1, 1, false},
  };
  // The third case leaves toner save on and still expects every pixel black, because the ink
  // travels as the black-text plane.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.dmPrivate.TonerSave = c.tonerSave;
    const PaperInfo paper = SmallPaper(c.mode, 64, 32, 16);
    // Mode 8 sends the plane as a black image, mode 1 as black text; the same ink goes through
    // both.
    const DecodedStream decoded = DecodePrinterData(
        c.mode == 8 ? PrintPage(paper, {InkSource(ink)}) : PrintPage(paper, {TextSource(ink)}));
    ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
    // at() throws if no page was decoded, which fails the test instead of reading past the vector.
    const DecodedPage& page = decoded.pages.at(0);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Even page lines keep pixels 2 and 3 of every four, odd lines pixels 0 and 1.
        const bool kept = !c.halved || (y % 2 == 0) == (x % 4 >= 2);
        ASSERT_EQ(page.At(x, y), kept ? kBlackRgb : kWhiteRgb) << "pixel " << x << ", " << y;
      }
    }
  }
}

TEST_F(PlaneEffects, TheTextPlanePrintsOverTheColourUnderIt) {
  ColourPlane colour = WhiteColourPlane(64, 16);
  FillRect(colour, 0, 0, 64, 16, Rgb{40, 180, 220});
  InkPlane text = WhiteInkPlane(64, 16);
  // The text covers x 8 to 39 and y 4 to 11, so colour remains on all four sides of it.
  FillRect<uint8_t>(text, 8, 4, 40, 12, 1);
  const std::string printed =
      PrintPage(SmallPaper(5, 64, 16, 16), {TextSource(text), ColourSource(colour)});
  const std::vector<SentImage> images = ImageCommandsOf(printed);
  // One band and two inked planes give two images, in the order of the sources: text first, then
  // colour.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_TRUE(images[0].command.blackPlane);
  EXPECT_FALSE(images[1].command.blackPlane) << "the colour under the text is sent too";
  const DecodedStream decoded = DecodePrinterData(printed);
  ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
  const DecodedPage& page = decoded.pages.at(0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inText = x >= 8 && x < 40 && y >= 4 && y < 12;
      // The colour is compared exactly, which works because the area is flat: the blocks have no
      // second colour to average in.
      ASSERT_EQ(page.At(x, y), inText ? kBlackRgb : (Rgb{40, 180, 220})) << x << ", " << y;
    }
  }
}

// A driver directory of its own whose gamma-table file holds tables the test chooses.
class GreyScreen : public PlaneEffects {
 protected:
  // The tables are changed in a copy, so other tests keep the driver directory's own. The file has
  // to be written before the printer is created on that directory.
  GreyScreen() {
    for (const auto& entry : std::filesystem::directory_iterator(DriverDirectory())) {
      std::filesystem::copy_file(entry.path(), directory.File(entry.path().filename().string()));
    }
    std::string gamma = ReadFileBytes(directory.File("QD5293gamma.dat"));
    // Tables are 256 bytes each, one entry per tone, and step n is table 10 + n: step 3 fills
    // bytes 3328 to 3583. The inverted table sends 0 to 255.
    for (int i = 0; i < 256; ++i) {
      gamma[10 * 256 + i] = static_cast<char>(i);        // step 0: straight
      gamma[13 * 256 + i] = static_cast<char>(255 - i);  // step 3: inverted
    }
    WriteFileBytes(directory.File("QD5293gamma.dat"), gamma);
    greyPrinter = std::make_unique<StoredPrinter>("Grey Printer", directory.path());
    settings.dmPrivate.CustomColor1.GammaEnable = 0;
  }

  // Declared before greyPrinter so that it is destroyed after it: the printer goes first, then the
  // directory it was created on.
  TempDir directory;
  std::unique_ptr<StoredPrinter> greyPrinter;
};

// A pixel prints white when its tone reaches the entry at (y % 8, x % 8). For a flat tone of 128,
// 32 of the 64 entries are reached, so half the pixels are white.
constexpr uint8_t kPortraitScreen[8][8] = {
    {27, 115, 211, 251, 243, 171, 59, 3},  {47, 107, 203, 195, 187, 179, 67, 39},
    {151, 159, 99, 91, 83, 75, 135, 143},  {239, 167, 55, 19, 11, 127, 223, 231},
    {247, 175, 63, 7, 31, 119, 215, 255},  {191, 183, 71, 35, 43, 111, 207, 199},
    {87, 79, 131, 139, 147, 155, 103, 95}, {15, 123, 219, 227, 235, 163, 51, 23},
};

TEST_F(GreyScreen, AToneEqualToItsThresholdPrintsWhiteAndOneBelowBlack) {
  // Left half: each pixel's tone is its portrait threshold; right half: one below it.
  GreyPlane grey = WhiteGreyPlane(64, 32);
  for (LONG y = 0; y < 32; ++y) {
    for (LONG x = 0; x < 64; ++x) {
      const uint8_t threshold = kPortraitScreen[y % 8][x % 8];
      // The smallest threshold is 3, so taking 1 off cannot wrap round to 255.
      grey.at(x, y) = static_cast<uint8_t>(x < 32 ? threshold : threshold - 1);
    }
  }
  // SmallPaper gives mode 26 a resolution of 300 and mode 12 one of 600, so the same matrix is
  // checked at both.
  for (SHORT mode : {26, 12}) {
    for (SHORT orientation : {1, 2}) {
      SCOPED_TRACE("print mode " + std::to_string(mode) + ", orientation " +
                   std::to_string(orientation));
      settings.dmPublic.dmOrientation = orientation;
      const DecodedStream decoded = DecodePrinterData(
          PrintPage(greyPrinter->handle(), SmallPaper(mode, 64, 32, 16), {GreySource(grey)}));
      ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
      const DecodedPage& page = decoded.pages.at(0);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
          // Landscape pages take the matrix turned by 90 degrees.
          const uint8_t threshold =
              orientation == 1 ? kPortraitScreen[y % 8][x % 8] : kPortraitScreen[x % 8][7 - y % 8];
          // In portrait the left half comes out white and the right half black. In landscape the
          // tones still come from the portrait matrix, so the halves mix: at (0, 1) the tone is 47
          // and the turned threshold 59, which prints black.
          const bool white = threshold <= grey.at(x, y);
          ASSERT_EQ(page.At(x, y), white ? kWhiteRgb : kBlackRgb) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(GreyScreen, TheGammaStepOfTheSettingsChoosesTheTable) {
  // Black under the inverted table prints white; the white rows are never screened.
  GreyPlane grey = WhiteGreyPlane(64, 16);
  FillRect<uint8_t>(grey, 0, 0, 64, 8, 0);
  settings.dmPrivate.CustomColor1.GammaEnable = 1;
  settings.dmPrivate.CustomColor1.GammaStep = 3;
  // The inverted table turns tone 0 into 255, which reaches every threshold, so the band has
  // nothing to print and no image is sent.
  EXPECT_TRUE(ImageCommandsOf(
                  PrintPage(greyPrinter->handle(), SmallPaper(26, 64, 16, 16), {GreySource(grey)}))
                  .empty());
  settings.dmPrivate.CustomColor1.GammaStep = 0;
  const std::vector<SentImage> images = ImageCommandsOf(
      PrintPage(greyPrinter->handle(), SmallPaper(26, 64, 16, 16), {GreySource(grey)}));
  ASSERT_EQ(images.size(), 1u);
  // 64 pixels by 8 lines at one bit each are 64 bytes, so only the black half of the band is sent,
  // with every bit toner.
  EXPECT_EQ(images[0].data, std::string(64, '\xff')) << "black under the straight table";
}

TEST_F(PlaneEffects, TheEndOfPageCommandReportsTheInksThePageUsed) {
  struct Case {
    const char* what;
    SHORT mode;
    Rgb top;     // the first band's colour
    Rgb bottom;  // the second band's
    BYTE colorMode;
    LONG bgucr;
    // The digits stand for black, cyan, magenta and yellow. Red is printed with magenta and
    // yellow, so 0011; blue with cyan and magenta, so 0110.
    const char* pageEnd;
  } cases[] = {
      {"white", 0, kWhiteRgb, kWhiteRgb, 0, 1, "~U0000"},
      {"red", 0, {255, 0, 0}, kWhiteRgb, 0, 1, "~U0011"},
      {"blue", 2, {0, 0, 255}, kWhiteRgb, 0, 1, "~U0110"},
      {"red, then blue in the next band", 4, {255, 0, 0}, {0, 0, 255}, 0, 1, "~U0111"},
      {"grey", 0, {128, 128, 128}, kWhiteRgb, 0, 1, "~U0111"},
      {"black", 0, kBlackRgb, kWhiteRgb, 0, 1, "~U1000"},
      {"black without black generation: every plane", 4, kBlackRgb, kWhiteRgb, 0, 0, "~U1111"},
      {"yellow through the job's colour table: the colour as drawn",
       0,
       {255, 255, 0},
       kWhiteRgb,
       1,
       1,
       "~U0001"},
      {"white in a black-text mode: black is always reported", 1, kWhiteRgb, kWhiteRgb, 0, 1,
       "~U1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.dmPrivate.ColorMode = c.colorMode;
    settings.dmPrivate.BGUCR = c.bgucr;
    ColourPlane colour = WhiteColourPlane(64, 16);
    // Each rectangle fills one 8-line band, so the two-colour case shows that the inks of all
    // bands are joined: 0011 and 0110 give 0111.
    FillRect(colour, 8, 0, 24, 8, c.top);
    FillRect(colour, 8, 8, 24, 16, c.bottom);
    const std::string printed = PrintPage(SmallPaper(c.mode, 64, 16, 8), {ColourSource(colour)});
    // Comparing the whole list also checks that the page sends the command exactly once.
    EXPECT_EQ(CommandsOf(printed, CommandId::PlaneUse), std::vector<std::string>{Esc(c.pageEnd)});
  }
}

TEST_F(PlaneEffects, EachPageReportsItsOwnInks) {
  ColourPlane red = WhiteColourPlane(64, 8);
  FillRect(red, 0, 0, 8, 8, Rgb{255, 0, 0});
  ColourPlane blue = WhiteColourPlane(64, 8);
  FillRect(blue, 0, 0, 8, 8, Rgb{0, 0, 255});
  const PaperInfo paper = SmallPaper(0, 64, 8, 8);
  // The records are written by hand because WritePage closes the document after one page. Only the
  // first page opens it with the settings; the second starts with StartPage.
  GraphicsStream stream;
  for (const ColourPlane* page : {&red, &blue}) {
    stream.PageStart();
    if (page == &red) {
      stream.StartDocument(settings, paper);
    } else {
      stream.StartPage(paper);
    }
    std::vector<std::string> lines;
    for (LONG y = 0; y < 8; ++y) lines.push_back(ColourLine(*page, y));
    WriteBandImage(stream, SpoolRecord::ColorImage, lines);
    // Each page is a single band, so that band is also its last.
    stream.EndBand(true);
    stream.PageEnd();
  }
  stream.EndDocument();
  const std::string printed = RunJob(printer.handle(), stream.Events())->Bytes();
  // If the first page's inks carried over, the second command would read 0111.
  EXPECT_EQ(CommandsOf(printed, CommandId::PlaneUse),
            (std::vector<std::string>{Esc("~U0011"), Esc("~U0110")}));
}

}  // namespace planes_effects_test
}  // namespace
}  // namespace qdtest
