// A decoder of one-dimensional Modified Huffman data (ITU-T T.4) as the printer takes it,
// written from the recommendation's code tables independently of the driver's coder. Runs
// alternate from white; each run is any number of make-up codes and one terminating code; the
// data ends with two end-of-line codes and 0 fill bits up to the next byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qdtest {

struct MhDecoded {
  bool ok = false;
  std::string error;          // what was wrong and at which bit, when not ok
  std::vector<uint8_t> bits;  // the decoded bits, most significant bit first; 1 = black
  size_t bitCount = 0;
};

MhDecoded DecodeMh(const uint8_t* data, size_t size);

// The code of a run as T.4 prints it, '0' and '1' characters: terminating codes for 0-63,
// make-up codes for multiples of 64 up to 2560. Empty for any other length.
std::string MhCodeText(bool black, unsigned run);
inline constexpr const char* kMhEndOfLine = "000000000001";

}  // namespace qdtest
