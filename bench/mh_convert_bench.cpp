// xMHConvert over the coded block rows of realistic bands (the runs an output path would
// compress), in megapixels of the band per second, beside a memcpy of the same coded bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "band_samples.h"
#include "coders/block_coders.h"
#include "compression/mh_convert.h"

namespace {

using qdbench::Band;
using qdbench::BandKind;

// Measures compression on data the block coders really produce. ColourRuns or BlackRuns codes a
// sample band before timing starts, and AddRuns cuts the coder's output into separate runs.
// Compress and Memcpy then walk the same runs, each overwriting one destination buffer from its
// start, so their rates differ only by the work done per run. Report gives both the coded bytes
// and the band's pixels per second.
constexpr size_t kCodingBuffer = 66560;

// The coded runs of a band: every group of consecutive written block rows of each call.
struct CodedRuns {
  std::vector<std::vector<uint8_t>> runs;
  uint64_t pixels = 0;
  size_t bytes = 0;
};

// Walks the row flags up to End, which must be present because nothing else bounds the loops.
// Blank rows keep their place in the output, so offsets count them too: Coded, Coded, Blank,
// Coded, End gives one run of rows 0 and 1 and another of row 3, with bytes growing by three rows.
void AddRuns(CodedRuns& coded, const std::vector<uint8_t>& output,
             const std::vector<uint8_t>& flags, size_t rowBytes) {
  size_t row = 0;
  while (flags[row] != BlockRowFlag::End) {
    if (flags[row] == BlockRowFlag::Blank) {
      ++row;
      continue;
    }
    size_t end = row;
    while (flags[end] == BlockRowFlag::Coded) ++end;
    // The run is copied out, since the next coder call reuses the output buffer.
    coded.runs.emplace_back(output.begin() + static_cast<long>(row * rowBytes),
                            output.begin() + static_cast<long>(end * rowBytes));
    coded.bytes += (end - row) * rowBytes;
    row = end;
  }
}

CodedRuns ColourRuns(BandKind kind) {
  Band band = qdbench::ColourBand(kind);
  CodedRuns coded;
  // Counts the whole band, blank rows included, although those add no bytes to compress.
  coded.pixels = band.pixels();
  std::vector<uint8_t> output(kCodingBuffer), flags(2 * band.lines + 2);
  const DWORD pad = (qdbench::kBandWidth32 - band.width) / 4;
  // Eight bytes for every four pixels of the padded width: a 56-pixel band padded to 64 has pad 2
  // and (14 + 2) * 8 = 128 bytes a row.
  const size_t rowBytes = (band.width / 4 + pad) * 8;
  DWORD consumed = 0;
  BYTE planes = 0xFF;
  // One call may stop before the band ends. The band pointer is never advanced; consumed alone
  // carries the position from call to call, while the flags and output start afresh each time.
  while (consumed < band.lines) {
    xbicolquick(pad, flags.data(), &planes, band.bytes.data(), 0, output.data(),
                static_cast<DWORD>(band.bytes.size()), band.stride, band.width, &consumed, nullptr);
    AddRuns(coded, output, flags, rowBytes);
  }
  return coded;
}

CodedRuns BlackRuns(BandKind kind) {
  Band band = qdbench::BlackBand(kind);
  CodedRuns coded;
  coded.pixels = band.pixels();
  std::vector<uint8_t> output(kCodingBuffer), flags(band.lines + 2);
  const DWORD pad = (qdbench::kBandWidth32 - band.width) / 8;
  // One byte per pixel of the padded width, half of a colour row; pad counts units of eight pixels
  // here, not four.
  const size_t rowBytes = qdbench::kBandWidth32;
  DWORD consumed = 0;
  while (consumed < band.lines) {
    xmonoblk(pad, flags.data(), band.bytes.data(), output.data(),
             static_cast<DWORD>(band.bytes.size()), band.stride, band.width, &consumed);
    AddRuns(coded, output, flags, rowBytes);
  }
  return coded;
}

void Report(benchmark::State& state, const CodedRuns& coded) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * coded.bytes));
  state.counters["Mpx/s"] = benchmark::Counter(
      static_cast<double>(coded.pixels) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

void Compress(benchmark::State& state, const CodedRuns& coded) {
  std::vector<uint8_t> destination(kCodingBuffer);
  int64_t compressed = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the ratio describes one pass over the runs.
    compressed = 0;
    for (const auto& run : coded.runs) {
      // The length is passed in bits: a run of 1,024 bytes goes in as 8192.
      compressed += xMHConvert(run.data(), destination.data(), static_cast<LONG>(run.size() * 8));
      benchmark::DoNotOptimize(destination.data());
    }
  }
  // A band without coded rows has no runs, and the check avoids dividing by zero.
  state.counters["ratio"] = coded.bytes == 0 ? 0.0 : static_cast<double>(compressed) / coded.bytes;
  Report(state, coded);
}

void Memcpy(benchmark::State& state, const CodedRuns& coded) {
  std::vector<uint8_t> destination(kCodingBuffer);
  for (auto _ : state) {
    for (const auto& run : coded.runs) {
      // Fits, because a run is cut from a coder output of the same kCodingBuffer size.
      std::memcpy(destination.data(), run.data(), run.size());
      benchmark::DoNotOptimize(destination.data());
      benchmark::ClobberMemory();
    }
  }
  Report(state, coded);
}

void BM_MHConvertColour(benchmark::State& state, BandKind kind) {
  Compress(state, ColourRuns(kind));
}
void BM_MHConvertBlack(benchmark::State& state, BandKind kind) { Compress(state, BlackRuns(kind)); }
void BM_MemcpyCodedColour(benchmark::State& state, BandKind kind) {
  Memcpy(state, ColourRuns(kind));
}
void BM_MemcpyCodedBlack(benchmark::State& state, BandKind kind) { Memcpy(state, BlackRuns(kind)); }

BENCHMARK_CAPTURE(BM_MHConvertColour, Photo, BandKind::Photo);
BENCHMARK_CAPTURE(BM_MHConvertColour, Text, BandKind::Text);
BENCHMARK_CAPTURE(BM_MHConvertColour, Blank, BandKind::Blank);
BENCHMARK_CAPTURE(BM_MemcpyCodedColour, Photo, BandKind::Photo);
BENCHMARK_CAPTURE(BM_MemcpyCodedColour, Text, BandKind::Text);
BENCHMARK_CAPTURE(BM_MemcpyCodedColour, Blank, BandKind::Blank);
BENCHMARK_CAPTURE(BM_MHConvertBlack, Photo, BandKind::Photo);
BENCHMARK_CAPTURE(BM_MHConvertBlack, Text, BandKind::Text);
BENCHMARK_CAPTURE(BM_MHConvertBlack, Blank, BandKind::Blank);
BENCHMARK_CAPTURE(BM_MemcpyCodedBlack, Photo, BandKind::Photo);
BENCHMARK_CAPTURE(BM_MemcpyCodedBlack, Text, BandKind::Text);
BENCHMARK_CAPTURE(BM_MemcpyCodedBlack, Blank, BandKind::Blank);

}  // namespace
