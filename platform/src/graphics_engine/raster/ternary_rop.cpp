// Ternary raster operations, eight bytes at a time: a handful of common codes have their own
// loops, every other code is the sum of its minterms.
#include "ternary_rop.h"

#include <cstring>

namespace {

// Copying through memcpy allows any alignment. Byte order does not matter, since the operations
// work bit by bit and Store puts the bytes back in the same order.
uint64_t Load(const BYTE* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(BYTE* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

// A null s or p reads as zeros. A tail shorter than a word goes through 8-byte buffers so that
// nothing past n is read or written: n = 11 takes one word, then rest = 3.
template <typename Op>
void ForEachWord(BYTE* d, const BYTE* s, const BYTE* p, size_t n, Op op) {
  static const BYTE kZeros[8] = {};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Store(d + i, op(Load(d + i), s != nullptr ? Load(s + i) : 0, p != nullptr ? Load(p + i) : 0));
  }
  if (i == n) return;
  BYTE dt[8] = {};
  BYTE st[8] = {};
  BYTE pt[8] = {};
  size_t rest = n - i;
  std::memcpy(dt, d + i, rest);
  std::memcpy(st, s != nullptr ? s + i : kZeros, rest);
  std::memcpy(pt, p != nullptr ? p + i : kZeros, rest);
  Store(dt, op(Load(dt), Load(st), Load(pt)));
  std::memcpy(d + i, dt, rest);
}

// Bit m of rop selects the term that is 1 where P, S and D spell m. For 0x88, bits 3 and 7 give
// (~p & s & d) | (p & s & d), which is s & d.
uint64_t Minterms(BYTE rop, uint64_t d, uint64_t s, uint64_t p) {
  uint64_t r = 0;
  for (int m = 0; m < 8; ++m) {
    if (((rop >> m) & 1) == 0) continue;
    r |= ((m & 4) != 0 ? p : ~p) & ((m & 2) != 0 ? s : ~s) & ((m & 1) != 0 ? d : ~d);
  }
  return r;
}

}  // namespace

namespace engine {

// Codes that keep, fill or copy need no word loop. The copies use memmove, so the operand may
// overlap d.
void ApplyRop3(BYTE rop, BYTE* d, const BYTE* s, const BYTE* p, size_t n) {
  if (n == 0) return;
  switch (rop) {
    case 0xAA: return;
    case 0x00: std::memset(d, 0x00, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
    case 0xCC: s != nullptr ? std::memmove(d, s, n) : std::memset(d, 0, n); return;
    case 0xF0: p != nullptr ? std::memmove(d, p, n) : std::memset(d, 0, n); return;
    // clang-format off
    case 0x55: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t, uint64_t) { return ~dv; }); return;
    case 0x33: ForEachWord(d, s, p, n, [](uint64_t, uint64_t sv, uint64_t) { return ~sv; }); return;
    case 0x0F: ForEachWord(d, s, p, n, [](uint64_t, uint64_t, uint64_t pv) { return ~pv; }); return;
    case 0x66: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t sv, uint64_t) { return dv ^ sv; }); return;
    case 0x5A: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t, uint64_t pv) { return dv ^ pv; }); return;
    case 0x88: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t sv, uint64_t) { return dv & sv; }); return;
    case 0xEE: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t sv, uint64_t) { return dv | sv; }); return;
    case 0xA0: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t, uint64_t pv) { return dv & pv; }); return;
    case 0xFA: ForEachWord(d, s, p, n, [](uint64_t dv, uint64_t, uint64_t pv) { return dv | pv; }); return;
    case 0xC0: ForEachWord(d, s, p, n, [](uint64_t, uint64_t sv, uint64_t pv) { return sv & pv; }); return;
    // clang-format on
    default:
      // An operand the code does not depend on is passed as null and never read; the zeros in its
      // place cannot change the result.
      ForEachWord(
          d, RopUsesSource(rop) ? s : nullptr, RopUsesPattern(rop) ? p : nullptr, n,
          [rop](uint64_t dv, uint64_t sv, uint64_t pv) { return Minterms(rop, dv, sv, pv); });
      return;
  }
}

ULONG Rop3Bitwise(BYTE rop, ULONG d, ULONG s, ULONG p) {
  ULONG r = 0;
  for (int bit = 0; bit < 32; ++bit) {
    // P = 1, S = 0, D = 1 gives index 5, so bit 5 of rop becomes this bit of the result.
    int index = static_cast<int>(((p >> bit) & 1) * 4 + ((s >> bit) & 1) * 2 + ((d >> bit) & 1));
    r |= static_cast<ULONG>((rop >> index) & 1) << bit;
  }
  return r;
}

// Each nibble in the table is 0, 5, A or F, so no entry depends on the source. Mix 13 (R2_COPYPEN)
// gives 0xF0, and both 16 and 0 reach the first entry, 0xFF.
BYTE Rop3OfMix(ULONG mixByte) {
  static constexpr BYTE kRop3[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                     0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  return kRop3[mixByte & 0x0F];
}

}  // namespace engine
