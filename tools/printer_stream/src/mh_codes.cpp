/*
 * Builds the lookup tables that let a decoder find a Modified Huffman run code in one step instead
 * of bit by bit. The lists give each code as value and length, and the index in the list gives the
 * run. SymbolTable spreads them over the patterns of kMhLongestCode bits, once for white and once
 * for black, with the extended make-up codes and the end-of-line code in both. A caller peeks that
 * many bits, indexes the table and advances by the length in the symbol.
 */
#include "printer_stream/mh_codes.h"

#include <array>
#include <cstddef>

namespace printer_stream {
namespace {

// The length is part of the code, since leading zeros count: in the white table 0x007 means a run
// of 1 with six bits, 2 with four bits and 10 with five.
struct Code {
  uint32_t value;  // right-aligned
  uint32_t length;
};

// White runs of 0 to 63 pixels.
constexpr Code kWhiteTerminating[64] = {
    {0x035, 8}, {0x007, 6}, {0x007, 4}, {0x008, 4}, {0x00B, 4}, {0x00C, 4}, {0x00E, 4}, {0x00F, 4},
    {0x013, 5}, {0x014, 5}, {0x007, 5}, {0x008, 5}, {0x008, 6}, {0x003, 6}, {0x034, 6}, {0x035, 6},
    {0x02A, 6}, {0x02B, 6}, {0x027, 7}, {0x00C, 7}, {0x008, 7}, {0x017, 7}, {0x003, 7}, {0x004, 7},
    {0x028, 7}, {0x02B, 7}, {0x013, 7}, {0x024, 7}, {0x018, 7}, {0x002, 8}, {0x003, 8}, {0x01A, 8},
    {0x01B, 8}, {0x012, 8}, {0x013, 8}, {0x014, 8}, {0x015, 8}, {0x016, 8}, {0x017, 8}, {0x028, 8},
    {0x029, 8}, {0x02A, 8}, {0x02B, 8}, {0x02C, 8}, {0x02D, 8}, {0x004, 8}, {0x005, 8}, {0x00A, 8},
    {0x00B, 8}, {0x052, 8}, {0x053, 8}, {0x054, 8}, {0x055, 8}, {0x024, 8}, {0x025, 8}, {0x058, 8},
    {0x059, 8}, {0x05A, 8}, {0x05B, 8}, {0x04A, 8}, {0x04B, 8}, {0x032, 8}, {0x033, 8}, {0x034, 8},
};

// Black runs of 0 to 63 pixels.
constexpr Code kBlackTerminating[64] = {
    {0x037, 10}, {0x002, 3},  {0x003, 2},  {0x002, 2},  {0x003, 3},  {0x003, 4},  {0x002, 4},
    {0x003, 5},  {0x005, 6},  {0x004, 6},  {0x004, 7},  {0x005, 7},  {0x007, 7},  {0x004, 8},
    {0x007, 8},  {0x018, 9},  {0x017, 10}, {0x018, 10}, {0x008, 10}, {0x067, 11}, {0x068, 11},
    {0x06C, 11}, {0x037, 11}, {0x028, 11}, {0x017, 11}, {0x018, 11}, {0x0CA, 12}, {0x0CB, 12},
    {0x0CC, 12}, {0x0CD, 12}, {0x068, 12}, {0x069, 12}, {0x06A, 12}, {0x06B, 12}, {0x0D2, 12},
    {0x0D3, 12}, {0x0D4, 12}, {0x0D5, 12}, {0x0D6, 12}, {0x0D7, 12}, {0x06C, 12}, {0x06D, 12},
    {0x0DA, 12}, {0x0DB, 12}, {0x054, 12}, {0x055, 12}, {0x056, 12}, {0x057, 12}, {0x064, 12},
    {0x065, 12}, {0x052, 12}, {0x053, 12}, {0x024, 12}, {0x037, 12}, {0x038, 12}, {0x027, 12},
    {0x028, 12}, {0x058, 12}, {0x059, 12}, {0x02B, 12}, {0x02C, 12}, {0x05A, 12}, {0x066, 12},
    {0x067, 12},
};

// White make-up runs of 64 to 1728 in steps of 64.
constexpr Code kWhiteMakeUp[27] = {
    {0x01B, 5}, {0x012, 5}, {0x017, 6}, {0x037, 7}, {0x036, 8}, {0x037, 8}, {0x064, 8},
    {0x065, 8}, {0x068, 8}, {0x067, 8}, {0x0CC, 9}, {0x0CD, 9}, {0x0D2, 9}, {0x0D3, 9},
    {0x0D4, 9}, {0x0D5, 9}, {0x0D6, 9}, {0x0D7, 9}, {0x0D8, 9}, {0x0D9, 9}, {0x0DA, 9},
    {0x0DB, 9}, {0x098, 9}, {0x099, 9}, {0x09A, 9}, {0x018, 6}, {0x09B, 9},
};

// Black make-up runs of 64 to 1728 in steps of 64.
constexpr Code kBlackMakeUp[27] = {
    {0x00F, 10}, {0x0C8, 12}, {0x0C9, 12}, {0x05B, 12}, {0x033, 12}, {0x034, 12}, {0x035, 12},
    {0x06C, 13}, {0x06D, 13}, {0x04A, 13}, {0x04B, 13}, {0x04C, 13}, {0x04D, 13}, {0x072, 13},
    {0x073, 13}, {0x074, 13}, {0x075, 13}, {0x076, 13}, {0x077, 13}, {0x052, 13}, {0x053, 13},
    {0x054, 13}, {0x055, 13}, {0x05A, 13}, {0x05B, 13}, {0x064, 13}, {0x065, 13},
};

// Make-up runs of 1792 to 2560 in steps of 64, common to both colours.
constexpr Code kExtendedMakeUp[13] = {
    {0x008, 11}, {0x00C, 11}, {0x00D, 11}, {0x012, 12}, {0x013, 12}, {0x014, 12}, {0x015, 12},
    {0x016, 12}, {0x017, 12}, {0x01C, 12}, {0x01D, 12}, {0x01E, 12}, {0x01F, 12},
};

constexpr Code kEndOfLine = {0x001, 12};

constexpr size_t kSlots = size_t{1} << kMhLongestCode;

// Every kMhLongestCode-bit pattern maps to the code it begins with: a code of length n fills
// the 2^(13 - n) slots that share its prefix. The code set is prefix-free, so no slot is
// claimed twice.
class SymbolTable {
 public:
  explicit SymbolTable(bool black) {
    const Code* terminating = black ? kBlackTerminating : kWhiteTerminating;
    const Code* makeUp = black ? kBlackMakeUp : kWhiteMakeUp;
    for (uint16_t run = 0; run < 64; ++run) Add(terminating[run], MhSymbolKind::Terminating, run);
    // Index i stands for 64 * (i + 1) pixels: 64 at 0 and 1728 at 26. The extended list goes on at
    // 1792, so no multiple of 64 up to 2560 is left out.
    for (uint16_t i = 0; i < 27; ++i) Add(makeUp[i], MhSymbolKind::MakeUp, 64 * (i + 1));
    for (uint16_t i = 0; i < 13; ++i) Add(kExtendedMakeUp[i], MhSymbolKind::MakeUp, 1792 + 64 * i);
    Add(kEndOfLine, MhSymbolKind::EndOfLine, 0);
  }
  const MhSymbol* slots() const { return slots_.data(); }

