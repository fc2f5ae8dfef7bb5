// The block coders and the grey screen over realistic bands of an A4 page at 600 dpi, in
// megapixels per second, beside a memcpy of the same band bytes. Each iteration codes the
// whole band the way the output paths do (calls until every line is consumed); restoring the
// band, which the coders whiten, is not timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "band_samples.h"
#include "coders/block_coders.h"

namespace {

using qdbench::Band;
using qdbench::BandKind;

// Room for the output of one coder call. The size is not among the coders' arguments, so it must
// cover the most that a single call writes.
constexpr size_t kCodingBuffer = 66560;

void Report(benchmark::State& state, const Band& band) {
  // The bytes include any row padding, the pixels do not: a band of 4728 by 144 counts as 0.68
  // megapixels per iteration, divided by the elapsed time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * band.bytes.size()));
  state.counters["Mpx/s"] = benchmark::Counter(
      static_cast<double>(band.pixels()) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

using ColourCoder = LONG (*)(DWORD, BYTE*, BYTE*, BYTE*, LONG, BYTE*, DWORD, DWORD, DWORD, DWORD*,
                             const BYTE*);

void CodeColour(benchmark::State& state, ColourCoder coder, DWORD blockWidth, BandKind kind) {
  const Band pristine = qdbench::ColourBand(kind);
  Band band = pristine;
  const std::vector<uint8_t> table = qdbench::SampleColourTable();
  std::vector<uint8_t> output(kCodingBuffer);
  std::vector<uint8_t> flags(2 * band.lines + 2);
  // The padding up to 4736 pixels is counted in blocks: the missing 8 pixels are 2 blocks of 4 or
  // 1 block of 8.
  const DWORD pad = (qdbench::kBandWidth32 - band.width) / blockWidth;
  for (auto _ : state) {
    state.PauseTiming();
    // Without the fresh copy the second iteration would code a white band.
    std::memcpy(band.bytes.data(), pristine.bytes.data(), band.bytes.size());
    state.ResumeTiming();
    BYTE planes = 0xFF;
    DWORD consumed = 0;
    // One call may take only part of the band; consumed carries the position to the next call, and
    // the loop ends only if the calls keep moving it on. Each call is given the start of output
    // again, so the coded data is not gathered.
    while (consumed < band.lines) {
      coder(pad, flags.data(), &planes, band.bytes.data(), ColorTableState::Table, output.data(),
            static_cast<DWORD>(band.bytes.size()), band.stride, band.width, &consumed,
            table.data());
      benchmark::DoNotOptimize(output.data());
    }
  }
  Report(state, band);
}

void BM_Xbicolquick(benchmark::State& state, BandKind kind) {
  CodeColour(state, xbicolquick, 4, kind);
}
void BM_Xbicolfine(benchmark::State& state, BandKind kind) {
  CodeColour(state, xbicolfine, 4, kind);
}
void BM_Xbicolfine2(benchmark::State& state, BandKind kind) {
  CodeColour(state, xbicolfine2, 8, kind);
}

// The same scheme as CodeColour for a single plane: no plane mask or colour table, and a flag
// buffer of 146 bytes instead of 290 for 144 lines.
void BM_Xmonoblk(benchmark::State& state, BandKind kind) {
  const Band pristine = qdbench::BlackBand(kind);
  Band band = pristine;
  std::vector<uint8_t> output(kCodingBuffer);
  std::vector<uint8_t> flags(band.lines + 2);
  const DWORD pad = (qdbench::kBandWidth32 - band.width) / 8;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(band.bytes.data(), pristine.bytes.data(), band.bytes.size());
    state.ResumeTiming();
    DWORD consumed = 0;
    while (consumed < band.lines) {
      xmonoblk(pad, flags.data(), band.bytes.data(), output.data(),
               static_cast<DWORD>(band.bytes.size()), band.stride, band.width, &consumed);
      benchmark::DoNotOptimize(output.data());
    }
  }
  Report(state, band);
}

void BM_ZHHalftone(benchmark::State& state, BandKind kind) {
  const Band band = qdbench::GreyBand(kind);
  uint8_t gamma[256];
  for (int i = 0; i < 256; ++i) gamma[i] = static_cast<uint8_t>(i);
  // One output line is reused for all rows. The screen reads the band without changing it, so
  // nothing has to be restored between iterations.
  std::vector<uint8_t> line((band.width + 7) / 8);
  for (auto _ : state) {
    for (uint32_t y = 0; y < band.lines; ++y) {
      ZHHalftone(line.data(), &band.bytes[size_t{y} * band.stride], gamma, 0, static_cast<LONG>(y),
                 band.width, 1);
      benchmark::DoNotOptimize(line.data());
    }
  }
  Report(state, band);
}

void MemcpyOf(benchmark::State& state, const Band& band) {
  std::vector<uint8_t> to(band.bytes.size());
  for (auto _ : state) {
    std::memcpy(to.data(), band.bytes.data(), band.bytes.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  Report(state, band);
}

// A blank band will do, because a copy takes the same time whatever the bytes are.
void BM_MemcpyColourBand(benchmark::State& state) {
  MemcpyOf(state, qdbench::ColourBand(BandKind::Blank));
}
void BM_MemcpyGreyBand(benchmark::State& state) {
  MemcpyOf(state, qdbench::GreyBand(BandKind::Blank));
}
void BM_MemcpyBlackBand(benchmark::State& state) {
  MemcpyOf(state, qdbench::BlackBand(BandKind::Blank));
}

// Real time makes the rates count wall-clock time. The last line leaves out its semicolon, which
// the use supplies.
#define QD_BAND_BENCHMARKS(name)                                  \
  BENCHMARK_CAPTURE(name, Photo, BandKind::Photo)->UseRealTime(); \
  BENCHMARK_CAPTURE(name, Text, BandKind::Text)->UseRealTime();   \
  BENCHMARK_CAPTURE(name, Blank, BandKind::Blank)->UseRealTime()

QD_BAND_BENCHMARKS(BM_Xbicolquick);
QD_BAND_BENCHMARKS(BM_Xbicolfine);
QD_BAND_BENCHMARKS(BM_Xbicolfine2);
BENCHMARK(BM_MemcpyColourBand);
QD_BAND_BENCHMARKS(BM_Xmonoblk);
BENCHMARK(BM_MemcpyBlackBand);
// Registered by hand for the two kinds with grey content, and without UseRealTime, so these rates
// are per CPU time.
BENCHMARK_CAPTURE(BM_ZHHalftone, Photo, BandKind::Photo);
BENCHMARK_CAPTURE(BM_ZHHalftone, Text, BandKind::Text);
BENCHMARK(BM_MemcpyGreyBand);

}  // namespace
