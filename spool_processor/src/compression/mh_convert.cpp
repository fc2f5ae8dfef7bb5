#include "compression/mh_convert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "coders/coder_paths.h"
#include "compression/mh_byte_runs.h"
#include "compression/mh_code_tables.h"
#include "compression/mh_runs.h"

namespace {

// Packs codes most significant bit first and refuses any code that would take the output
// beyond its limit. A code may be up to 32 bits long: fewer than 32 bits stay pending between
// calls, so the 64-bit accumulator never overflows.
class MhBitWriter {
 public:
  MhBitWriter(BYTE* out, size_t limitBytes) : out_(out), limitBits_(limitBytes * 8) {}

  bool Put(const MhCode& code) {
    written_ += code.length;
    if (written_ > limitBits_) return false;
    bits_ = (bits_ << code.length) | code.code;
    pending_ += code.length;
    if (pending_ >= 32) {
      pending_ -= 32;
      const uint32_t word = __builtin_bswap32(static_cast<uint32_t>(bits_ >> pending_));
      std::memcpy(out_, &word, sizeof word);
      out_ += 4;
    }
    return true;
  }

  // Writes the bits still pending, the last byte filled with 0 bits; returns the total bytes.
  size_t Finish() {
    while (pending_ >= 8) {
      pending_ -= 8;
      *out_++ = static_cast<BYTE>(bits_ >> pending_);
    }
    if (pending_ > 0) *out_++ = static_cast<BYTE>(bits_ << (8 - pending_));
    pending_ = 0;
    return (written_ + 7) / 8;
  }

