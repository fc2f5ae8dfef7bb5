#include "rop3_rows.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr uint64_t kAll = ~uint64_t{0};

// Bit P × 4 + S × 2 + D of a code is its result for those inputs. The code is read as a
// multiplexer tree: P picks a nibble, S a pair in it, D a bit of the pair; at each level
// whose halves agree the input is not consulted.
template <unsigned Code, unsigned P, unsigned S>
inline uint64_t OfD(uint64_t d) {
  constexpr unsigned low = (Code >> (P * 4 + S * 2)) & 1;
  constexpr unsigned high = (Code >> (P * 4 + S * 2 + 1)) & 1;
  if constexpr (low == high) {
    return low != 0 ? kAll : 0;
  } else if constexpr (high != 0) {
    return d;
  } else {
    return ~d;
  }
}

template <unsigned Code, unsigned P>
inline uint64_t OfSD(uint64_t s, uint64_t d) {
  constexpr unsigned sZero = (Code >> (P * 4)) & 3;
  constexpr unsigned sOne = (Code >> (P * 4 + 2)) & 3;
  if constexpr (sZero == sOne) {
    return OfD<Code, P, 0>(d);
  } else {
    uint64_t zero = OfD<Code, P, 0>(d);
    return zero ^ ((OfD<Code, P, 1>(d) ^ zero) & s);
  }
}

template <unsigned Code>
inline uint64_t Evaluate(uint64_t d, uint64_t s, uint64_t p) {
  if constexpr ((Code & 0x0F) == (Code >> 4)) {
    return OfSD<Code, 0>(s, d);
  } else {
    uint64_t zero = OfSD<Code, 0>(s, d);
    return zero ^ ((OfSD<Code, 1>(s, d) ^ zero) & p);
  }
}

constexpr bool DependsOnSource(unsigned code) { return ((code ^ (code >> 2)) & 0x33) != 0; }
constexpr bool DependsOnPattern(unsigned code) { return ((code ^ (code >> 4)) & 0x0F) != 0; }

inline uint64_t Load(const BYTE* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

template <unsigned Code>
void Rop3RowOf(BYTE* out, const BYTE* d, const BYTE* s, const BYTE* p, size_t count) {
  constexpr bool kD = Rop3DependsOnDestination(Code);
  constexpr bool kS = DependsOnSource(Code);
  constexpr bool kP = DependsOnPattern(Code);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t v = Evaluate<Code>(kD ? Load(d + i) : 0, kS ? Load(s + i) : 0, kP ? Load(p + i) : 0);
    std::memcpy(out + i, &v, sizeof v);
  }
  for (; i < count; ++i) {
    out[i] = static_cast<BYTE>(Evaluate<Code>(kD ? d[i] : 0, kS ? s[i] : 0, kP ? p[i] : 0));
  }
}

template <size_t... Codes>
constexpr std::array<Rop3Row, sizeof...(Codes)> MakeTable(std::index_sequence<Codes...>) {
  return {&Rop3RowOf<static_cast<unsigned>(Codes)>...};
}

}  // namespace

const std::array<Rop3Row, 256> Rop3RowTable = MakeTable(std::make_index_sequence<256>{});
