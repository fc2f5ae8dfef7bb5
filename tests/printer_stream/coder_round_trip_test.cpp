// Round trips that pin the coders against the virtual printer: bands coded by the spool-side
// processor's block coders (xbicolquick, xbicolfine, xbicolfine2, xmonoblk) and its Modified
// Huffman coder (xMHConvert), decoded by the decoder's own block and MH decoders, which were
// written from the printer's block and compression formats alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "coders/block_coders.h"
#include "compression/mh_convert.h"
#include "printer_stream/black_blocks.h"
#include "printer_stream/block_format.h"
#include "printer_stream/colour_blocks.h"
#include "printer_stream/mh_decoder.h"

namespace {

using printer_stream::BlockFormat;

using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);

struct Coder {
  const char* name;
  ColourCoder code;
  BlockFormat format;
  int size;   // block side
  int keeps;  // distinct colours a block of colour pixels keeps exactly
};

void PrintTo(const Coder& c, std::ostream* os) { *os << c.name; }

const Coder kCoders[] = {
    {"xbicolquick", xbicolquick, BlockFormat::TwoColour4x4, 4, 2},
    {"xbicolfine", xbicolfine, BlockFormat::FourColour4x4, 4, 3},
    {"xbicolfine2", xbicolfine2, BlockFormat::FourColour8x8, 8, 3},
};

using Pixel = std::array<int, 3>;  // red, green, blue

// A 24-bit band (stored blue, green, red) of width x lines pixels.
struct Band {
  Band(int w, int l) : width(w), lines(l), bytes(static_cast<size_t>(w) * l * 3, 0xFF) {}
  void Set(int x, int y, Pixel p) {
    BYTE* at = &bytes[(static_cast<size_t>(y) * width + x) * 3];
    at[0] = static_cast<BYTE>(p[2]);
    at[1] = static_cast<BYTE>(p[1]);
    at[2] = static_cast<BYTE>(p[0]);
  }
  Pixel At(int x, int y) const {
    const BYTE* at = &bytes[(static_cast<size_t>(y) * width + x) * 3];
    return {at[2], at[1], at[0]};
  }
  int width, lines;
  std::vector<BYTE> bytes;
};

// Codes the band with the coder (one call) and decodes every block row with the decoder.
Band RoundTrip(const Coder& coder, const Band& source) {
  Band work = source;  // the coder whitens what it reads
  std::vector<BYTE> flags(static_cast<size_t>(source.lines) + 8, 0xAA);
  std::vector<BYTE> output(70000, 0xAA);
  BYTE planes = 0xFF;
  DWORD consumed = 0;
  const LONG rows =
      coder.code(0, flags.data(), &planes, work.bytes.data(), 0, output.data(),
                 static_cast<DWORD>(work.bytes.size()), static_cast<DWORD>(3 * source.width),
                 static_cast<DWORD>(source.width), &consumed, nullptr);
  EXPECT_EQ(rows, source.lines / coder.size);
  const size_t rowBytes =
      printer_stream::BlockRowBytes(coder.format, static_cast<size_t>(source.width));
  Band decoded(source.width, source.lines);
  std::vector<std::vector<BYTE>> lines(static_cast<size_t>(coder.size),
                                       std::vector<BYTE>(static_cast<size_t>(source.width) * 3));
  std::vector<BYTE*> at(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) at[i] = lines[i].data();
  for (LONG row = 0; row < rows; ++row) {
    if (flags[static_cast<size_t>(row)] != 0) continue;  // a blank row: white
    printer_stream::PaintColourBlockRow(coder.format,
                                        output.data() + static_cast<size_t>(row) * rowBytes,
                                        static_cast<size_t>(source.width), at.data());
    for (int y = 0; y < coder.size; ++y) {
      for (int x = 0; x < source.width; ++x) {
        const BYTE* p = lines[static_cast<size_t>(y)].data() + 3 * x;
        decoded.Set(x, row * coder.size + y, {p[0], p[1], p[2]});
      }
    }
  }
  EXPECT_EQ(flags[static_cast<size_t>(rows)], 0xFF);
  return decoded;
}

