// Decoding of the Modified Huffman data of one compressed image command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace printer_stream {

struct MhDecodeResult {
  bool ok = false;
  size_t bitsDecoded = 0;  // output bits filled before the end or the failure
  size_t errorBit = 0;     // bit of the data at which decoding failed (from the data's start)
  std::string error;
};

// The data are one bit string of alternating white and black runs, starting with white (a
// string that begins black starts with a white run of 0), each a chain of make-up codes ended
// by a terminating code. The runs must fill `out` exactly (white = 0, most significant bit
// first); two end-of-line codes follow, then 0 bits up to the end of the last byte, which is
// the last byte of the data. `out` is overwritten; on failure it holds the runs decoded so far.
MhDecodeResult DecodeMh(std::span<const uint8_t> data, std::span<uint8_t> out);
// The same for runs that fill exactly the first bitCount bits of `out` (at most all of them).
MhDecodeResult DecodeMh(std::span<const uint8_t> data, std::span<uint8_t> out, size_t bitCount);

}  // namespace printer_stream
