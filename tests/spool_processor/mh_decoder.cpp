/*
 * Decodes Modified Huffman data back into a bit string, strictly enough to serve as a check on a
 * coder. DecodeMh looks at the input through 13-bit windows, finds the code each window begins
 * with in the table of the current colour, adds up make-up and terminating lengths and appends the
 * finished run. Colours alternate from white, and two end-of-line codes must close the data. The
 * first departure from the format ends decoding with a message and its bit position. The lookup
 * tables and MhCodeText draw on the same code strings.
 */
#include "mh_decoder.h"

#include <array>
#include <string>

namespace qdtest {
namespace {

// T.4, table 1 (terminating codes) and table 2 (make-up codes), as printed.
const char* const kWhiteTerminating[64] = {
    "00110101", "000111", "0111", "1000", "1011", "1100", "1110", "1111",
    "10011", "10100", "00111", "01000", "001000", "000011", "110100", "110101",
    "101010", "101011", "0100111", "0001100", "0001000", "0010111", "0000011", "0000100",
    "0101000", "0101011", "0010011", "0100100", "0011000", "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};
// The index is the run length itself, so the order matters: entry 2, "11", is a run of two black
// pixels.
const char* const kBlackTerminating[64] = {
    "0000110111", "010", "11", "10", "011", "0011",
    "0010", "00011", "000101", "000100", "0000100", "0000101",
    "0000111", "00000100", "00000111", "000011000", "0000010111", "0000011000",
    "0000001000", "00001100111", "00001101000", "00001101100", "00000110111", "00000101000",
    "00000010111", "00000011000", "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111",
};
const char* const kWhiteMakeup[27] = {  // 64, 128, ..., 1728
    "11011", "10010", "010111", "0110111", "00110110", "00110111", "01100100",
    "01100101", "01101000", "01100111", "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000", "010011011",
};
const char* const kBlackMakeup[27] = {  // 64, 128, ..., 1728
    "0000001111", "000011001000", "000011001001", "000001011011", "000000110011",
    "000000110100", "000000110101", "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101",
};
const char* const kExtendedMakeup[13] = {  // 1792, 1856, ..., 2560; both colours
    "00000001000", "00000001100", "00000001101", "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};
// The length of the longest black make-up codes, such as "0000001101100". AddCode subtracts each
// code's length from it in unsigned arithmetic, so no code may be longer.
constexpr unsigned kLongestCode = 13;

enum class CodeKind : uint8_t { Invalid, Terminating, Makeup, EndOfLine };

// The defaults matter: a window that no code claims keeps them and is reported as Invalid.
struct CodeEntry {
  CodeKind kind = CodeKind::Invalid;
  uint8_t length = 0;
  uint16_t run = 0;
};

// Every 13-bit window of the input maps to the code it begins with.
using CodeTable = std::array<CodeEntry, 1u << kLongestCode>;

// Fills every window that starts with the code, whatever bits follow. Black "11" has length 2 and
// shift 11, so it takes the 2048 entries from 6144 to 8191. No code is the beginning of another in
// the same table, so the order of the calls does not matter.
void AddCode(CodeTable& table, const char* text, CodeKind kind, unsigned run) {
  unsigned code = 0;
  unsigned length = 0;
  for (; text[length] != '\0'; ++length) code = (code << 1) | unsigned(text[length] == '1');
  const unsigned shift = kLongestCode - length;
  for (unsigned tail = 0; tail < (1u << shift); ++tail) {
    table[(code << shift) | tail] = {kind, uint8_t(length), uint16_t(run)};
  }
}

// Each colour needs its own table because the same bits can mean different runs. The extended
// make-up codes and the end-of-line code go into both, as they can turn up whichever colour is
// due.
CodeTable BuildTable(bool black) {
  CodeTable table{};
  const char* const* terminating = black ? kBlackTerminating : kWhiteTerminating;
  const char* const* makeup = black ? kBlackMakeup : kWhiteMakeup;
  for (unsigned run = 0; run < 64; ++run) AddCode(table, terminating[run], CodeKind::Terminating, run);
  for (unsigned i = 0; i < 27; ++i) AddCode(table, makeup[i], CodeKind::Makeup, 64 * (i + 1));
  for (unsigned i = 0; i < 13; ++i) AddCode(table, kExtendedMakeup[i], CodeKind::Makeup, 1792 + 64 * i);
  AddCode(table, kMhEndOfLine, CodeKind::EndOfLine, 0);
  return table;
}

const CodeTable& TableFor(bool black) {
  // Both tables are built on the first call and then shared by all later ones.
  static const CodeTable white = BuildTable(false);
  static const CodeTable blackTable = BuildTable(true);
  return black ? blackTable : white;
}

// Reads bits from the most significant end of each byte. It keeps only a pointer, so the data must
// outlive the reader.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), bits_(size * 8) {}

  size_t position() const { return position_; }
  // Holds only while the position is within the data, otherwise the subtraction wraps. DecodeMh
  // therefore compares a code's length with this before it calls Skip.
  size_t left() const { return bits_ - position_; }
  void Skip(size_t count) { position_ += count; }

  // The next 13 bits, 0 past the end.
  unsigned Peek() const {
    unsigned window = 0;
    for (unsigned i = 0; i < kLongestCode; ++i) window = (window << 1) | Bit(position_ + i);
    return window;
  }

  unsigned Bit(size_t at) const { return at < bits_ ? (data_[at / 8] >> (7 - at % 8)) & 1 : 0; }

 private:
  const uint8_t* data_;
  size_t bits_;
  size_t position_ = 0;
};

// Starts a zero byte at every eighth bit, so only black pixels need setting. A run of length 0
// adds nothing.
void AppendRun(MhDecoded& out, size_t run, bool black) {
  for (size_t i = 0; i < run; ++i, ++out.bitCount) {
    if (out.bitCount % 8 == 0) out.bits.push_back(0);
    if (black) out.bits.back() |= uint8_t(0x80 >> (out.bitCount % 8));
  }
}

// Takes the result by value and returns it with the runs decoded so far.
MhDecoded Fail(MhDecoded out, size_t at, const std::string& what) {
  out.ok = false;
  out.error = what + " at bit " + std::to_string(at);
  return out;
}

}  // namespace

MhDecoded DecodeMh(const uint8_t* data, size_t size) {
  MhDecoded out;
  BitReader reader(data, size);
  bool black = false;
  size_t run = 0;
  bool inRun = false;  // a make-up code awaits its terminating code
  int endOfLines = 0;
  while (endOfLines < 2) {
    const size_t at = reader.position();
    // Tested before the lookup, since a window of nothing but zeros past the end would be reported
    // as "no code".
    if (reader.left() == 0) return Fail(out, at, "data ends before two end-of-line codes");
    const CodeEntry entry = TableFor(black)[reader.Peek()];
    if (entry.kind == CodeKind::Invalid) return Fail(out, at, "no code");
    // Peek pads with zeros, so a truncated code can still match. Its length gives it away.
    if (entry.length > reader.left()) return Fail(out, at, "code cut off by the end of the data");
    reader.Skip(entry.length);
    if (entry.kind == CodeKind::EndOfLine) {
      if (inRun) return Fail(out, at, "end of line after a make-up code");
      ++endOfLines;
      continue;
    }
    if (endOfLines > 0) return Fail(out, at, "run after the first end-of-line code");
    // Make-up codes add up until a terminating code arrives: white 2561 comes as 2560 + 0, a black
    // run of 0, then white 1, and the two white parts join in the output.
    run += entry.run;
    inRun = entry.kind == CodeKind::Makeup;
    if (!inRun) {
      AppendRun(out, run, black);
      run = 0;
      black = !black;
    }
  }
  const size_t end = reader.position();
  // The last code must end in the last byte: after 41 bits the size has to be 6. The bits left
  // over, at most 7, must be zero.
  if ((end + 7) / 8 != size) return Fail(out, end, "bytes after the end-of-line codes");
  for (size_t at = end; at < size * 8; ++at) {
    if (reader.Bit(at) != 0) return Fail(out, at, "fill bit set");
  }
  out.ok = true;
  return out;
}

std::string MhCodeText(bool black, unsigned run) {
  if (run < 64) return (black ? kBlackTerminating : kWhiteTerminating)[run];
  // Longer runs have a single code only at multiples of 64 up to 2560. Other lengths give an empty
  // string.
  if (run % 64 != 0 || run > 2560) return "";
  const unsigned step = run / 64;  // 1 = 64, ..., 27 = 1728, 28 = 1792, ..., 40 = 2560
  const char* const* makeup = black ? kBlackMakeup : kWhiteMakeup;
  // For 1856 the step is 29, which picks the second extended code, "00000001100".
  return step <= 27 ? makeup[step - 1] : kExtendedMakeup[step - 28];
}

}  // namespace qdtest
