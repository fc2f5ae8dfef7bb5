// The runs inside one input byte, precomputed for each byte value and each colour the byte
// can start in, so that densely changing data is coded a byte at a time: the bits that
// continue the run in progress, the codes of the runs that begin and end inside the byte
// (all shorter than 8, so terminating codes), and the run left open at its end.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

struct MhByteRuns {
  uint64_t codes;   // codes of the complete runs inside the byte, right-aligned
  BYTE codeLength;  // bits of `codes`
  BYTE leading;     // bits that continue the run in progress; 8: the whole byte does
  BYTE trailing;    // bits of the run left open at the end of the byte
  bool endsBlack;   // colour of that run
};

// [colour the byte starts in: 0 white, 1 black][byte value]
using MhByteRunTable = std::array<std::array<MhByteRuns, 256>, 2>;

const MhByteRunTable& MhByteRunsTable();