 private:
  void Add(Code code, MhSymbolKind kind, uint16_t run) {
    uint32_t shift = kMhLongestCode - code.length;
    // Shifting puts the code at the top of the pattern, and the low bits then run through every
    // continuation. Black run 2 is binary 11 with length 2: the shift is 11 and the first slot
    // 6144, so it fills 6144 to 8191.
    uint32_t first = code.value << shift;
    for (uint32_t s = first; s < first + (1u << shift); ++s) {
      slots_[s] = {kind, static_cast<uint8_t>(code.length), run};
    }
  }
  // Value-initialised, so slots that no code claims hold a defined symbol; slot 0, the pattern of
  // all zeros, is one of them.
  std::array<MhSymbol, kSlots> slots_{};
};

}  // namespace

// Both tables are built on the first call, whichever colour is asked for, and live until the
// program ends, so callers may keep the pointer. C++ makes the initialisation of local statics
// thread-safe.
const MhSymbol* MhSymbolTable(bool black) {
  static const SymbolTable white(false);
  static const SymbolTable blackTable(true);
  return black ? blackTable.slots() : white.slots();
}

// The next bits of the data must be right-aligned in `bits`; anything above the lowest
// kMhLongestCode is masked off, which keeps the index within the table.
const MhSymbol& LookUpMhSymbol(bool black, uint32_t bits) {
  return MhSymbolTable(black)[bits & (kSlots - 1)];
}

}  // namespace printer_stream
