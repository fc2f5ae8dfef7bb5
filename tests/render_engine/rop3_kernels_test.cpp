// Every ternary raster operation, through QueryRop3Function's kernel and post-step, against
// the truth table: both families, foreground and background byte, packed and strided pixels.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "raster_ops.h"
#include "rop_reference.h"

namespace {

using roptest::ReferenceRop3;

constexpr BYTE kGuard = 0x5A;  // bytes around a pixel's channels that nothing may write

// One operand pixel in a buffer: channel c at offset c x step; every other byte holds gap.
struct StridedPixel {
  StridedPixel(ULONG step, int channels, BYTE value, BYTE gap) : bytes(2 * step + 8, gap) {
    for (int c = 0; c < channels; ++c) bytes[c * step] = value;
  }
  std::vector<BYTE> bytes;
};

// Runs the kernel and post-step that QueryRop3Function chose for one byte of rop4.
void ApplyRop4Byte(ULONG rop4, ULONG color, bool background, BYTE* d, ULONG dc, const BYTE* s,
                   ULONG sc, const BYTE* p, ULONG pc) {
  BltInfo info{};
  QueryRop3Function(rop4, color, &info);
  Rop3Kernel kernel = background ? info.BackgroundKernel : info.ForegroundKernel;
  PostStep post = background ? info.BackgroundPostStep : info.ForegroundPostStep;
  ASSERT_NE(kernel, nullptr);
  ASSERT_NE(post, nullptr);
  kernel(d, dc, s, sc, p, pc);
  post(d, dc);
}

struct Family {
  const char* name;
  ULONG color;
  int channels;
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

class Rop3Family : public ::testing::TestWithParam<Family> {};

struct Steps {
  ULONG d, s, p;
};

// With D = 0xAA, S = 0xCC and P = 0xF0 every code r must leave r in each destination channel.
// Source and pattern bytes between their channels hold the complements, so a kernel reading
// the wrong offset gives a wrong result; operands the code does not depend on are absent.
TEST_P(Rop3Family, EveryCodeLeavesItsCodeForTheTruthTableInputs) {
  const Family family = GetParam();
  const Steps cases[] = {{1, 1, 1}, {2, 1, 0}, {3, 0, 1}, {4, 3, 2}, {1, 0, 0}, {6, 2, 5}};
  for (const Steps steps : cases) {
    for (unsigned code = 0; code < 256; ++code) {
      for (bool background : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "code 0x" << std::hex << code << " steps " << steps.d << "," << steps.s
                     << "," << steps.p << (background ? " background" : " foreground"));
        ULONG rop4 = background ? (code << 8 | 0xAA) : (0xAA00 | code);
        StridedPixel d(steps.d, family.channels, 0xAA, kGuard);
        StridedPixel s(steps.s, 3, 0xCC, 0x33);
        StridedPixel p(steps.p, 3, 0xF0, 0x0F);
        const BYTE* source = roptest::DependsOnSource(code) ? s.bytes.data() : nullptr;
        const BYTE* pattern = roptest::DependsOnPattern(code) ? p.bytes.data() : nullptr;
        ApplyRop4Byte(rop4, family.color, background, d.bytes.data(), steps.d, source, steps.s,
                      pattern, steps.p);
        StridedPixel want(steps.d, family.channels, static_cast<BYTE>(code), kGuard);
        ASSERT_EQ(d.bytes, want.bytes);
      }
    }
  }
}

// Random bytes, different in every channel, against the truth table evaluated bit by bit.
TEST_P(Rop3Family, EveryCodeMatchesTheTruthTableOnRandomPixels) {
  const Family family = GetParam();
  std::mt19937 random(0x5293);
  std::uniform_int_distribution<int> byte(0, 255);
  for (unsigned code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    for (int pixel = 0; pixel < 24; ++pixel) {
      std::array<BYTE, 3> d, s, p;
      for (int c = 0; c < 3; ++c) {
        d[c] = static_cast<BYTE>(byte(random));
        s[c] = static_cast<BYTE>(byte(random));
        p[c] = static_cast<BYTE>(byte(random));
      }
      std::array<BYTE, 3> want = d;
      for (int c = 0; c < family.channels; ++c) want[c] = ReferenceRop3(code, d[c], s[c], p[c]);
      ApplyRop4Byte(code, family.color, false, d.data(), 1, s.data(), 1, p.data(), 1);
      ASSERT_EQ(d, want) << "D " << int(want[0]) << " S " << int(s[0]) << " P " << int(p[0]);
    }
  }
}

// A kernel reads each channel's bytes before it writes that channel's destination byte, so a
// source that is the destination itself gives the operation of (D, D, P).
TEST_P(Rop3Family, SourceThatIsTheDestinationIsReadBeforeItIsWritten) {
  const Family family = GetParam();
  for (unsigned code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    std::array<BYTE, 3> d = {0x3C, 0xA5, 0x0F};
    const std::array<BYTE, 3> p = {0x96, 0x5A, 0xF0};
    std::array<BYTE, 3> want = d;
    for (int c = 0; c < family.channels; ++c) want[c] = ReferenceRop3(code, d[c], d[c], p[c]);
    ApplyRop4Byte(code, family.color, false, d.data(), 1, d.data(), 1, p.data(), 1);
    ASSERT_EQ(d, want);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Rop3Family,
                         ::testing::Values(Family{"Color", 1, 3}, Family{"Gray", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