class BlockRoundTrip : public testing::TestWithParam<Coder> {};

Pixel RandomColour(std::mt19937& random) {
  std::uniform_int_distribution<int> level(1, 254);
  return {level(random), level(random), level(random)};
}

// Colours far enough apart that every split the coders make separates them.
std::vector<Pixel> DistinctColours(std::mt19937& random, int n) {
  std::vector<Pixel> colours;
  while (static_cast<int>(colours.size()) < n) {
    const Pixel c = RandomColour(random);
    bool apart = true;
    for (const Pixel& o : colours) {
      for (int k = 0; k < 3; ++k) apart = apart && std::abs(c[k] - o[k]) >= 8;
    }
    if (apart) colours.push_back(c);
  }
  return colours;
}

TEST_P(BlockRoundTrip, StructuredBlocksComeBackExactly) {
  const Coder& coder = GetParam();
  const int s = coder.size;
  std::mt19937 random(5);
  // 16 block columns, 24 block rows; each block one of the structured kinds.
  Band band(16 * s, 24 * s);
  const Pixel white{255, 255, 255}, black{0, 0, 0};
  for (int by = 0; by < 24; ++by) {
    for (int bx = 0; bx < 16; ++bx) {
      const int kind = (by * 16 + bx) % 8;
      const std::vector<Pixel> c = DistinctColours(random, 3);
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          const unsigned bits = static_cast<unsigned>(random());
          Pixel p = white;
          switch (kind) {
            case 0: p = white; break;                     // blank
            case 1: p = black; break;                     // all black
            case 2: p = c[0]; break;                      // one colour
            case 3: p = bits & 1 ? c[0] : c[1]; break;    // two colours
            case 4: p = bits & 1 ? c[0] : white; break;   // colour and white
            case 5: p = bits & 1 ? c[0] : black; break;   // colour and black (text)
            case 6: p = bits & 1 ? white : black; break;  // black and white
            default:
              p = coder.keeps >= 3 ? c[bits % 3] : c[bits % 2];
              break;  // as many as it keeps
          }
          band.Set(bx * s + x, by * s + y, p);
        }
      }
    }
  }
  const Band decoded = RoundTrip(coder, band);
  for (int y = 0; y < band.lines; ++y) {
    for (int x = 0; x < band.width; ++x) {
      ASSERT_EQ(decoded.At(x, y), band.At(x, y))
          << "pixel " << x << ", " << y << " of block kind " << ((y / s) * 16 + x / s) % 8;
    }
  }
}

TEST_P(BlockRoundTrip, RandomBlocksStayWithinTheirColoursAndGradientsLoseLittle) {
  const Coder& coder = GetParam();
  const int s = coder.size;
  std::mt19937 random(17);
  Band band(32 * s, 32 * s);
  for (int by = 0; by < 32; ++by) {
    for (int bx = 0; bx < 32; ++bx) {
      const bool gradient = (bx + by) % 2 == 0;
      const Pixel base = RandomColour(random);
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          Pixel p;
          if (gradient) {  // a smooth gradient: two levels a pixel across, one down
            p = {std::min(255, base[0] / 2 + 2 * x + y), std::min(255, base[1] / 2 + x),
                 base[2] / 2 + y};
          } else {  // noise, now and then pure black or white
            const unsigned r = static_cast<unsigned>(random()) % 16;
            p = r == 0 ? Pixel{0, 0, 0} : r == 1 ? Pixel{255, 255, 255} : RandomColour(random);
          }
          band.Set(bx * s + x, by * s + y, p);
        }
      }
    }
  }
  const Band decoded = RoundTrip(coder, band);
  long gradientError = 0, gradientPixels = 0;
  for (int by = 0; by < 32; ++by) {
    for (int bx = 0; bx < 32; ++bx) {
      Pixel low{255, 255, 255}, high{0, 0, 0};
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          const Pixel p = band.At(bx * s + x, by * s + y);
          for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
          }
        }
      }
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          const Pixel got = decoded.At(bx * s + x, by * s + y);
          const Pixel was = band.At(bx * s + x, by * s + y);
          for (int k = 0; k < 3; ++k) {
            // Every representative colour is a mean of some of the block's pixels, or the
            // block's own black or white: never outside what the block holds.
            ASSERT_GE(got[k], low[k]) << "block " << bx << ", " << by;
            ASSERT_LE(got[k], high[k]) << "block " << bx << ", " << by;
            if ((bx + by) % 2 == 0) {
              gradientError += std::abs(got[k] - was[k]);
              ++gradientPixels;
            }
          }
        }
      }
    }
  }
  // A 4 x 4 gradient spans 9 levels in red: two groups keep each pixel within about a quarter
  // of that on average, four groups within an eighth; 8 x 8 blocks span twice as much.
  const double mean = static_cast<double>(gradientError) / static_cast<double>(gradientPixels);
  EXPECT_LT(mean, coder.keeps == 2 ? 1.5 : s == 4 ? 1.0 : 2.0) << "mean error on gradients";
}

