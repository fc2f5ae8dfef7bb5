// xMHConvert: code sequences checked by hand against T.4, the give-up rule, and round trips
// through the virtual printer's decoder (written independently of the coder) over the run
// lengths where the code tables change.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compression/mh_code_tables.h"
#include "compression/mh_convert.h"
#include "compression/mh_runs.h"
#include "printer_stream/mh_codes.h"
#include "printer_stream/mh_decoder.h"
#include "test_bands.h"

namespace qdtest {
namespace {

// The first bitCount bits that the virtual printer decodes from coded data, or its error.
struct Decoded {
  bool ok;
  std::string error;
  std::vector<uint8_t> bits;
};
Decoded DecodeBack(const std::vector<uint8_t>& coded, size_t bitCount) {
  std::vector<uint8_t> bits((bitCount + 7) / 8);
  const printer_stream::MhDecodeResult r = printer_stream::DecodeMh(coded, bits, bitCount);
  return {r.ok, r.error, bits};
}

// A bit string of runs, starting with white: {w0, b0, w1, ...}.
std::vector<uint8_t> Runs(const std::vector<size_t>& runs, size_t* bitCount = nullptr) {
  std::vector<uint8_t> bits;
  size_t count = 0;
  bool black = false;
  for (size_t run : runs) {
    for (size_t i = 0; i < run; ++i, ++count) {
      if (count % 8 == 0) bits.push_back(0);
      if (black) bits.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
    }
    black = !black;
  }
  if (bitCount) *bitCount = count;
  return bits;
}

// Codes as T.4 prints them, packed most significant bit first, filled with 0 bits.
std::vector<uint8_t> Packed(const std::vector<std::string>& codes) {
  std::vector<uint8_t> bytes;
  size_t count = 0;
  for (const std::string& code : codes) {
    for (char c : code) {
      if (count % 8 == 0) bytes.push_back(0);
      if (c == '1') bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
      ++count;
    }
  }
  return bytes;
}

std::vector<uint8_t> Convert(const std::vector<uint8_t>& source, size_t bitCount) {
  // The destination holds exactly bitCount / 8 bytes: the coder must not write past it.
  std::vector<uint8_t> destination(bitCount / 8);
  const LONG length = xMHConvert(source.data(), destination.data(), static_cast<LONG>(bitCount));
  destination.resize(static_cast<size_t>(length));
  return destination;
}

const std::string kEol = "000000000001";

struct SequenceCase {
  const char* name;
  std::vector<size_t> runs;
  std::vector<std::string> codes;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class MhSequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(MhSequences, CodeAsT4Prints) {
  const SequenceCase& c = GetParam();
  size_t bitCount = 0;
  const auto source = Runs(c.runs, &bitCount);
  std::vector<std::string> codes = c.codes;
  codes.push_back(kEol);
  codes.push_back(kEol);
  EXPECT_EQ(Hex(Convert(source, bitCount)), Hex(Packed(codes)));
}

std::vector<std::string> Repeat(const std::vector<std::string>& codes, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), codes.begin(), codes.end());
  return all;
}

SequenceCase AllWhite80000() {
  // 31 runs of 2560 joined by zero-length black runs, then 640.
  std::vector<std::string> codes = Repeat({"000000011111", "00110101", "0000110111"}, 31);
  codes.insert(codes.end(), {"01100111", "00110101"});
  return {"AllWhite80000", {80000}, codes};
}

INSTANTIATE_TEST_SUITE_P(
    HandChecked, MhSequences,
    testing::Values(
        // A first bit of 1: the zero-length white run first.
        SequenceCase{"BlackFirst", {0, 8, 56}, {"00110101", "000101", "01011001"}},
        SequenceCase{"ExactlyOneMakeup", {64}, {"11011", "00110101"}},
        SequenceCase{"BlackMakeup64",
                     {0, 64, 64},
                     {"00110101", "0000001111", "0000110111", "11011", "00110101"}},
        SequenceCase{"LastTableMakeup", {1791}, {"010011011", "00110100"}},
        SequenceCase{"ExtendedMakeup", {1800, 3}, {"00000001000", "10011", "10"}},
        SequenceCase{"ExactlyTheLongestRun", {2560}, {"000000011111", "00110101"}},
        SequenceCase{
            "JustOverTheLongestRun", {2561}, {"000000011111", "00110101", "0000110111", "000111"}},
        // Black beyond 2560: the zero-length run is white.
        SequenceCase{
            "LongBlack",
            {0, 3000},
            {"00110101", "000000011111", "0000110111", "00110101", "000000110100", "000000101000"}},
        AllWhite80000()),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST(MhGiveUp, CodedFormAsLongAsTheInputIsAccepted) {
  // 2 white and 38 black bits: 4 + 12 + 24 = 40 code bits, exactly the 5 input bytes.
  size_t bitCount = 0;
  const auto exact = Runs({2, 38}, &bitCount);
  ASSERT_EQ(bitCount, 40u);
  EXPECT_EQ(Hex(Convert(exact, bitCount)), Hex(Packed({"0111", "000011010110", kEol, kEol})));
  // 8 white and 32 black bits: 5 + 12 + 24 = 41 code bits, one byte too many.
  const auto over = Runs({8, 32}, &bitCount);
  EXPECT_TRUE(Convert(over, bitCount).empty());
}

TEST(MhGiveUp, DataThatDoesNotCompressGivesZero) {
  std::mt19937 random(3);
  std::vector<uint8_t> noise(9984);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  EXPECT_TRUE(Convert(noise, noise.size() * 8).empty());
  // Too short for even the two end-of-line codes.
  EXPECT_TRUE(Convert({0x00, 0x00}, 16).empty());
}

TEST(MhGiveUp, NoBitsGiveZero) {
  uint8_t source[1] = {0};
  uint8_t destination[8] = {};
  EXPECT_EQ(xMHConvert(source, destination, 0), 0);
  EXPECT_EQ(xMHConvert(source, destination, -8), 0);
}

TEST(MhGiveUp, BitsBeyondTheCountAreIgnored) {
  // 44 white bits; the 4 bits behind them in the last byte are set.
  std::vector<uint8_t> source = {0, 0, 0, 0, 0, 0x0F};
  EXPECT_EQ(Hex(Convert(source, 44)), Hex(Packed({"00101101", kEol, kEol})));
}

// Run lengths around every boundary of the code tables, in both colours.
std::vector<size_t> BoundaryRuns() {
  std::vector<size_t> runs;
  for (size_t base : {0, 64, 128, 1728, 1792, 2560, 2624, 5120, 5184}) {
    for (size_t delta : {0, 1, 63}) {
      if (base + delta > 0) runs.push_back(base + delta);
      if (base > 0) runs.push_back(base - 1);
    }
  }
  return runs;
}

TEST(MhRoundTrip, EveryBoundaryRunDecodesBack) {
  for (size_t run : BoundaryRuns()) {
    for (bool blackRun : {false, true}) {
      // The run between two runs of the other colour, long enough to compress.
      const std::vector<size_t> runs =
          blackRun ? std::vector<size_t>{300, run, 300} : std::vector<size_t>{run, 300, 200};
      size_t bitCount = 0;
      const auto source = Runs(runs, &bitCount);
      const auto coded = Convert(source, bitCount);
      ASSERT_FALSE(coded.empty()) << run;
      const Decoded decoded = DecodeBack(coded, bitCount);
      ASSERT_TRUE(decoded.ok) << decoded.error << " for run " << run;
      EXPECT_EQ(decoded.bits, source) << run;
    }
  }
}

TEST(MhRoundTrip, RandomRunsOfEverySizeDecodeBack) {
  std::mt19937 random(11);
  for (size_t bitCount : {size_t{1}, size_t{7}, size_t{8}, size_t{63}, size_t{64}, size_t{65},
                          size_t{1000}, size_t{2561}, size_t{80000}, size_t{524280}}) {
    for (int trial = 0; trial < 4; ++trial) {
      // Runs of geometric length around 2^trial * 16 bits, cut at bitCount.
      std::vector<size_t> runs;
      size_t total = 0;
      std::geometric_distribution<size_t> length(1.0 / (16 << trial));
      if (trial == 0) runs.push_back(0);  // starts black
      while (total < bitCount) {
        const size_t run = std::min(bitCount - total, length(random) + 1);
        runs.push_back(run);
        total += run;
      }
      size_t count = 0;
      const auto source = Runs(runs, &count);
      ASSERT_EQ(count, bitCount);
      const auto coded = Convert(source, bitCount);
      if (coded.empty()) {
        EXPECT_LT(bitCount, 200u) << "a long run-coded input should compress";
        continue;
      }
      const Decoded decoded = DecodeBack(coded, bitCount);
      ASSERT_TRUE(decoded.ok) << decoded.error << " for " << bitCount << " bits";
      EXPECT_EQ(decoded.bits, source);
    }
  }
}

// Each code of the coder's tables is, in the virtual printer's code set, the code of the run
// it stands for, of its length and kind.
TEST(MhTables, CodesAreTheRecommendationsCodes) {
  using printer_stream::MhSymbolKind;
  auto means = [](const MhCode& code, bool black, MhSymbolKind kind, unsigned run) {
    const uint32_t aligned = code.code << (printer_stream::kMhLongestCode - code.length);
    const printer_stream::MhSymbol& s = printer_stream::LookUpMhSymbol(black, aligned);
    return s.kind == kind && s.length == code.length &&
           (kind == MhSymbolKind::EndOfLine || s.run == run);
  };
  for (unsigned run = 0; run < 64; ++run) {
    EXPECT_TRUE(means(theWhiteTerminatingCode[run], false, MhSymbolKind::Terminating, run)) << run;
    EXPECT_TRUE(means(theBlackTerminatingCode[run], true, MhSymbolKind::Terminating, run)) << run;
  }
  for (unsigned i = 0; i < 27; ++i) {
    EXPECT_TRUE(means(theWhiteMakeupCode[i], false, MhSymbolKind::MakeUp, 64 * (i + 1))) << i;
    EXPECT_TRUE(means(theBlackMakeupCode[i], true, MhSymbolKind::MakeUp, 64 * (i + 1))) << i;
    EXPECT_EQ(theMakeupCompairLength[i], 64 * (i + 1));
  }
  EXPECT_EQ(theMakeupCompairLength[27], 1792u);
  for (unsigned i = 0; i < 13; ++i) {
    for (bool black : {false, true}) {
      EXPECT_TRUE(means(theOverMakeupCode[i], black, MhSymbolKind::MakeUp, 1792 + 64 * i)) << i;
    }
    EXPECT_EQ(theOverMakeupCompairLength[i], 1792 + 64 * i);
  }
  EXPECT_EQ(theOverMakeupCompairLength[13], 2624u);
  for (bool black : {false, true}) {
    EXPECT_TRUE(means(theEndOfLineCode, black, MhSymbolKind::EndOfLine, 0));
  }
}

TEST(MhRuns, WordWiseSearchFindsWhatTheBitwiseOneFinds) {
  std::mt19937 random(5);
  std::vector<uint8_t> bits(300);
  for (int trial = 0; trial < 200; ++trial) {
    // Long stretches of 0x00 and 0xFF with single odd bytes between them.
    for (uint8_t& b : bits) {
      const unsigned pick = random() % 16;
      b = pick < 7 ? 0x00 : pick < 14 ? 0xFF : static_cast<uint8_t>(random());
    }
    const size_t end = bits.size() * 8 - random() % 8;
    for (size_t position = 0; position <= end; position += 1 + random() % 13) {
      for (bool black : {false, true}) {
        ASSERT_EQ(FindRunEnd(bits.data(), position, end, black),
                  FindRunEndBitwise(bits.data(), position, end, black))
            << "trial " << trial << " position " << position << " black " << black;
      }
    }
  }
}

}  // namespace
}  // namespace qdtest
