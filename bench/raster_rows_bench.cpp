// Raster lines read during the replay (LineRows): a 600 dpi A4 colour page read band by band
// (140 lines a band, as the driver set's colour bands), white and with ink on every line,
// the lines coming from memory as from a raster stream, the runs handed to a replay that
// draws nothing. What the CUPS filter and the printer application's raster jobs add to
// the driver set's own work on each line.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "raster_rows/line_rows.h"

namespace {

constexpr LONG kWidth = 4960;
constexpr LONG kHeight = 7016;
constexpr size_t kStride = kWidth * 3;
constexpr LONG kBand = 140;

void ReadPage(benchmark::State& state, bool ink) {
  std::vector<uint8_t> line(kStride, 255);
  if (ink) line[kStride - 1] = 0;  // found only at a line's end
  rasterrows::LineLayout layout;
  layout.height = kHeight;
  layout.stride = kStride;
  layout.pixelBytes = kStride;
  layout.white = 255;
  size_t taken = 0;
  for (auto _ : state) {
    auto rows = std::make_shared<rasterrows::LineRows>(layout, [&](uint8_t* to) {
      std::memcpy(to, line.data(), kStride);
      return true;
    });
    std::string error;
    for (LONG top = 0; top < kHeight; top += kBand) {
      rows->Rows(
          top, std::min(top + kBand, kHeight),
          [&](LONG, LONG count, const BYTE* bits) {
            benchmark::DoNotOptimize(bits);
            taken += static_cast<size_t>(count);
            return true;
          },
          &error);
    }
  }
  benchmark::DoNotOptimize(taken);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kHeight * kStride);
}

void BM_LineRowsWhitePage(benchmark::State& state) { ReadPage(state, false); }
void BM_LineRowsInkOnEveryLine(benchmark::State& state) { ReadPage(state, true); }

BENCHMARK(BM_LineRowsWhitePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRowsInkOnEveryLine)->Unit(benchmark::kMillisecond);

}  // namespace
