/*
 * Checks a Modified Huffman decoder on data written as strings of '0' and '1'. W, B and Eols give
 * the codes, DecodeBits packs them into bytes and decodes them into a buffer of a chosen size, and
 * Expand makes the pixels that the runs stand for. Runs start with white and alternate in colour,
 * and two end-of-line codes close the data.
 */
#include "printer_stream/mh_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "stream_builder.h"

namespace {

using decodertest::MhEndOfLine;
using decodertest::MhRunBits;
using decodertest::PackBits;
using printer_stream::DecodeMh;
using printer_stream::MhDecodeResult;

std::string W(int run) { return MhRunBits(false, run); }
std::string B(int run) { return MhRunBits(true, run); }
std::string Eols() { return MhEndOfLine() + MhEndOfLine(); }

// The bit string of `runs` (alternating from white) as bytes.
std::string Expand(std::initializer_list<int> runs) {
  std::string bits;
  bool black = false;
  for (int run : runs) {
    bits += std::string(static_cast<size_t>(run), black ? '1' : '0');
    // The colour changes after a run of 0 too, so {0, 8} gives eight 1 bits, the byte FF.
    black = !black;
  }
  return PackBits(bits);
}

MhDecodeResult DecodeBits(const std::string& bits, std::string& out, size_t outBytes) {
  std::string data = PackBits(bits);
  // Filled with 0x55 so that a byte the decoder leaves untouched differs from white 00 as well as
  // black FF.
  out.assign(outBytes, '\x55');
  return DecodeMh({reinterpret_cast<const uint8_t*>(data.data()), data.size()},
                  {reinterpret_cast<uint8_t*>(out.data()), out.size()});
}

struct RunCase {
  const char* name;
  std::string bits;
  std::string expected;
};

TEST(MhDecoder, DecodesRunsOfEverySizeClass) {
  // A run above 2560 takes several make-up codes: 80,000 is 31 x 2560 + 640. In the row with codes
  // written by hand, two codes of 2560 and the white code of 0 add up to one run of 5120, with no
  // colour change between them.
  const RunCase cases[] = {
      {"data that begin black start with a white run of 0", W(0) + B(8) + Eols(), Expand({0, 8})},
      {"terminating codes of 63 and 1", W(63) + B(1) + Eols(), Expand({63, 1})},
      {"a white run of 64 is the make-up code and the code of 0", W(64) + Eols(), Expand({64})},
      {"a black run of 64", W(0) + B(64) + Eols(), Expand({0, 64})},
      {"make-up plus terminating code", W(128 + 63) + B(192 + 1) + Eols(), Expand({191, 193})},
      {"the largest colour make-up code", W(1728) + B(8) + Eols(), Expand({1728, 8})},
      {"extended make-up 1792 and 1856", W(1792) + B(1856) + Eols(), Expand({1792, 1856})},
      {"a white run of exactly 2560", W(2560) + Eols(), Expand({2560})},
      {"a white run of 80,000 bits: 2560s split by black runs of 0", W(80000) + Eols(),
       Expand({80000})},
      {"a black run above 2560", W(0) + B(2624) + W(8) + Eols(), Expand({0, 2624, 8})},
      {"black 2560 + 2496 continues through the zero-length white run",
       W(3) + B(5056) + W(5) + Eols(), Expand({3, 5056, 5})},
      {"make-up codes of 2560 in a row, then the rest",
       W(0) + B(0) + "000000011111" + "000000011111" + "00110101" + Eols(), Expand({5120})},
      {"block-coded colour: 24 white, 24 black, 16 white, 448 black",
       W(24) + B(24) + W(16) + B(448) + Eols(), Expand({24, 24, 16, 448})},
  };
  for (const RunCase& c : cases) {
    std::string out;
    MhDecodeResult r = DecodeBits(c.bits, out, c.expected.size());
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.bitsDecoded, c.expected.size() * 8) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

struct ErrorCase {
  const char* name;
  std::string bits;
  size_t outBytes;
  size_t errorBit;
  const char* message;
  size_t bitsDecoded;
};

TEST(MhDecoder, RefusesMalformedData) {
  const std::string body = W(0) + B(8);  // 14 bits for one byte
  // `errorBit` counts coded bits, `bitsDecoded` the output of the runs before the error. W(8)
  // takes 5 bits and B(8) 6, so the first case fails at bit 11 with 16 output bits. An end-of-line
  // code has 12 bits: one after the body ends at 14 + 12 = 26, two end at 38. A run that does not
  // fit adds nothing, hence the 0 in the second case.
  const ErrorCase cases[] = {
      {"no white code begins with 00000000 1", W(8) + B(8) + "0000000010000000", 3, 11,
       "no code of a white run", 16},
      {"runs beyond the announced size", W(0) + B(16) + Eols(), 1, 8, "fill more than the 1 bytes",
       0},
      {"runs short of the announced size", W(8) + Eols(), 2, 5, "the runs fill 8 bits", 8},
      {"a make-up code cut off by the end-of-line code", W(0) + B(8) + "11011" + Eols(), 10, 14,
       "make-up code is not followed", 8},
      {"one end-of-line code only", body + MhEndOfLine() + "1", 1, 26, "second end-of-line code",
       8},
      {"fill bits that are not 0", body + Eols() + "01", 1, 38, "fill bits", 8},
      {"a byte behind the codes", body + Eols() + "00" + "00000000", 1, 40, "1 bytes follow", 8},
      {"data that stop before the end-of-line codes", body, 1, 14, "the data end", 8},
  };
  for (const ErrorCase& c : cases) {
    std::string out;
    MhDecodeResult r = DecodeBits(c.bits, out, c.outBytes);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.errorBit, c.errorBit) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(r.bitsDecoded, c.bitsDecoded) << c.name;
  }
}

TEST(MhDecoder, KeepsTheRunsDecodedBeforeAFailure) {
  std::string out;
  // After 16 output bits comes a code that no black run has. Just the first two of the four bytes
  // are compared, since no run fills the others.
  MhDecodeResult r = DecodeBits(W(0) + B(8) + W(8) + "00000000100000", out, 4);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.bitsDecoded, 16u);
  EXPECT_EQ(out.substr(0, 2), decodertest::Bytes({0xFF, 0x00}));
}

}  // namespace
