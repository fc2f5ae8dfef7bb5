#include "mh_convert.h"

#include <cstddef>
#include <cstdint>

#include "coder_paths.h"
#include "mh_code_tables.h"
#include "mh_runs.h"

namespace {

// Packs codes most significant bit first and refuses any code that would take the output
// beyond its limit.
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
      const auto word = static_cast<uint32_t>(bits_ >> pending_);
      out_[0] = static_cast<BYTE>(word >> 24);
      out_[1] = static_cast<BYTE>(word >> 16);
      out_[2] = static_cast<BYTE>(word >> 8);
      out_[3] = static_cast<BYTE>(word);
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

}  // namespace

LONG xMHConvert(const BYTE* source, BYTE* destination, LONG bitCount) {
  if (bitCount <= 0 || source == nullptr || destination == nullptr) return 0;
  const auto end = static_cast<size_t>(bitCount);
  MhBitWriter writer(destination, end / 8);
  const bool fast = CoderFastPaths();
  size_t position = 0;
  bool black = false;
  while (position < end) {
    const size_t runEnd = fast ? FindRunEnd(source, position, end, black)
                               : FindRunEndBitwise(source, position, end, black);
    if (!PutRun(writer, runEnd - position, black)) return 0;
    position = runEnd;
    black = !black;
  }
  if (!writer.Put(theEndOfLineCode) || !writer.Put(theEndOfLineCode)) return 0;
  return static_cast<LONG>(writer.Finish());
}
