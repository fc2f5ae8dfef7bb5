// A memcpy of each byte count named with --bytes=N[,N...] (say, the bytes of a print job's
// pages), between two buffers of that size touched before the run: the baseline beside a
// measurement made outside Google Benchmark. The other options are Google Benchmark's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void MemcpyBytes(benchmark::State& state, size_t bytes) {
  std::vector<char> from(bytes, 0x5a);
  std::vector<char> to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

bool Register(const char* list) {
  for (const char* at = list; *at != 0;) {
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(at, &end, 10);
    if (end == at || bytes == 0 || (*end != 0 && *end != ',')) return false;
    benchmark::RegisterBenchmark(("MemcpyBytes/" + std::to_string(bytes)).c_str(),
                                 [bytes](benchmark::State& state) { MemcpyBytes(state, bytes); })
        ->UseRealTime();
    at = *end == ',' ? end + 1 : end;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  bool any = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--bytes=", 8) == 0) {
      if (!Register(argv[i] + 8)) {
        std::fprintf(stderr, "bench_memcpy_bytes: --bytes wants positive numbers: %s\n", argv[i]);
        return 2;
      }
      any = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!any) {
    std::fprintf(stderr, "usage: bench_memcpy_bytes --bytes=N[,N...] [benchmark options]\n");
    return 2;
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
