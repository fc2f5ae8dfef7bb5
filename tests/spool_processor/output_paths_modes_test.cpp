// Every print mode through RB3817um and the virtual printer, with and without compression: a
// page of photo, text and blank areas, fed band by band as the graphics driver writes it,
// must come out as image commands the printer takes, and the printed page must be what block
// coding of the fed page gives (black and screened planes exactly).
#include <gtest/gtest.h>

#include <set>

#include "files.h"
#include "output_paths_support.h"

namespace qdtest {
namespace {

constexpr LONG kWidth = 301;  // padded to 304, block rows of 320 pixels
constexpr LONG kLength = 100;
constexpr LONG kBandHeight = 48;  // bands of 48, 48 and 4 lines

// The grey screen's threshold matrix for portrait pages, and turned by 90 degrees for
// landscape ones.
constexpr uint8_t kPortraitScreen[8][8] = {
    {27, 115, 211, 251, 243, 171, 59, 3},  {47, 107, 203, 195, 187, 179, 67, 39},
    {151, 159, 99, 91, 83, 75, 135, 143},  {239, 167, 55, 19, 11, 127, 223, 231},
    {247, 175, 63, 7, 31, 119, 215, 255},  {191, 183, 71, 35, 43, 111, 207, 199},
    {87, 79, 131, 139, 147, 155, 103, 95}, {15, 123, 219, 227, 235, 163, 51, 23},
};

uint8_t ScreenThreshold(bool portrait, LONG x, LONG y) {
  return portrait ? kPortraitScreen[y % 8][x % 8] : kPortraitScreen[x % 8][7 - y % 8];
}

struct ModeCase {
  SHORT mode;
  bool compress;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "print mode " << c.mode << (c.compress ? ", compressed" : ", raw");
}

std::string CaseName(const testing::TestParamInfo<ModeCase>& info) {
  return "Mode" + std::to_string(info.param.mode) + (info.param.compress ? "Compressed" : "Raw");
}

bool IsColourMode(SHORT mode) { return mode >= 0 && mode <= 5; }
bool HasTextPlane(SHORT mode) { return mode == 1 || mode == 3 || mode == 5; }
bool IsGreyMode(SHORT mode) { return mode == 12 || mode == 26; }

// The page's pictures: colour, grey or black by the mode, and the text plane.
struct TestPage {
  ColourPlane colour = WhiteColourPlane(kWidth, kLength);
  GreyPlane grey = WhiteGreyPlane(kWidth, kLength);
  InkPlane ink = WhiteInkPlane(kWidth, kLength);
  InkPlane text = WhiteInkPlane(kWidth, kLength);

  TestPage() {
    // Photo, a blank gap of whole block rows, text; the last band holds a little ink.
    DrawPhoto(colour, 0, 24);
    DrawStrokes(colour, 40, 90, kBlackRgb, 3);
    DrawStrokes(colour, 64, 90, Rgb{200, 30, 40}, 4);
    FillRect(colour, 250, 97, 290, 100, Rgb{20, 60, 200});
    DrawGreyRamp(grey, 0, 24);
    for (LONG y = 40; y < 90; ++y) {
      for (LONG x = 0; x < kWidth; ++x) {
        if (colour.at(x, y) != kWhiteRgb) grey.at(x, y) = colour.at(x, y)[1];
      }
    }
    DrawStrokes(ink, 0, 24, 5);
    DrawStrokes(ink, 40, 90, 7);
    FillRect<uint8_t>(ink, 250, 97, 290, 100, 1);
    DrawStrokes(text, 50, 80, 6);
  }
};

class OutputPathsModes : public SpoolPrinterTest, public testing::WithParamInterface<ModeCase> {
 protected:
  std::string Print(SHORT mode, bool compress) {
    settings.dmPrivate.ColorMode = 0;  // no colour table: the coded colours are the page's own
    settings.dmPrivate.Compress = compress ? 1 : 0;
    settings.dmPrivate.TonerSave = 0;
    GraphicsStream stream;
    std::vector<PlaneSource> sources;
    if (HasTextPlane(mode)) sources.push_back(TextSource(page.text));
    if (IsColourMode(mode)) {
      sources.push_back(ColourSource(page.colour));
    } else if (IsGreyMode(mode)) {
      sources.push_back(GreySource(page.grey));
    } else {
      sources.push_back(InkSource(page.ink));
    }
    WritePage(stream, settings, SmallPaper(mode, kWidth, kLength, kBandHeight), sources);
    return RunJob(printer.handle(), stream.Events())->Bytes();
  }

  // What the printer should print: 320 x 104 pixels.
  std::vector<uint8_t> Expected(SHORT mode) {
    constexpr int width = 320;
    constexpr int length = 104;
    std::vector<uint8_t> picture(size_t{width} * length * 3, 0xFF);
    auto blacken = [&](LONG x, LONG y) {
      std::fill_n(&picture[(static_cast<size_t>(y) * width + x) * 3], 3, uint8_t{0});
    };
    if (IsColourMode(mode)) {
      picture = ExpectedColourPicture(page.colour, kBandHeight, ColourPathOfMode(mode));
    } else if (IsGreyMode(mode)) {
      const std::string gamma = GammaTable();
      for (LONG y = 0; y < kLength; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
          const uint8_t tone = static_cast<uint8_t>(gamma[page.grey.at(x, y)]);
          if (ScreenThreshold(true, x, y) > tone) blacken(x, y);
        }
      }
    } else {
      for (LONG y = 0; y < kLength; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
          if (page.ink.at(x, y) != 0) blacken(x, y);
        }
      }
    }
    if (HasTextPlane(mode)) {
      for (LONG y = 0; y < kLength; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
          if (page.text.at(x, y) != 0) blacken(x, y);
        }
      }
    }
    return picture;
  }

  // The table LoadGammaTable reads for these settings (no toner save).
  std::string GammaTable() const {
    const CustomColorData& c = settings.dmPrivate.CustomColor1;
    const LONG step = c.GammaEnable != 0 ? c.GammaStep : 0;
    const std::string file = ReadFileBytes(DriverDirectory() + "/QD5293gamma.dat");
    return file.substr(static_cast<size_t>(step + 10) * 256, 256);
  }

  TestPage page;
};

