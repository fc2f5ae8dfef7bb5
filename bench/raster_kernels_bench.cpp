// Raster-operation kernel and post-step, called through their routine pointers once per
// pixel over one band row, as the transfer routines call them; beside a memcpy of the same
// destination bytes. Arguments are ROP3 codes: 0xCC source copy, 0xF0 pattern copy,
// 0xB8 PSDPxax, 0x66 source XOR, 0xE2 DSPDxax.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "raster_ops.h"

namespace {

// One band row of an A4 page at 600 dpi.
constexpr size_t kRowPixels = 4724;
constexpr size_t kPatternWidth = 8;

void ReportPixels(benchmark::State& state, size_t bytesPerPixel) {
  // Shown as pixels per second with an SI prefix: M = megapixels per second.
  state.counters["pixels"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kRowPixels), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRowPixels * bytesPerPixel));
}

// pixelSize: 3 for the colour band, 1 for the grey band; channel steps as the transfer
// routines pass them (1 for packed colour, 0 for the grey band, 1 for the converted source).
void RunRop3Row(benchmark::State& state, ULONG color, size_t pixelSize, ULONG destinationStep) {
  const ULONG code = static_cast<ULONG>(state.range(0));
  BltInfo info{};
  QueryRop3Function(code, color, &info);
  std::vector<BYTE> destination(kRowPixels * pixelSize), source(kRowPixels * pixelSize);
  std::vector<BYTE> pattern(kPatternWidth * pixelSize);
  for (size_t i = 0; i < destination.size(); ++i) {
    destination[i] = static_cast<BYTE>(i * 7);
    source[i] = static_cast<BYTE>(i * 13 + 5);
  }
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<BYTE>(i * 31);
  const Rop3Kernel kernel = info.ForegroundKernel;
  const PostStep post = info.ForegroundPostStep;
  for (auto _ : state) {
    BYTE* d = destination.data();
    const BYTE* s = source.data();
    for (size_t x = 0; x < kRowPixels; ++x) {
      kernel(d, destinationStep, s, 1, pattern.data() + (x % kPatternWidth) * pixelSize, 1);
      post(d, destinationStep);
      d += pixelSize;
      s += pixelSize;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  ReportPixels(state, pixelSize);
}

void RunMemcpyRow(benchmark::State& state, size_t pixelSize) {
  std::vector<BYTE> from(kRowPixels * pixelSize, 0x5A), to(kRowPixels * pixelSize);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  ReportPixels(state, pixelSize);
}

void BM_Rop3Row_Color24(benchmark::State& state) { RunRop3Row(state, 1, 3, 1); }
void BM_Rop3Row_Gray8(benchmark::State& state) { RunRop3Row(state, 0, 1, 0); }
void BM_MemcpyRow_Color24(benchmark::State& state) { RunMemcpyRow(state, 3); }
void BM_MemcpyRow_Gray8(benchmark::State& state) { RunMemcpyRow(state, 1); }

#define QD_TYPICAL_ROP3_CODES ->Arg(0xCC)->Arg(0xF0)->Arg(0xB8)->Arg(0x66)->Arg(0xE2)

BENCHMARK(BM_Rop3Row_Color24) QD_TYPICAL_ROP3_CODES;
BENCHMARK(BM_MemcpyRow_Color24);
BENCHMARK(BM_Rop3Row_Gray8) QD_TYPICAL_ROP3_CODES;
BENCHMARK(BM_MemcpyRow_Gray8);

}  // namespace