INSTANTIATE_TEST_SUITE_P(EveryColourCoder, BlockRoundTrip, testing::ValuesIn(kCoders),
                         [](const testing::TestParamInfo<Coder>& info) {
                           return std::string(info.param.name);
                         });

// Black planes: 1-bit lines (1 = white) through xmonoblk come back bit for bit.
TEST(BlackBlockRoundTrip, RandomAndStructuredPlanesComeBackBitForBit) {
  std::mt19937 random(3);
  for (int width : {32, 64, 4736}) {
    SCOPED_TRACE(width);
    const int lines = 64, stride = width / 8;
    std::vector<BYTE> plane(static_cast<size_t>(stride) * lines, 0xFF);
    for (int y = 0; y < lines; ++y) {
      for (int b = 0; b < stride; ++b) {
        BYTE v = 0xFF;
        switch ((y / 8 + b) % 5) {
          case 0: v = 0xFF; break;                                // white
          case 1: v = 0x00; break;                                // black
          case 2: v = static_cast<BYTE>(random()); break;         // noise
          case 3: v = static_cast<BYTE>(0xFF >> (y % 8)); break;  // a diagonal edge
          default: v = (y / 8) % 2 ? 0xFF : 0xAA; break;          // some group rows blank
        }
        plane[static_cast<size_t>(y) * stride + b] = v;
      }
    }
    std::vector<BYTE> work = plane, flags(lines / 8 + 2, 0xAA), output(70000, 0xAA);
    DWORD consumed = 0;
    const LONG groups =
        xmonoblk(0, flags.data(), work.data(), output.data(), static_cast<DWORD>(work.size()),
                 static_cast<DWORD>(stride), static_cast<DWORD>(width), &consumed);
    ASSERT_EQ(groups, lines / 8);
    std::vector<std::vector<BYTE>> decoded(8, std::vector<BYTE>(static_cast<size_t>(stride)));
    std::vector<BYTE*> at(8);
    for (int i = 0; i < 8; ++i) at[i] = decoded[static_cast<size_t>(i)].data();
    for (int g = 0; g < groups; ++g) {
      for (auto& line : decoded) std::fill(line.begin(), line.end(), 0);
      if (flags[static_cast<size_t>(g)] == 0) {
        printer_stream::PaintBlackBlockRow(
            output.data() + static_cast<size_t>(g) * static_cast<size_t>(width),
            static_cast<size_t>(width), at.data());
      }
      for (int y = 0; y < 8; ++y) {
        for (int b = 0; b < stride; ++b) {
          const BYTE source = plane[static_cast<size_t>(g * 8 + y) * stride + b];
          ASSERT_EQ(decoded[static_cast<size_t>(y)][static_cast<size_t>(b)],
                    static_cast<BYTE>(~source))
              << "group " << g << " line " << y << " byte " << b;
        }
      }
    }
  }
}

