/*
 * Decodes one run-length coded bit string: alternating white and black runs, white first, closed
 * by two end-of-line codes and zero bits up to the next byte boundary. Each step peeks a fixed
 * number of bits, looks them up in the table of the current colour and advances by the length of
 * the code found. The runs must fill the announced bit count exactly and nothing may follow the
 * fill; otherwise the result carries the bit position of the fault and the number of bits filled
 * by finished runs.
 */
#include "printer_stream/mh_decoder.h"

#include <algorithm>
#include <cstring>

#include "printer_stream/mh_codes.h"

namespace printer_stream {
namespace {

constexpr uint32_t kEndOfLineCode = 0x001;
constexpr uint32_t kEndOfLineLength = 12;

constexpr uint32_t kCodeMask = (1u << kMhLongestCode) - 1;

// PeekBits within the last three bytes of the data.
[[gnu::noinline]] uint32_t PeekBitsNearEnd(const uint8_t* data, size_t size, size_t pos) {
  const size_t byte = pos >> 3;
  uint32_t word = 0;
  // Three bytes are enough, as 7 skipped bits and 13 wanted ones make 20.
  for (size_t k = 0; k < 3; ++k) word = (word << 8) | (byte + k < size ? data[byte + k] : 0u);
  return (word >> (24 - kMhLongestCode - (pos & 7))) & kCodeMask;
}

// The kMhLongestCode bits from bit `pos` on; bits past the end of the data read as 0.
inline uint32_t PeekBits(const uint8_t* data, size_t size, size_t pos) {
  const size_t byte = pos >> 3;
  // The fast path loads four bytes at once, so it needs that many left in the data.
  if (byte + 4 > size) return PeekBitsNearEnd(data, size, pos);
  const uint8_t* at = data + byte;
  const uint32_t word =
      uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
  return (word >> (32 - kMhLongestCode - (pos & 7))) & kCodeMask;
}

// Sets bits [start, start + count) of a most-significant-bit-first bit string.
void SetBits(uint8_t* out, size_t start, size_t count) {
  size_t end = start + count;
  while (start < end && (start & 7) != 0) {
    out[start >> 3] |= static_cast<uint8_t>(0x80u >> (start & 7));
    ++start;
  }
  size_t wholeEnd = end & ~size_t{7};
  // The test matters for short ranges: bits 1 to 3 give a wholeEnd of 0, behind start. With start
  // 5 and count 14, bits 5 to 7 are set singly, byte 1 as a whole and bits 16 to 18 singly.
  if (start < wholeEnd) {
    std::memset(out + (start >> 3), 0xFF, (wholeEnd - start) >> 3);
    start = wholeEnd;
  }
  while (start < end) {
    out[start >> 3] |= static_cast<uint8_t>(0x80u >> (start & 7));
    ++start;
  }
}

MhDecodeResult Fail(size_t bit, size_t decoded, std::string message) {
  MhDecodeResult r;
  r.bitsDecoded = decoded;
  r.errorBit = bit;
  r.error = std::move(message);
  return r;
}

}  // namespace

MhDecodeResult DecodeMh(std::span<const uint8_t> data, std::span<uint8_t> out) {
  return DecodeMh(data, out, out.size() * 8);
}

MhDecodeResult DecodeMh(std::span<const uint8_t> data, std::span<uint8_t> out, size_t bitCount) {
  // Clearing first means that white runs need no writing; only black ones set bits.
  std::fill(out.begin(), out.end(), uint8_t{0});
  const uint8_t* d = data.data();
  const size_t size = data.size();
  const size_t total = size * 8;
  const size_t capacity = std::min(bitCount, out.size() * 8);
  // What the runs must fill, as the caller announced it (for the messages only).
  auto announced = [&] {
    return capacity == out.size() * 8 ? std::to_string(out.size()) + " bytes"
                                      : std::to_string(capacity) + " bits";
  };
  const MhSymbol* whiteCodes = MhSymbolTable(false);
  const MhSymbol* blackCodes = MhSymbolTable(true);
  size_t pos = 0;
  size_t filled = 0;
  size_t run = 0;
  size_t runStart = 0;
  bool black = false;
  bool madeUp = false;
  for (;;) {
    if (pos >= total) {
      return Fail(pos, filled, "the data end before the end-of-line codes");
    }
    const MhSymbol& s = (black ? blackCodes : whiteCodes)[PeekBits(d, size, pos)];
    if (s.kind == MhSymbolKind::Invalid) {
      // The zeros read past the end can spoil a code that was merely cut off, so with fewer than
      // 13 bits left the fault is reported as truncation.
      if (pos + kMhLongestCode > total) {
        return Fail(pos, filled, "the data end inside a code, before the end-of-line codes");
      }
      return Fail(pos, filled,
                  std::string("no code of a ") + (black ? "black" : "white") + " run begins here");
    }
    // Those zeros can also complete a code that the data do not hold in full.
    if (pos + s.length > total) {
      return Fail(pos, filled, "the data end inside a code");
    }
    if (s.kind == MhSymbolKind::EndOfLine) {
      if (madeUp)
        return Fail(runStart, filled, "a make-up code is not followed by a terminating code");
      pos += s.length;
      break;
    }
    // For a run made of several codes, errors point at the first of them: white 100 is make-up 64,
    // then terminating 36.
    if (!madeUp) runStart = pos;
    pos += s.length;
    // This test keeps filled + run at or below capacity, so the subtraction cannot wrap below
    // zero.
    if (s.run > capacity - filled - run) {
      return Fail(
          runStart, filled,
          "the runs fill more than the " + announced() + " that the image command announces");
    }
    run += s.run;
    if (s.kind == MhSymbolKind::MakeUp) {
      madeUp = true;
      continue;
    }
    if (black) SetBits(out.data(), filled, run);
    filled += run;
    run = 0;
    madeUp = false;
    // A terminating code of 0 changes the colour too; data that begin with black need one, and so
    // does a run of exactly 64 after its make-up code.
    black = !black;
  }
  if (filled != capacity) {
    return Fail(pos - kEndOfLineLength, filled,
                "the runs fill " + std::to_string(filled) +
                    " bits, but the image command announces " + announced() + " (" +
                    std::to_string(capacity) + " bits)");
  }
  if (pos + kEndOfLineLength > total ||
      (PeekBits(d, size, pos) >> (kMhLongestCode - kEndOfLineLength)) != kEndOfLineCode) {
    return Fail(pos, filled, "expected the second end-of-line code");
  }
  pos += kEndOfLineLength;
  size_t fillEnd = (pos + 7) & ~size_t{7};
  // The fill, at most 7 bits, sits at the top of the peeked bits: pos 21 gives fillEnd 24 and a
  // shift of 10, which leaves 3 bits to test.
  if (fillEnd - pos > 0 && (PeekBits(d, size, pos) >> (kMhLongestCode - (fillEnd - pos))) != 0) {
    return Fail(pos, filled, "the fill bits after the end-of-line codes are not 0");
  }
  if (fillEnd != total) {
    return Fail(fillEnd, filled,
                std::to_string((total - fillEnd) / 8) + " bytes follow the end-of-line codes");
  }
  MhDecodeResult r;
  r.ok = true;
  r.bitsDecoded = filled;
  return r;
}

}  // namespace printer_stream
