// The graphics engine's own transfers, the fallback of the rendering engine and the drawing
// path of the monochrome modes, over one band, each beside a memcpy or memset of the same
// target bytes. Items are pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/graphics_objects.h"
#include "platform/winddi.h"

namespace {

// Times engine calls that copy or fill a whole 4724 x 148 band, and the C library moving the same
// amount of data. Surfaces, brushes and rectangles are set up before the timed loop and released
// after it, so the loop holds the transfer alone. ClobberMemory after each transfer keeps the
// compiler from dropping writes that nothing reads. Finish counts 699,152 pixels an iteration in
// every benchmark, which makes their rates comparable.
constexpr LONG kWidth = 4724;
constexpr LONG kLines = 148;

// Owns a bitmap and its lock. handle must stay declared before so, because members are initialised
// in that order and so locks handle.
struct Band {
  explicit Band(ULONG format)
      : handle(reinterpret_cast<HSURF>(
            EngCreateBitmap({kWidth, kLines}, 0, format, BMF_TOPDOWN, nullptr))),
        so(EngLockSurface(handle)) {}
  ~Band() {
    EngUnlockSurface(so);
    EngDeleteSurface(handle);
  }
  HSURF handle;
  SURFOBJ* so;
};

void Finish(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kLines);
}

void BM_EngCopyBits24(benchmark::State& state) {
  Band from(BMF_24BPP);
  Band to(BMF_24BPP);
  RECTL all{0, 0, kWidth, kLines};
  POINTL origin{0, 0};
  for (auto _ : state) {
    EngCopyBits(to.so, from.so, nullptr, nullptr, &all, &origin);
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void BM_EngPatCopySolid1(benchmark::State& state) {
  Band to(BMF_1BPP);
  RECTL all{0, 0, kWidth, kLines};
  BRUSHOBJ black{0, nullptr, 0};
  for (auto _ : state) {
    // 0xF0 is PATCOPY, given for foreground and background alike; it reads no source, so the
    // source surface and its origin are null.
    EngBitBlt(to.so, nullptr, nullptr, nullptr, nullptr, &all, nullptr, nullptr, &black, nullptr,
              0xF0F0);
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void BM_EngPatternRopWithSource8(benchmark::State& state) {
  Band from(BMF_8BPP);
  Band to(BMF_8BPP);
  HBITMAP patternBitmap = EngCreateBitmap({8, 8}, 0, BMF_8BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* pattern = EngLockSurface(reinterpret_cast<HSURF>(patternBitmap));
  BRUSHOBJ* brush = platform::CreatePatternBrush(to.handle, pattern, nullptr, nullptr, HS_DDI_MAX);
  RECTL all{0, 0, kWidth, kLines};
  POINTL origin{0, 0};
  for (auto _ : state) {
    // 0xB8 computes P ^ (S & (D ^ P)): a source bit of 1 keeps the target bit, a 0 takes the
    // pattern's, so all three operands are read.
    EngBitBlt(to.so, from.so, nullptr, nullptr, nullptr, &all, &origin, nullptr, brush, nullptr,
              0xB8B8);
    benchmark::ClobberMemory();
  }
  Finish(state);
  platform::DeleteBrush(brush);
  EngUnlockSurface(pattern);
  EngDeleteSurface(reinterpret_cast<HSURF>(patternBitmap));
}

void BM_MemcpyBand24(benchmark::State& state) {
  std::vector<BYTE> from(static_cast<size_t>(kWidth) * 3 * kLines, 1);
  std::vector<BYTE> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void BM_MemsetBand1(benchmark::State& state) {
  // Rounded up to whole bytes: (4724 + 7) / 8 = 591 a line.
  std::vector<BYTE> to(static_cast<size_t>(kWidth + 7) / 8 * kLines);
  for (auto _ : state) {
    std::memset(to.data(), 0, to.size());
    benchmark::ClobberMemory();
  }
  Finish(state);
}

BENCHMARK(BM_EngCopyBits24);
BENCHMARK(BM_MemcpyBand24);
BENCHMARK(BM_EngPatCopySolid1);
BENCHMARK(BM_MemsetBand1);
BENCHMARK(BM_EngPatternRopWithSource8);

}  // namespace
