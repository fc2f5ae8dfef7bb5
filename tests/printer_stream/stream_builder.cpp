/*
 * Concatenates printer commands into byte strings, so that a test can lay out a stream piece by
 * piece and work out the offset of a field in it. Image data go in raw or through CodeMh, which
 * cuts the bits into runs, collects each run's code as text of '0' and '1' and packs that text
 * into bytes at the end. The code tables are static maps of selected runs, and a lookup outside
 * them records a test failure. Callers put the pieces in order themselves, as nothing here checks
 * a stream.
 */
#include "stream_builder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace decodertest {
namespace {

// The width is a minimum: 64 at width 6 gives 000064, but 100 at width 2 stays 100 and moves every
// later field by one byte.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// Codes by (colour, run): terminating codes below 64, make-up codes from 64 on.
const std::map<std::pair<bool, int>, std::string>& Codes() {
  // clang-format off
  static const std::map<std::pair<bool, int>, std::string> codes = {
      {{false, 0}, "00110101"},     {{false, 1}, "000111"},       {{false, 2}, "0111"},
      {{false, 3}, "1000"},         {{false, 4}, "1011"},         {{false, 5}, "1100"},
      {{false, 6}, "1110"},         {{false, 7}, "1111"},         {{false, 8}, "10011"},
      {{false, 16}, "101010"},      {{false, 24}, "0101000"},     {{false, 32}, "00011011"},
      {{false, 40}, "00101001"},    {{false, 48}, "00001011"},    {{false, 56}, "01011001"},
      {{false, 63}, "00110100"},    {{false, 64}, "11011"},       {{false, 128}, "10010"},
      {{false, 192}, "010111"},     {{false, 448}, "01100100"},   {{false, 640}, "01100111"},   {{false, 1728}, "010011011"},
      {{true, 0}, "0000110111"},    {{true, 1}, "010"},           {{true, 2}, "11"},
      {{true, 3}, "10"},            {{true, 4}, "011"},           {{true, 8}, "000101"},
      {{true, 16}, "0000010111"},   {{true, 24}, "00000010111"},  {{true, 32}, "000001101010"},
      {{true, 40}, "000001101100"}, {{true, 56}, "000000101000"}, {{true, 63}, "000001100111"},
      {{true, 64}, "0000001111"},   {{true, 128}, "000011001000"}, {{true, 192}, "000011001001"},
      {{true, 448}, "000000110101"}, {{true, 512}, "0000001101100"},
  };
  // clang-format on
  return codes;
}

// One table without a colour key, because these make-up codes are the same for black and white.
const std::map<int, std::string>& ExtendedCodes() {
  static const std::map<int, std::string> codes = {
      {1792, "00000001000"}, {1856, "00000001100"}, {2496, "000000011110"}, {2560, "000000011111"}};
  return codes;
}

std::string Look(bool black, int run) {
  auto it = Codes().find({black, run});
  if (it == Codes().end()) {
    // ADD_FAILURE marks the test as failed without ending it, so the empty code lets the caller
    // carry on.
    ADD_FAILURE() << "the test knows no code for a " << (black ? "black" : "white") << " run of "
                  << run;
    return "";
  }
  return it->second;
}

std::string LookExtended(int run) {
  auto it = ExtendedCodes().find(run);
  if (it == ExtendedCodes().end()) {
    ADD_FAILURE() << "the test knows no extended make-up code for " << run;
    return "";
  }
  return it->second;
}

}  // namespace