TEST_P(OutputPathsModes, ThePrintedPageIsTheBlockCodedPage) {
  const auto [mode, compress] = GetParam();
  const DecodedStream decoded = DecodePrinterData(Print(mode, compress));
  ASSERT_TRUE(decoded.report.complete())
      << decoded.report.error.message << " at byte " << decoded.report.error.offset;
  ASSERT_EQ(decoded.pages.size(), 1u);
  const DecodedPage& page = decoded.pages[0];
  ASSERT_TRUE(page.record.complete);
  ASSERT_EQ(page.width, 320);
  ASSERT_EQ(page.length, 104);
  EXPECT_GT(page.record.imageCommands, 1);
  if (compress) {
    EXPECT_GT(page.record.compressedCommands, 0);
    EXPECT_LT(page.record.compressedBytes + page.record.rawBytes, page.record.blockBytes);
  } else {
    EXPECT_EQ(page.record.compressedCommands, 0);
    EXPECT_EQ(page.record.rawBytes, page.record.blockBytes);
  }
  EXPECT_EQ(FirstDifference(page.rgb, Expected(mode), page.width), "");
}

TEST_P(OutputPathsModes, BlankBlockRowsSendNothing) {
  const auto [mode, compress] = GetParam();
  const std::string printed = Print(mode, compress);
  // Lines 24 to 39 hold no ink in any plane, nor do lines 90 to 95.
  const std::set<int> blank = [] {
    std::set<int> lines;
    for (int y = 24; y < 40; ++y) lines.insert(y);
    for (int y = 90; y < 96; ++y) lines.insert(y);
    return lines;
  }();
  int blockRowsSent = 0;
  for (const SentImage& image : ImageCommandsOf(printed)) {
    const int height = image.command.blackPlane || !IsColourMode(mode)
                           ? 8
                           : static_cast<int>(ColourPathOfMode(mode).blockSize);
    for (int y = image.command.firstLine;
         y < image.command.firstLine + image.command.blockRows * height; ++y) {
      EXPECT_EQ(blank.count(y), 0u) << "line " << y << " was sent";
    }
    blockRowsSent += image.command.blockRows;
  }
  EXPECT_GT(blockRowsSent, 0);
}

// What block coding may lose, seen from the page alone: a block of at most two colours
// prints exactly, and any other block's pixels print within the range of its own pixels in
// each channel (every representative colour is the mean of some of them). The text plane's
// pixels print black.
using ColourPathsModes = OutputPathsModes;

TEST_P(ColourPathsModes, ColourStaysWithinTheBlockCodingLoss) {
  const auto [mode, compress] = GetParam();
  const DecodedStream decoded = DecodePrinterData(Print(mode, compress));
  ASSERT_TRUE(decoded.report.complete()) << decoded.report.error.message;
  const DecodedPage& printed = decoded.pages.at(0);
  const LONG size = static_cast<LONG>(ColourPathOfMode(mode).blockSize);
  auto source = [&](LONG x, LONG y) {
    return x < kWidth && y < kLength ? page.colour.at(x, y) : kWhiteRgb;
  };
  for (LONG top = 0; top < printed.length; top += size) {
    for (LONG left = 0; left < printed.width; left += size) {
      std::set<Rgb> colours;
      Rgb low = kWhiteRgb;
      Rgb high = kBlackRgb;
      for (LONG y = top; y < top + size; ++y) {
        for (LONG x = left; x < left + size; ++x) {
          const Rgb p = source(x, y);
          colours.insert(p);
          for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
          }
        }
      }
      for (LONG y = top; y < top + size; ++y) {
        for (LONG x = left; x < left + size; ++x) {
          const Rgb p = printed.At(x, y);
          if (HasTextPlane(mode) && x < kWidth && y < kLength && page.text.at(x, y) != 0) {
            ASSERT_EQ(p, kBlackRgb) << "text at " << x << ", " << y;
          } else if (colours.size() <= 2) {
            ASSERT_EQ(p, source(x, y)) << "pixel " << x << ", " << y;
          } else {
            for (int c = 0; c < 3; ++c) {
              ASSERT_TRUE(p[c] >= low[c] && p[c] <= high[c])
                  << "channel " << c << " of pixel " << x << ", " << y;
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourPrintModes, ColourPathsModes,
                         testing::Values(ModeCase{0, false}, ModeCase{1, true}, ModeCase{2, false},
                                         ModeCase{3, true}, ModeCase{4, false}, ModeCase{5, true}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(EveryPrintMode, OutputPathsModes,
                         testing::Values(ModeCase{0, false}, ModeCase{0, true}, ModeCase{1, false},
                                         ModeCase{1, true}, ModeCase{2, false}, ModeCase{2, true},
                                         ModeCase{3, false}, ModeCase{3, true}, ModeCase{4, false},
                                         ModeCase{4, true}, ModeCase{5, false}, ModeCase{5, true},
                                         ModeCase{8, false}, ModeCase{8, true}, ModeCase{10, false},
                                         ModeCase{10, true}, ModeCase{12, false},
                                         ModeCase{12, true}, ModeCase{26, false},
                                         ModeCase{26, true}),
                         CaseName);

}  // namespace
}  // namespace qdtest
