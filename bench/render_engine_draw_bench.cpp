// The rendering engine's stretches, paints and text into a band of an A4 page at 600 dpi, on
// both band formats, by the row-wise fast paths (fast/1) and by the generic per-pixel
// routines alone (fast/0). Items are destination pixels (text: glyph pixels covered), so
// items/s reads as pixels a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "exports.h"
#include "platform/graphics_objects.h"
#include "raster_paths.h"

namespace {

constexpr LONG kWidth = 4724;
constexpr LONG kLines = 148;

struct Picture {
  Picture(ULONG format, LONG width, LONG height)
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

bool Grey(const benchmark::State& state) { return state.range(0) != 0; }
void UsePath(const benchmark::State& state) { SetFastRasterPaths(state.range(1) != 0); }

void Stretch(benchmark::State& state, ULONG format, LONG sourceWidth, LONG sourceLines, ULONG mode,
             XLATEOBJ* xlate) {
  UsePath(state);
  Band band(Grey(state));
  Picture source(format, sourceWidth, sourceLines);
  RECTL to{0, 0, kWidth, kLines};
  RECTL from{0, 0, sourceWidth, sourceLines};
  for (auto _ : state) {
    VXDrvStretchBlt(band.context, band.so, source.so, nullptr, nullptr, xlate, nullptr, nullptr,
                    &to, &from, nullptr, mode);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kLines);
}

// A 300-dpi picture doubled onto the 600-dpi band.
void BM_StretchDouble24(benchmark::State& state) {
  Stretch(state, BMF_24BPP, kWidth / 2, kLines / 2, COLORONCOLOR, nullptr);
}

// A 1200-dpi picture halved, dropping pixels.
void BM_StretchHalveColorOnColor24(benchmark::State& state) {
  Stretch(state, BMF_24BPP, kWidth * 2, kLines * 2, COLORONCOLOR, nullptr);
}

// The same, averaging each pair.
void BM_StretchHalveHalftone24(benchmark::State& state) {
  Stretch(state, BMF_24BPP, kWidth * 2, kLines * 2, HALFTONE, nullptr);
}

// An 8-bit palette picture enlarged by 3/2.
void BM_StretchEnlarge8(benchmark::State& state) {
  static ULONG vector[256];
  for (ULONG i = 0; i < 256; ++i) vector[i] = i * 0x010305;
  static XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 256, vector};
  Stretch(state, BMF_8BPP, kWidth * 2 / 3, kLines * 2 / 3, COLORONCOLOR, &xlate);
}

void Paint(benchmark::State& state, BRUSHOBJ* brush, MIX mix, Band& band) {
  CLIPOBJ* clip = EngCreateClip();
  clip->iDComplexity = DC_RECT;
  clip->rclBounds = {0, 0, kWidth, kLines};
  POINTL origin{0, 0};
  for (auto _ : state) {
    VXDrvPaint(band.context, band.so, clip, brush, &origin, mix);
    benchmark::ClobberMemory();
  }
  EngDeleteClip(clip);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kLines);
}

void BM_PaintSolidXor(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  BRUSHOBJ solid{0x336699, nullptr, 0};
  Paint(state, &solid, R2_XORPEN | (R2_XORPEN << 8), band);
}

// A hatch whose lines are copied and whose gaps are left. (The band has no device here to
// enlarge hatches with, so the hatch stays 8 × 8; the work a pixel is the same.)
void BM_PaintHatchOverBackground(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  VXSetStretchBrushRate(band.context, 100);
  Picture hatch(BMF_1BPP, 8, 8);
  ULONG colours[2] = {0xFFFFFF, 0x0000FF};
  XLATEOBJ xlate{0, XO_TABLE, PAL_INDEXED, PAL_BGR, 2, colours};
  BRUSHOBJ* brush = platform::CreatePatternBrush(nullptr, hatch.so, nullptr, &xlate, HS_CROSS);
  VXDrvRealizeBrush(band.context, brush, band.so, hatch.so, nullptr, &xlate, HS_CROSS);
  Paint(state, brush, R2_COPYPEN | (R2_NOP << 8), band);
  platform::DeleteBrush(brush);
}

// Lines of 10-point text at 600 dpi: glyphs of 50 × 70 pixels, a third of their bits set.
void BM_TextSolid(benchmark::State& state) {
  UsePath(state);
  Band band(Grey(state));
  constexpr LONG kGlyphWidth = 50, kGlyphHeight = 70;
  const LONG rowBytes = (kGlyphWidth + 7) / 8;
  std::vector<BYTE> storage(sizeof(GLYPHBITS) + static_cast<size_t>(rowBytes * kGlyphHeight));
  auto* bits = reinterpret_cast<GLYPHBITS*>(storage.data());
  bits->ptlOrigin = {0, -kGlyphHeight};
  bits->sizlBitmap = {kGlyphWidth, kGlyphHeight};
  for (LONG i = 0; i < rowBytes * kGlyphHeight; ++i)
    bits->aj[i] = static_cast<BYTE>(0x92 >> (i % 3));
  GLYPHDEF definition{bits};
  std::vector<GLYPHPOS> glyphs;
  for (LONG line = 0; line < 2; ++line) {
    for (LONG x = 0; x + kGlyphWidth <= kWidth; x += kGlyphWidth) {
      glyphs.push_back({0, &definition, {x, kGlyphHeight + line * kGlyphHeight}});
    }
  }
  STROBJ* string = platform::CreateStringObject(glyphs.data(), static_cast<ULONG>(glyphs.size()),
                                                nullptr, FALSE);
  FONTOBJ font{};
  BRUSHOBJ fore{0x102030, nullptr, 0};
  BRUSHOBJ back{0xFFFFFF, nullptr, 0};
  POINTL origin{0, 0};
  for (auto _ : state) {
    VXDrvTextOut(band.context, band.so, string, &font, nullptr, nullptr, nullptr, &fore, &back,
                 &origin, R2_COPYPEN);
    benchmark::ClobberMemory();
  }
  platform::DeleteStringObject(string);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(glyphs.size()) * kGlyphWidth * kGlyphHeight);
}

void BandsAndPaths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"grey", "fast"});
  for (int grey : {0, 1}) {
    for (int fast : {1, 0}) b->Args({grey, fast});
  }
}

BENCHMARK(BM_StretchDouble24)->Apply(BandsAndPaths);
BENCHMARK(BM_StretchHalveColorOnColor24)->Apply(BandsAndPaths);
BENCHMARK(BM_StretchHalveHalftone24)->Apply(BandsAndPaths);
BENCHMARK(BM_StretchEnlarge8)->Apply(BandsAndPaths);
BENCHMARK(BM_PaintSolidXor)->Apply(BandsAndPaths);
BENCHMARK(BM_PaintHatchOverBackground)->Apply(BandsAndPaths);
BENCHMARK(BM_TextSolid)->Apply(BandsAndPaths);

}  // namespace