std::string StartCommands(const Start& s) {
  const std::vector<std::pair<char, std::string>> commands = {
      {'V', kEsc + "VQD5293"},
      {'Z', kEsc + "Z0"},
      {'a', kEsc + "a0"},
      {'E', kEsc + "E001"},
      {'F', kEsc + "F0"},
      {'A', kEsc + "A" + std::string(1, s.paper)},
      {'Q', kEsc + "Q0,    ,"},
      {'R', kEsc + "R0,                ,"},
      {'B', kEsc + "B0"},
      {'C', kEsc + (s.landscape ? "C1" : "C0")},
      {'D', kEsc + "D1"},
      {'O', kEsc + "O" + s.mode},
      {'S', kEsc + "S" + std::string(1, s.layout) + "," + Digits(s.width, 5) + "," +
                Digits(s.length, 5) + ","},
      {'T', kEsc + "T0,000,"},
      {'b', kEsc + "b0"},
      {'h', kEsc + "h0,0,0,255,255,255,"},
      {'j', ""},
      {'H', kEsc + "H000" + kEsc + "H100" + kEsc + "H200" + kEsc + "H300"},
      {'I', kEsc + "I0"},
      {'J', kEsc + "J1"},
      {'K', kEsc + "K0"},
      {'L', kEsc + "L0"},
      {'i', kEsc + "i0"},
      {'Y', kEsc + "Y0,000,000,000,000,"},
  };
  std::string out;
  for (const auto& [letter, bytes] : commands) {
    // A replacement takes the place of its letter in the fixed order. The entry for j is empty, so
    // that command appears only when a test replaces it.
    auto it = s.replace.find(letter);
    out += it != s.replace.end() ? it->second : bytes;
  }
  return out;
}

std::string ImageHeader(bool compressed, bool black, int firstLine, int rowBytes, int rows,
                        int length) {
  // The padded fields make a header of 28 bytes: plane flag at byte 4, first line at 6, row bytes
  // at 12, row count at 19, data length at 22.
  return kEsc + "P" + (compressed ? "0" : "1") + "," + (black ? "1" : "0") + "," +
         Digits(firstLine, 5) + "," + Digits(rowBytes, 6) + "," + Digits(rows, 2) + "," +
         Digits(length, 5) + ",";
}

std::string RawImage(bool black, int firstLine, int rowBytes, const std::string& data) {
  // Counts whole block rows, so rowBytes must not be 0.
  int rows = static_cast<int>(data.size()) / rowBytes;
  return ImageHeader(false, black, firstLine, rowBytes, rows, static_cast<int>(data.size())) + data;
}

std::string MhImage(bool black, int firstLine, int rowBytes, const std::string& data) {
  int rows = static_cast<int>(data.size()) / rowBytes;
  std::string coded = CodeMh(data);
  // The row count comes from the uncoded bytes, the length field from the coded ones.
  return ImageHeader(true, black, firstLine, rowBytes, rows, static_cast<int>(coded.size())) +
         coded;
}

std::string EndPage(const std::string& planes) { return kEsc + "U" + planes + "\f"; }

std::string PackBits(const std::string& bits) {
  std::string out((bits.size() + 7) / 8, '\0');
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') out[i / 8] = static_cast<char>(out[i / 8] | (0x80 >> (i % 8)));
  }
  return out;
}

std::string MhRunBits(bool black, int run) {
  std::string bits;
  while (run > 2560) {
    // The zero run of the other colour lets the same colour go on: 5120 becomes 2560 and 0, the
    // other colour's 0, then 2560 and 0.
    bits += LookExtended(2560) + Look(black, 0) + Look(!black, 0);
    run -= 2560;
  }
  if (run >= 1792) {
    bits += LookExtended(run / 64 * 64);
  } else if (run >= 64) {
    bits += Look(black, run / 64 * 64);
  }
  // The terminating code is needed even for 0: 200 becomes 192 and 8, 64 becomes 64 and 0.
  return bits + Look(black, run % 64);
}

std::string MhEndOfLine() { return "000000000001"; }

std::string CodeMh(const std::string& data) {
  std::string bits;
  bool black = false;
  int run = 0;
  for (size_t i = 0; i < data.size() * 8; ++i) {
    bool bit = (static_cast<uint8_t>(data[i / 8]) >> (7 - i % 8)) & 1;
    // Data that begin with a black bit close a white run of 0 here, which keeps the colours
    // alternating from white.
    if (bit != black) {
      bits += MhRunBits(black, run);
      black = bit;
      run = 0;
    }
    ++run;
  }
  bits += MhRunBits(black, run) + MhEndOfLine() + MhEndOfLine();
  return PackBits(bits);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

}  // namespace decodertest
