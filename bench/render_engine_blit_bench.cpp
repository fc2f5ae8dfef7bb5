// The rendering engine's bit-block transfers through VXDrvBitBlt and VXDrvCopyBits into a
// band of an A4 page at 600 dpi, on both band formats, by the row-wise fast paths (fast/1)
// and by the generic per-pixel routines alone (fast/0); beside them a memcpy or memset of the
// band's bytes in the same program. Items are pixels: items/s reads as pixels a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "exports.h"
#include "platform/graphics_objects.h"
#include "raster_paths.h"

namespace {

constexpr LONG kWidth = 4724;
constexpr LONG kLines = 148;

// A locked engine bitmap of the band's size, filled with a repeatable sequence.
struct Picture {
  Picture(ULONG format, LONG width = kWidth, LONG height = kLines)
      : handle(reinterpret_cast<HSURF>(
            EngCreateBitmap({width, height}, 0, format, BMF_TOPDOWN, nullptr))),
        so(EngLockSurface(handle)) {
    auto* bits = static_cast<BYTE*>(so->pvBits);
    for (ULONG i = 0; i < so->cjBits; ++i) bits[i] = static_cast<BYTE>(i * 7 + (i >> 9));
  }
  ~Picture() {
    EngUnlockSurface(so);
    EngDeleteSurface(handle);
  }
  HSURF handle;
  SURFOBJ* so;
};

// A context with its band locked (drawing calls name the band itself as their target).
struct Band {
  explicit Band(bool grey) {
    context = VXInitializeContext(nullptr, VX_CONTEXT_PRINTER);
    VXCreateSuface(context, 1, grey ? 8 : 24, grey ? VX_BAND_GRAY8 : VX_BAND_COLOR24,
                   grey ? VX_FLAG_RED_LOW : VX_FLAG_BLUE_LOW, kWidth, kLines);
    context->lockedBand = EngLockSurface(context->bandBitmap);
    so = context->lockedBand;
  }
  ~Band() { VXCloseContext(context); }
  RenderContext* context;
  SURFOBJ* so;
};

// An 8 × 8 pattern brush realized by the engine for the band.
struct PatternBrush {
  PatternBrush(Band& band) : pattern(BMF_24BPP, 8, 8) {
    brush = platform::CreatePatternBrush(nullptr, pattern.so, nullptr, nullptr, HS_DDI_MAX);
    VXDrvRealizeBrush(band.context, brush, band.so, pattern.so, nullptr, nullptr, HS_DDI_MAX);
  }
  ~PatternBrush() { platform::DeleteBrush(brush); }
  Picture pattern;
  BRUSHOBJ* brush;
};

void Finish(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kLines);
}

bool Grey(const benchmark::State& state) { return state.range(0) != 0; }

void UsePath(const benchmark::State& state) { SetFastRasterPaths(state.range(1) != 0); }

void Transfer(benchmark::State& state, Band& band, SURFOBJ* source, SURFOBJ* mask, BRUSHOBJ* brush,
              ROP4 rop4) {
  RECTL all{0, 0, kWidth, kLines};
  POINTL origin{0, 0};
  for (auto _ : state) {
    if (rop4 == 0xCCCC && mask == nullptr) {
      VXDrvCopyBits(band.context, band.so, source, nullptr, nullptr, &all, &origin);
    } else {
      VXDrvBitBlt(band.context, band.so, source, mask, nullptr, nullptr, &all, &origin, &origin,
                  brush, &origin, rop4);
    }
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void BM_SourceCopy24(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  Picture source(BMF_24BPP);
  Transfer(state, band, source.so, nullptr, nullptr, 0xCCCC);
}

void BM_SourceCopy32(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  Picture source(BMF_32BPP);
  Transfer(state, band, source.so, nullptr, nullptr, 0xCCCC);
}

void BM_SolidPatternCopy(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  BRUSHOBJ solid{0x336699, nullptr, 0};
  Transfer(state, band, nullptr, nullptr, &solid, 0xF0F0);
}

// PSDPxax: the pattern where the source is 1, the destination where it is 0.
void BM_PatternRop3WithSource(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  Picture source(BMF_24BPP);
  PatternBrush brush(band);
  Transfer(state, band, source.so, nullptr, brush.brush, 0xB8B8);
}

// The source copied where the mask bit is 1, the destination kept where it is 0.
void BM_MaskedRop4(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  Picture source(BMF_24BPP);
  Picture mask(BMF_1BPP);
  Transfer(state, band, source.so, mask.so, nullptr, 0xAACC);
}

// The band's bytes, copied and set whole.
void BM_MemcpyBand(benchmark::State& state) {
  size_t bytes = static_cast<size_t>(kWidth) * kLines * (Grey(state) ? 1 : 3);
  std::vector<BYTE> from(bytes, 1);
  std::vector<BYTE> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  Finish(state);
}

void BM_MemsetBand(benchmark::State& state) {
  size_t bytes = static_cast<size_t>(kWidth) * kLines * (Grey(state) ? 1 : 3);
  std::vector<BYTE> to(bytes);
  for (auto _ : state) {
    std::memset(to.data(), 0x5A, bytes);
    benchmark::ClobberMemory();
  }
  Finish(state);
}

// Arguments: grey band (0 colour, 1 grey), fast paths (0 generic, 1 fast).
void BandsAndPaths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"grey", "fast"});
  for (int grey : {0, 1}) {
    for (int fast : {1, 0}) b->Args({grey, fast});
  }
}

BENCHMARK(BM_SourceCopy24)->Apply(BandsAndPaths);
BENCHMARK(BM_SourceCopy32)->Apply(BandsAndPaths);
BENCHMARK(BM_SolidPatternCopy)->Apply(BandsAndPaths);
BENCHMARK(BM_PatternRop3WithSource)->Apply(BandsAndPaths);
BENCHMARK(BM_MaskedRop4)->Apply(BandsAndPaths);
BENCHMARK(BM_MemcpyBand)->ArgName("grey")->Arg(0)->Arg(1);
BENCHMARK(BM_MemsetBand)->ArgName("grey")->Arg(0)->Arg(1);

}  // namespace
