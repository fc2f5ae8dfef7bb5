/*
 * Splits every byte value into its runs, once for each starting colour, and keeps the results in a
 * table built on the first call.
 */
#include "compression/mh_byte_runs.h"

#include "compression/mh_code_tables.h"

namespace {

MhByteRuns RunsOf(unsigned byte, bool black) {
  MhByteRuns runs{0, 0, 0, 0, black};
  auto bit = [&](unsigned i) { return ((byte >> (7 - i)) & 1) != 0; };
  unsigned i = 0;
  while (i < 8 && bit(i) == black) ++i;
  runs.leading = static_cast<BYTE>(i);
  // The whole byte continues the run: no codes, trailing 0.
  if (i == 8) return runs;
  bool colour = !black;
  while (true) {
    const unsigned start = i;
    while (i < 8 && bit(i) == colour) ++i;
    if (i == 8) {
      runs.trailing = static_cast<BYTE>(i - start);
      runs.endsBlack = colour;
      return runs;
    }
    // For 0x3C starting white, leading is 2, the black run of 4 is coded here and the last 2 white
    // bits become trailing.
    const MhCode& code = (colour ? theBlackTerminatingCode : theWhiteTerminatingCode)[i - start];
    runs.codes = (runs.codes << code.length) | code.code;
    runs.codeLength = static_cast<BYTE>(runs.codeLength + code.length);
    colour = !colour;
  }
}

}  // namespace

const MhByteRunTable& MhByteRunsTable() {
  static const MhByteRunTable table = [] {
    MhByteRunTable built{};
    for (unsigned colour = 0; colour < 2; ++colour) {
      for (unsigned byte = 0; byte < 256; ++byte) built[colour][byte] = RunsOf(byte, colour != 0);
    }
    return built;
  }();
  return table;
}
