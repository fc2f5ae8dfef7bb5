// Hand-built printer streams for the decoder tests: start commands with chosen fields,
// image commands with raw or Modified Huffman data, page and job ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace decodertest {

inline const std::string kEsc = "\x1b";

// The start commands in their order; each may be replaced (keyed by its command letter,
// 'H' for all four colour-balance commands) or dropped (replaced by "").
struct Start {
  std::string mode = "110";
  int width = 32;
  int length = 16;
  char paper = '5';
  bool landscape = false;
  char layout = '0';
  std::map<char, std::string> replace;
};
std::string StartCommands(const Start& start);

// "\eP" with its fields as numbers.
std::string ImageHeader(bool compressed, bool black, int firstLine, int rowBytes, int rows,
                        int length);
// An image command with raw data.
std::string RawImage(bool black, int firstLine, int rowBytes, const std::string& data);
// An image command with the data Modified Huffman coded by CodeMh.
std::string MhImage(bool black, int firstLine, int rowBytes, const std::string& data);

// "\eU" with the four plane characters, then the form feed.
std::string EndPage(const std::string& planes = "1111");
inline std::string EndJob() { return kEsc + "G"; }

// A bit string written as '0'/'1' characters, packed most significant bit first, the last
// byte filled with 0 bits.
std::string PackBits(const std::string& bits);

// Modified Huffman codes, typed here from the code tables so that the decoder's own
// tables are checked against an independent copy. Runs are split as the printer's encoder
// splits them; only the codes a test needs are listed, and a missing one fails the test.
std::string MhRunBits(bool black, int run);
std::string MhEndOfLine();
// The whole coded form of a bit string of bytes: runs from white, two end-of-line codes.
std::string CodeMh(const std::string& data);

std::string Bytes(std::initializer_list<int> values);

}  // namespace decodertest
