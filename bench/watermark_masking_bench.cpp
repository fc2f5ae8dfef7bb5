// The stamp's merge routines over one band of an A4 page at 600 dpi (4968 pixels padded, 136
// lines) whose watermark slice is a diagonal stamp covering about a third of the band, in
// megapixels of the band per second; the memcpy of the band bits is what reading the slice
// out of the page bitmap costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/wingdi.h"
#include "stamp/watermark_masking.h"
#include "stamp/watermark_patterns.h"

namespace {

constexpr LONG kPixels = 4968;
constexpr DWORD kLines = 136;
constexpr DWORD kRowBytes = 624;  // 4968 pixels in whole bytes, rounded up to 4

struct Slice {
  Slice() : bits(kRowBytes * kLines, 0) {
    // Slanted strokes, as a turned text leaves them: runs of ink that move along the row.
    for (DWORD y = 0; y < kLines; ++y) {
      for (LONG x = 0; x < kPixels; ++x) {
        const LONG u = (x + 3 * static_cast<LONG>(y)) % 240;
        if (x > 600 && x < 4400 && u < 80) bits[y * kRowBytes + x / 8] |= BYTE(0x80 >> (x % 8));
      }
    }
    std::memset(&state, 0, sizeof state);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 8 * kRowBytes;
    header.biHeight = -7014;
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::memcpy(state.bitmapInfo, &header, sizeof header);
    state.bandBits = bits.data();
    state.bandBitsSize = static_cast<DWORD>(bits.size());
  }
  std::vector<BYTE> bits;
  WatermarkState state;
};

void RunMerge(benchmark::State& run, MaskingProc merge, DWORD bytesPerPixelTimes8) {
  Slice slice;
  const DWORD stride = (kPixels * bytesPerPixelTimes8 / 8 + 3) & ~3u;
  std::vector<BYTE> band(static_cast<size_t>(stride) * kLines, 0xFF);
  StampInfo stamp{};
  stamp.ColorRed = 255;
  const WatermarkBand geometry{kLines, stride, kPixels};
  for (auto _ : run) {
    RECT extent{};
    benchmark::DoNotOptimize(merge(band.data(), &slice.state, &stamp, &extent, &geometry,
                                   DensityTable600[run.range(0)]));
    benchmark::ClobberMemory();
  }
  run.counters["Mpixel/s"] = benchmark::Counter(double(kPixels) * kLines * run.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_MaskingToBGR(benchmark::State& s) { RunMerge(s, MaskingToBGR, 24); }
void BM_MaskingToGrayscale(benchmark::State& s) { RunMerge(s, MaskingToGrayscale, 8); }
void BM_MaskingToBlack(benchmark::State& s) { RunMerge(s, MaskingToBlack, 1); }
void BM_WithoutBlackText(benchmark::State& s) { RunMerge(s, WithoutBlackText, 1); }
BENCHMARK(BM_MaskingToBGR)->Arg(7)->Arg(15);
BENCHMARK(BM_MaskingToGrayscale)->Arg(7)->Arg(15);
BENCHMARK(BM_MaskingToBlack)->Arg(7)->Arg(15);
BENCHMARK(BM_WithoutBlackText)->Arg(7)->Arg(15);

void BM_ReadSlice(benchmark::State& run) {
  Slice slice;
  std::vector<BYTE> out(slice.bits.size());
  for (auto _ : run) {
    std::memcpy(out.data(), slice.bits.data(), out.size());
    benchmark::ClobberMemory();
  }
  run.counters["Mpixel/s"] = benchmark::Counter(double(kPixels) * kLines * run.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSlice);

}  // namespace