 private:
  BYTE* out_;
  size_t limitBits_;
  size_t written_ = 0;
  uint64_t bits_ = 0;
  unsigned pending_ = 0;
};

const MhCode* const kTerminating[2] = {theWhiteTerminatingCode, theBlackTerminatingCode};
const MhCode* const kMakeup[2] = {theWhiteMakeupCode, theBlackMakeupCode};

// One run of `length` bits of one colour: extended make-up codes of 2560 (each followed by
// zero-length runs of both colours, so the colour goes on), at most one make-up code, then
// the terminating code.
bool PutRun(MhBitWriter& writer, size_t length, bool black) {
  const MhCode* terminating = kTerminating[black];
  if (length < theMakeupCompairLength[0]) return writer.Put(terminating[length]);
  while (length > kMhLongestRun) {
    if (!writer.Put(theOverMakeupCode[12]) || !writer.Put(terminating[0]) ||
        !writer.Put(kTerminating[!black][0])) {
      return false;
    }
    length -= kMhLongestRun;
  }
  if (length >= theOverMakeupCompairLength[0]) {
    const size_t index = (length - theOverMakeupCompairLength[0]) / 64;
    if (!writer.Put(theOverMakeupCode[index])) return false;
    length -= theOverMakeupCompairLength[index];
  } else if (length >= theMakeupCompairLength[0]) {
    const size_t index = length / 64 - 1;
    if (!writer.Put(kMakeup[black][index])) return false;
    length -= theMakeupCompairLength[index];
  }
  return writer.Put(terminating[length]);
}

// The plain form: run after run, each found bit by bit.
bool CodeRunByRun(MhBitWriter& writer, const BYTE* source, size_t end) {
  size_t position = 0;
  bool black = false;
  while (position < end) {
    const size_t runEnd = FindRunEndBitwise(source, position, end, black);
    if (!PutRun(writer, runEnd - position, black)) return false;
    position = runEnd;
    black = !black;
  }
  return true;
}

// A byte at a time through the table of runs inside a byte; stretches of whole bytes of the
// run's colour are stepped over 64 bits at once. The bits of a last partial byte are found
// one run at a time.
bool CodeByteByByte(MhBitWriter& writer, const BYTE* source, size_t end) {
  const MhByteRunTable& table = MhByteRunsTable();
  const size_t wholeBytes = end / 8;
  size_t run = 0;  // bits of the run in progress
  bool black = false;
  size_t byte = 0;
  while (byte < wholeBytes) {
    const BYTE same = black ? 0xFF : 0x00;
    if (source[byte] == same) {
      const uint64_t sameWord = black ? ~uint64_t{0} : 0;
      while (byte + 8 <= wholeBytes) {
        uint64_t word;
        std::memcpy(&word, source + byte, sizeof word);
        if (word != sameWord) break;
        run += 64;
        byte += 8;
      }
      while (byte < wholeBytes && source[byte] == same) {
        run += 8;
        ++byte;
      }
      continue;
    }
    const MhByteRuns& runs = table[black][source[byte]];
    const size_t ended = run + runs.leading;
    if (ended < 64 && kTerminating[black][ended].length + runs.codeLength <= 32) {
      // The run that ends here and the runs inside the byte as one code.
      const MhCode& last = kTerminating[black][ended];
      const MhCode both{(last.code << runs.codeLength) | static_cast<DWORD>(runs.codes),
                        last.length + runs.codeLength};
      if (!writer.Put(both)) return false;
    } else {
      if (!(ended < 64 ? writer.Put(kTerminating[black][ended]) : PutRun(writer, ended, black))) {
        return false;
      }
      if (runs.codeLength != 0 && !writer.Put({static_cast<DWORD>(runs.codes), runs.codeLength})) {
        return false;
      }
    }
    run = runs.trailing;
    black = runs.endsBlack;
    ++byte;
  }
  size_t position = wholeBytes * 8;
  while (position < end) {
    const size_t runEnd = FindRunEnd(source, position, end, black);
    run += runEnd - position;
    position = runEnd;
    if (position == end) break;
    if (!PutRun(writer, run, black)) return false;
    run = 0;
    black = !black;
  }
  return PutRun(writer, run, black);
}

// The shortest terminating code of each colour: every run costs at least that much.
size_t ShortestCode(const MhCode* codes) {
  size_t shortest = codes[0].length;
  for (size_t n = 1; n < 64; ++n) shortest = std::min<size_t>(shortest, codes[n].length);
  return shortest;
}

// The number of runs the coder writes for the first `end` bits: one more than the places
// where a bit differs from the one before it, the bit before the first counting as white.
// Built twice, with the population-count instruction and without; the loader picks the one
// the processor runs.
#if defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("popcnt", "default")))
#endif
size_t
RunCount(const BYTE* source, size_t end) {
  size_t changes = 0;
  uint64_t previous = 0;  // the last bit seen, in bit 63
  size_t byte = 0;
  const size_t wholeWords = end / 64;
  for (size_t w = 0; w < wholeWords; ++w, byte += 8) {
    uint64_t word;
    std::memcpy(&word, source + byte, sizeof word);
    word = __builtin_bswap64(word);
    changes += static_cast<size_t>(__builtin_popcountll(word ^ ((word >> 1) | previous)));
    previous = word << 63;
  }
  for (size_t position = wholeWords * 64; position < end; ++position) {
    const uint64_t bit = uint64_t{(source[position / 8] >> (7 - position % 8)) & 1u} << 63;
    changes += (bit ^ previous) != 0;
    previous = bit;
  }
  return changes + 1;
}

// True when the coded form of `end` bits cannot fit `limitBytes`: its runs alternate from
// white, each at least its colour's shortest code, and two end-of-line codes close it. Dense
// data (coded photographs) is refused without coding it.
bool CannotFit(const BYTE* source, size_t end, size_t limitBytes) {
  static const size_t kShortestWhite = ShortestCode(theWhiteTerminatingCode);
  static const size_t kShortestBlack = ShortestCode(theBlackTerminatingCode);
  const size_t runs = RunCount(source, end);
  const size_t least = (runs + 1) / 2 * kShortestWhite + runs / 2 * kShortestBlack +
                       2 * size_t{theEndOfLineCode.length};
  return least > limitBytes * 8;
}

}  // namespace

LONG xMHConvert(const BYTE* source, BYTE* destination, LONG bitCount) {
  if (bitCount <= 0 || source == nullptr || destination == nullptr) return 0;
  const auto end = static_cast<size_t>(bitCount);
  MhBitWriter writer(destination, end / 8);
  const bool fast = CoderFastPaths();
  if (fast && CannotFit(source, end, end / 8)) return 0;
  const bool coded = fast ? CodeByteByByte(writer, source, end) : CodeRunByRun(writer, source, end);
  if (!coded || !writer.Put(theEndOfLineCode) || !writer.Put(theEndOfLineCode)) return 0;
  return static_cast<LONG>(writer.Finish());
}
