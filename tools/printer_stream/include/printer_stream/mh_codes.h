// The one-dimensional Modified Huffman code set (ITU-T T.4): terminating codes for runs of
// 0 to 63, make-up codes for 64 to 1728 per colour, the extended make-up codes for 1792 to
// 2560 shared by both colours, and the end-of-line code 000000000001.
#pragma once

#include <cstdint>

namespace printer_stream {

// No code of the set is longer than this; the look-up takes this many bits.
inline constexpr int kMhLongestCode = 13;

enum class MhSymbolKind : uint8_t { Invalid, Terminating, MakeUp, EndOfLine };

struct MhSymbol {
  MhSymbolKind kind;
  uint8_t length;  // bits of the code
  uint16_t run;    // pixels of the run (terminating and make-up codes)
};

// The symbol that the next kMhLongestCode bits of the data (most significant bit first,
// right-aligned in `bits`) begin with, in a run of the given colour.
const MhSymbol& LookUpMhSymbol(bool black, uint32_t bits);
// The look-up of one colour as a table of 2^kMhLongestCode symbols, indexed by those bits.
const MhSymbol* MhSymbolTable(bool black);

}  // namespace printer_stream