// Modified Huffman: the coder's output decodes back to its input over the size cases.
std::vector<BYTE> Runs(const std::vector<size_t>& runs, size_t bits) {
  std::vector<BYTE> out((bits + 7) / 8, 0);
  size_t at = 0;
  bool black = false;
  for (size_t run : runs) {
    for (size_t i = 0; i < run && at < bits; ++i, ++at) {
      if (black) out[at / 8] |= static_cast<BYTE>(0x80 >> (at % 8));
    }
    black = !black;
  }
  return out;
}

void ExpectMhRoundTrip(const std::vector<BYTE>& source, const std::string& what) {
  std::vector<BYTE> coded(source.size());
  const LONG n = xMHConvert(source.data(), coded.data(), static_cast<LONG>(source.size() * 8));
  if (n == 0) return;  // not shorter coded: sent raw
  coded.resize(static_cast<size_t>(n));
  std::vector<BYTE> out(source.size(), 0xAA);
  const printer_stream::MhDecodeResult r = printer_stream::DecodeMh(coded, out);
  ASSERT_TRUE(r.ok) << what << ": " << r.error << " at bit " << r.errorBit;
  EXPECT_EQ(r.bitsDecoded, source.size() * 8) << what;
  EXPECT_EQ(out, source) << what;
}

TEST(MhRoundTrip, TheDecoderReadsWhatTheCoderWritesOverTheSizeCases) {
  std::mt19937 random(23);
  int compressed = 0;
  // Byte counts around the code tables' steps (64, 1728 and 2560 bits) and large rows.
  for (size_t bytes : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{63}, size_t{64},
                       size_t{216}, size_t{217}, size_t{319}, size_t{320}, size_t{321},
                       size_t{1000}, size_t{4736}, size_t{37888}, size_t{65536}}) {
    const size_t bits = bytes * 8;
    // All white, all black, one black run across the middle, random runs of three scales.
    std::vector<std::pair<std::string, std::vector<BYTE>>> cases = {
        {"white", std::vector<BYTE>(bytes, 0x00)},
        {"black", std::vector<BYTE>(bytes, 0xFF)},
        {"middle", Runs({bits / 3, bits / 3, bits}, bits)},
    };
    for (double scale : {4.0, 70.0, 3000.0}) {
      std::geometric_distribution<size_t> length(1.0 / scale);
      std::vector<size_t> runs;
      for (size_t total = 0; total < bits;) {
        runs.push_back(length(random) + 1);
        total += runs.back();
      }
      cases.push_back(
          {"runs of about " + std::to_string(static_cast<int>(scale)), Runs(runs, bits)});
    }
    for (const auto& [name, source] : cases) {
      ExpectMhRoundTrip(source, name + ", " + std::to_string(bytes) + " bytes");
      std::vector<BYTE> probe(source.size());
      compressed += xMHConvert(source.data(), probe.data(), static_cast<LONG>(bits)) != 0 ? 1 : 0;
    }
  }
  // Runs exactly at the make-up code steps.
  for (size_t run :
       {size_t{63}, size_t{64}, size_t{65}, size_t{127}, size_t{128}, size_t{1727}, size_t{1728},
        size_t{1729}, size_t{2559}, size_t{2560}, size_t{2561}, size_t{5120}, size_t{5185}}) {
    for (bool blackFirst : {false, true}) {
      const size_t bits = ((run + 900) / 8 + 1) * 8;
      const std::vector<size_t> runs =
          blackFirst ? std::vector<size_t>{0, run, bits} : std::vector<size_t>{run, 300, bits};
      ExpectMhRoundTrip(Runs(runs, bits),
                        "run " + std::to_string(run) + (blackFirst ? " black" : " white"));
    }
  }
  EXPECT_GT(compressed, 40) << "most cases compress";
}

}  // namespace
