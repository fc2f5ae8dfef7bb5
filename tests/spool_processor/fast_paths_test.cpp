// Every fast path of the coders against the plain routines: the same bytes, flags, plane
// bits and whitened band, on bands that mix blank rows, white, black, grey-level and colour
// blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "coders/block_coders.h"
#include "coders/coder_paths.h"
#include "compression/mh_convert.h"
#include "test_bands.h"

namespace qdtest {
namespace {

// The switch outlives a single test, and the colour test ends with it off, as does a failed ASSERT
// in the MH test. The destructor runs on those exits too, so the next test starts with the fast
// paths on.
class FastPaths : public testing::Test {
 protected:
  ~FastPaths() override { SetCoderFastPaths(true); }
};

// Cells of 4 x 4 pixels, each white, black, one colour, or a mix of all of them.
ColourBand MixedBand(uint32_t width, uint32_t lines, uint32_t seed) {
  std::mt19937 random(seed);
  ColourBand band(width, lines, 4 * ((3 * width + 3 + 3) / 4));
  const Rgb palette[] = {{200, 100, 50}, {60, 30, 20}, {255, 0, 0}, {128, 128, 128}, {0, 0, 1}};
  for (uint32_t cy = 0; cy < lines; cy += 4) {
    const bool blankRow = random() % 3 == 0;
    for (uint32_t cx = 0; cx < width; cx += 4) {
      const unsigned kind = blankRow ? 0 : random() % 6;
      for (uint32_t y = cy; y < std::min(lines, cy + 4); ++y) {
        for (uint32_t x = cx; x < std::min(width, cx + 4); ++x) {
          Rgb colour = kWhiteRgb;
          if (kind == 1) colour = kBlackRgb;
          if (kind == 2) colour = palette[(cx / 4) % 5];
          if (kind >= 3) {
            const unsigned pick = random() % 8;
            colour = pick == 0 ? kBlackRgb
                     : pick == 1
                         ? kWhiteRgb
                         : Rgb{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                               static_cast<uint8_t>(random())};
          }
          band.Set(x, y, colour);
        }
      }
    }
  }
  return band;
}

// A photograph: smooth colour gradients with noise in every pixel, now and then pure black or
// pure white, so every block takes the colour splits.
ColourBand PhotoBand(uint32_t width, uint32_t lines, uint32_t seed) {
  std::mt19937 random(seed);
  ColourBand band(width, lines, 4 * ((3 * width + 3 + 3) / 4));
  for (uint32_t y = 0; y < lines; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      auto channel = [&](uint32_t slope, uint32_t offset) {
        const int value = static_cast<int>((x * slope + y * 3 + offset) % 256) +
                          static_cast<int>(random() % 17) - 8;
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
      };
      const unsigned pick = random() % 50;
      band.Set(x, y,
               pick == 0   ? kBlackRgb
               : pick == 1 ? kWhiteRgb
                           : Rgb{channel(2, 0), channel(1, 90), channel(3, 180)});
    }
  }
  return band;
}

TEST_F(FastPaths, ColourCodersGiveTheSameBytes) {
  const auto table = [] {
    std::mt19937 random(2);
    std::vector<uint8_t> t(kColorTableBytes);
    for (uint8_t& b : t) b = static_cast<uint8_t>(random());
    return t;
  }();
  for (ColourCoder coder : {xbicolquick, xbicolfine, xbicolfine2}) {
    for (auto [width, lines] :
         {std::pair{64u, 64u}, {100u, 64u}, {333u, 64u}, {333u, 37u}, {7u, 5u}, {1001u, 19u}}) {
      for (LONG state :
           {ColorTableState::None, ColorTableState::Table, ColorTableState::StandardTable}) {
        for (bool photo : {false, true}) {
          const uint32_t seed = width + lines + static_cast<uint32_t>(state);
          ColourBand fastBand =
              photo ? PhotoBand(width, lines, seed) : MixedBand(width, lines, seed);
          ColourBand plainBand = fastBand;
          SetCoderFastPaths(true);
          const CodedBand fast = CodeColourBand(coder, fastBand, 3, state, table.data());
          SetCoderFastPaths(false);
          const CodedBand plain = CodeColourBand(coder, plainBand, 3, state, table.data());
          EXPECT_EQ(fast.rows, plain.rows);
          EXPECT_EQ(fast.flags, plain.flags);
          EXPECT_EQ(fast.planeFlags, plain.planeFlags);
          EXPECT_EQ(fast.output, plain.output) << "width " << width << " lines " << lines
                                               << " state " << state << " photo " << photo;
          EXPECT_EQ(fastBand.bytes, plainBand.bytes);
          EXPECT_EQ(fast.linesConsumed, plain.linesConsumed);
          // One call codes as many whole block rows as the band's bytes hold.
          if (fast.linesConsumed >= lines) {
            EXPECT_TRUE(fastBand.IsWhite());
          }
        }
      }
    }
  }
}

TEST_F(FastPaths, MonoCoderGivesTheSameBytes) {
  std::mt19937 random(9);
  for (uint32_t width : {64u, 72u, 1000u}) {
    // One bit per pixel, rounded up to whole bytes and then to a multiple of 4: width 72 takes 9
    // bytes and gets a stride of 12.
    const uint32_t stride = ((width + 7) / 8 + 3) / 4 * 4;
    std::vector<uint8_t> band(size_t{stride} * 64, 0xFF);
    for (uint32_t group = 0; group < 8; ++group) {
      if (group % 3 == 0) continue;  // blank groups
      for (uint32_t i = 0; i < 8 * stride; ++i) {
        if (random() % 4 == 0) band[group * 8 * stride + i] = static_cast<uint8_t>(random());
      }
    }
    // Index 0 holds the plain run and index 1 the fast one, each on its own copy of the band.
    std::vector<uint8_t> outputs[2];
    std::vector<uint8_t> bands[2] = {band, band};
    std::vector<uint8_t> flags[2];
    for (int fast = 0; fast < 2; ++fast) {
      SetCoderFastPaths(fast == 1);
      // The same filler on both sides makes bytes that neither run writes compare equal, while a
      // stray write by just one of them shows up as a difference.
      outputs[fast].assign(70000, 0xAA);
      flags[fast].assign(16, 0xAA);
      DWORD consumed = 0;
      EXPECT_EQ(xmonoblk(2, flags[fast].data(), bands[fast].data(), outputs[fast].data(),
                         static_cast<DWORD>(band.size()), stride, width, &consumed),
                8);
    }
    EXPECT_EQ(outputs[0], outputs[1]) << width;
    EXPECT_EQ(flags[0], flags[1]);
    EXPECT_EQ(bands[0], bands[1]);
  }
}

TEST_F(FastPaths, MhConvertGivesTheSameBytes) {
  std::mt19937 random(4);
  for (int trial = 0; trial < 90; ++trial) {
    std::vector<uint8_t> source(1000 + random() % 3000);
    if (trial >= 50) {
      // Dense data around the length where coding stops paying: a share of random bytes
      // among runs of whole bytes, from a few to all of them, and short inputs.
      const unsigned share = static_cast<unsigned>(trial - 50) * 100 / 39;
      if (trial % 4 == 0) source.resize(1 + random() % 24);
      for (uint8_t& b : source) {
        b = random() % 100 < share ? static_cast<uint8_t>(random()) : (random() % 2 ? 0x00 : 0xFF);
      }
    } else if (trial % 2 == 0) {
      for (uint8_t& b : source) {
        const unsigned pick = random() % 10;
        b = pick < 5 ? 0x00 : pick < 9 ? 0xFF : static_cast<uint8_t>(random());
      }
    } else {
      // Runs of any length up to 6,000 bits, so long runs cross bytes and words.
      size_t bit = 0;
      bool black = random() % 2 == 0;
      while (bit < source.size() * 8) {
        const size_t run = random() % (random() % 2 ? 6000 : 20);
        for (size_t i = 0; i < run && bit < source.size() * 8; ++i, ++bit) {
          if (black) source[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        }
        black = !black;
      }
    }
    const LONG bits = static_cast<LONG>(source.size() * 8 - random() % 8);
    std::vector<uint8_t> fast(source.size()), plain(source.size());
    SetCoderFastPaths(true);
    const LONG fastLength = xMHConvert(source.data(), fast.data(), bits);
    SetCoderFastPaths(false);
    const LONG plainLength = xMHConvert(source.data(), plain.data(), bits);
    ASSERT_EQ(fastLength, plainLength);
    fast.resize(static_cast<size_t>(fastLength));
    plain.resize(static_cast<size_t>(plainLength));
    EXPECT_EQ(fast, plain);
  }
}

TEST_F(FastPaths, GreyScreenGivesTheSameBytes) {
  std::mt19937 random(12);
  std::vector<uint8_t> gamma(256);
  for (uint8_t& g : gamma) g = static_cast<uint8_t>(random());
  std::vector<uint8_t> line(2000);
  for (uint8_t& p : line) p = static_cast<uint8_t>(random());
  for (int trial = 0; trial < 200; ++trial) {
    // Ranges inside one byte, across two, and long ones, from any pixel to any pixel.
    const DWORD first = random() % 1000;
    const DWORD length = 1 + (trial % 3 == 0 ? random() % 16 : random() % 1000);
    const LONG pageLine = static_cast<LONG>(random() % 64) - 16;
    const SHORT orientation = static_cast<SHORT>(1 + random() % 2);
    std::vector<uint8_t> outputs[2] = {std::vector<uint8_t>(260, 0xAA),
                                       std::vector<uint8_t>(260, 0xAA)};
    for (int fast = 0; fast < 2; ++fast) {
      SetCoderFastPaths(fast == 1);
      ZHHalftone(outputs[fast].data(), line.data(), gamma.data(), first, pageLine, first + length,
                 orientation);
    }
    EXPECT_EQ(outputs[1], outputs[0]) << first << " " << length;
  }
}

}  // namespace
}  // namespace qdtest
