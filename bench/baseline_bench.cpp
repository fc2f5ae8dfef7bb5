// Plain memcpy and memset of band-sized buffers: the yardstick the other benchmarks are read
// against (each of them also measures its own baseline on the same bytes).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// One band of an A4 page at 600 dpi in 24 bits: 4724 pixels by 148 lines.
constexpr size_t kBandBytes = 4724 * 3 * 148;

void BM_MemcpyBand(benchmark::State& state) {
  std::vector<unsigned char> from(kBandBytes, 0x5A);
  std::vector<unsigned char> to(kBandBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBandBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBandBytes));
}
BENCHMARK(BM_MemcpyBand);

void BM_MemsetBand(benchmark::State& state) {
  std::vector<unsigned char> to(kBandBytes);
  for (auto _ : state) {
    std::memset(to.data(), 0xFF, kBandBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBandBytes));
}
BENCHMARK(BM_MemsetBand);

}  // namespace
