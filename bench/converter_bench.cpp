// The rendering engine's source converters, called one pixel at a time through the table's
// routine pointer as the transfer loops call them, over one band of an A4 page at 600 dpi,
// each beside a memcpy of the same source bytes. Items are pixels: items/s reads as
// pixels a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "converters.h"

namespace {

constexpr size_t kWidth = 4724;
constexpr size_t kLines = 148;
constexpr size_t kPixels = kWidth * kLines;

struct Case {
  int swap;
  int source;       // depth index: 1, 4, 8, 16, 24, 32 bpp
  int destination;  // 2 = grey, 4 = 24 bpp
  size_t sourceBytes;
  size_t destinationBytes;
};

std::vector<ULONG> GreyVector() {
  std::vector<ULONG> v(256);
  for (ULONG i = 0; i < 256; ++i) v[i] = i * 0x010101;
  return v;
}

void RunConverter(benchmark::State& state, const Case& c) {
  std::vector<BYTE> source(kPixels * c.sourceBytes);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i * 7);
  std::vector<BYTE> out(kPixels * c.destinationBytes + 4);
  std::vector<ULONG> vector = GreyVector();
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, vector.data()};
  ConvertRoutine convert = pfnConvertTable[c.swap][c.source][c.destination];
  for (auto _ : state) {
    const BYTE* s = source.data();
    BYTE* o = out.data();
    for (size_t i = 0; i < kPixels; ++i, s += c.sourceBytes, o += c.destinationBytes) {
      convert(o, s, &xlate, static_cast<ULONG>(i));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPixels));
}

void RunMemcpy(benchmark::State& state, size_t bytesPerPixel) {
  std::vector<BYTE> from(kPixels * bytesPerPixel, 0x5A);
  std::vector<BYTE> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPixels));
}

void BM_Convert24To24(benchmark::State& state) { RunConverter(state, {0, 4, 4, 3, 3}); }
void BM_SwapConvert24To24(benchmark::State& state) { RunConverter(state, {1, 4, 4, 3, 3}); }
void BM_Memcpy24(benchmark::State& state) { RunMemcpy(state, 3); }
void BM_Convert32To24(benchmark::State& state) { RunConverter(state, {0, 5, 4, 4, 3}); }
void BM_Memcpy32(benchmark::State& state) { RunMemcpy(state, 4); }
void BM_Convert8ToGray(benchmark::State& state) { RunConverter(state, {0, 2, 2, 1, 1}); }
void BM_Convert24ToGray(benchmark::State& state) { RunConverter(state, {0, 4, 2, 3, 1}); }
void BM_Memcpy8(benchmark::State& state) { RunMemcpy(state, 1); }

BENCHMARK(BM_Convert24To24);
BENCHMARK(BM_SwapConvert24To24);
BENCHMARK(BM_Memcpy24);
BENCHMARK(BM_Convert32To24);
BENCHMARK(BM_Memcpy32);
BENCHMARK(BM_Convert8ToGray);
BENCHMARK(BM_Convert24ToGray);
BENCHMARK(BM_Memcpy8);

}  // namespace
