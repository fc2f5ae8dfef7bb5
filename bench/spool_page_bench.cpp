// The whole spool side for an A4 page at 600 dpi in colour (print mode 4): the graphics
// driver's record stream, written line by line with EngWritePrinter as the graphics driver
// writes it, through the platform's print job into RB3817um.so (record reassembly, band
// collection, block coding with the job's colour table, Modified Huffman coding when Compress
// is on, image commands, the output buffer) to a job output that only counts the bytes.
// Beside it, a memcpy of the page's band bytes in the same program.
//
// Photo and text pages carry ink in every band; the blank page sends every band white, as a
// page does when the white-paper or stamp setting asks for all bands.
#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <vector>

#include "band_samples.h"
#include "spool_side.h"

namespace {

using qdbench::Band;
using qdbench::BandKind;

constexpr LONG kPageWidth = 4961;
constexpr LONG kPageLength = 7014;

const Band& Page(BandKind kind) {
  static const Band photo = qdbench::ColourBand(BandKind::Photo, kPageWidth, kPageLength);
  static const Band text = qdbench::ColourBand(BandKind::Text, kPageWidth, kPageLength);
  static const Band blank = qdbench::ColourBand(BandKind::Blank, kPageWidth, kPageLength);
  return kind == BandKind::Photo ? photo : kind == BandKind::Text ? text : blank;
}

void Report(benchmark::State& state, const Band& page) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.bytes.size()));
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SpoolPage(benchmark::State& state, BandKind kind, bool compress) {
  const Band& page = Page(kind);
  qdbench::SpoolSide& spooler = qdbench::Spooler();
  spooler.settings.dmPrivate.Compress = compress ? 1 : 0;
  const qdbench::ColourPage colourPage{page.bytes.data(), page.stride, kPageWidth, kPageLength};
  size_t printed = 0;
  try {
    for (auto _ : state) printed = spooler.PrintPage(colourPage);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["printer bytes"] = static_cast<double>(printed);
  Report(state, page);
}

void BM_MemcpyPage(benchmark::State& state) {
  const Band& page = Page(BandKind::Blank);
  std::vector<uint8_t> to(page.bytes.size());
  for (auto _ : state) {
    std::memcpy(to.data(), page.bytes.data(), page.bytes.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  Report(state, page);
}

BENCHMARK_CAPTURE(BM_SpoolPage, Photo, BandKind::Photo, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, PhotoRaw, BandKind::Photo, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, Text, BandKind::Text, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, TextRaw, BandKind::Text, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, Blank, BandKind::Blank, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
