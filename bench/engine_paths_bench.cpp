// The graphics engine's path rasterization over one 600-dpi colour band: a filled polygon of
// many edges by both fill rules, a wide stroke with round joins and caps, and a halftoned
// stretch onto a 1-bit band. Items are target pixels of the band.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/graphics_objects.h"
#include "platform/winddi.h"

namespace {

// Times three path and stretch calls that redraw the same shape onto one band in every iteration.
// Each benchmark builds its geometry or source picture first, wraps it in the engine's objects,
// runs the timed loop and then releases them. Finish counts the whole band whatever the shape
// covers, so a rate compares runs of one benchmark better than it compares different shapes.
constexpr LONG kWidth = 4724;
constexpr LONG kLines = 148;

struct Band {
  explicit Band(ULONG format)
      : handle(reinterpret_cast<HSURF>(
            EngCreateBitmap({kWidth, kLines}, 0, format, BMF_TOPDOWN, nullptr))),
        so(EngLockSurface(handle)) {}
  // The surface is unlocked before the bitmap behind it is deleted.
  ~Band() {
    EngUnlockSurface(so);
    EngDeleteSurface(handle);
  }
  HSURF handle;
  SURFOBJ* so;
};

// A wavy ring across the band: many slanted edges in every row.
std::vector<POINTFIX> Ring(int points) {
  std::vector<POINTFIX> ring;
  for (int i = 0; i < points; ++i) {
    // The angle goes round once while the radius swings 37 times between 2080 and 2320. Dividing
    // the height by 30 flattens the ring to the band, with its crests reaching about 3 lines past
    // the top and bottom, so clipping is exercised too.
    const double a = i * 2 * 3.14159265358979 / points;
    const double r = 2200 + 120 * std::sin(a * 37);
    // FIX has four fraction bits, hence the 16: point 0 lies at (4562, 74) and is stored as
    // (72992, 1184).
    ring.push_back({static_cast<FIX>((2362 + r * std::cos(a)) * 16),
                    static_cast<FIX>((74 + r * std::sin(a) / 30) * 16)});
  }
  return ring;
}

void Finish(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kLines);
}

void BM_EngFillPath(benchmark::State& state) {
  Band band(BMF_24BPP);
  std::vector<POINTFIX> ring = Ring(2000);
  // One record both begins and ends the subpath. It points into ring, which therefore stays alive
  // and unchanged while the path is in use.
  PATHDATA record{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, static_cast<ULONG>(ring.size()),
                  ring.data()};
  PATHOBJ* path = platform::CreatePathObject(&record, 1);
  BRUSHOBJ brush{0x336699, nullptr, 0};
  // The ring goes round its centre once without crossing itself, so both rules cover practically
  // the same area and differ in the work of deciding it.
  const FLONG mode = state.range(0) != 0 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  for (auto _ : state) {
    EngFillPath(band.so, path, nullptr, &brush, nullptr, R2_COPYPEN, mode);
    benchmark::ClobberMemory();
  }
  platform::DeletePathObject(path);
  Finish(state);
}
BENCHMARK(BM_EngFillPath)->ArgName("winding")->Arg(0)->Arg(1);

void BM_EngStrokePathWide(benchmark::State& state) {
  Band band(BMF_24BPP);
  std::vector<POINTFIX> zigzag;
  for (LONG x = 0; x < kWidth; x += 40) zigzag.push_back({x * 16, (x / 40 % 2 ? 20 : 128) * 16});
  // Without PD_CLOSEFIGURE the path stays open, so its two ends get caps.
  PATHDATA record{PD_BEGINSUBPATH | PD_ENDSUBPATH, static_cast<ULONG>(zigzag.size()),
                  zigzag.data()};
  PATHOBJ* path = platform::CreatePathObject(&record, 1);
  BRUSHOBJ brush{0x993366, nullptr, 0};
  LINEATTRS la{};
  la.fl = LA_GEOMETRIC;
  la.iJoin = JOIN_ROUND;
  la.iEndCap = ENDCAP_ROUND;
  la.elWidth.e = 12;
  for (auto _ : state) {
    EngStrokePath(band.so, path, nullptr, nullptr, &brush, nullptr, &la, R2_COPYPEN);
    benchmark::ClobberMemory();
  }
  platform::DeletePathObject(path);
  Finish(state);
}
BENCHMARK(BM_EngStrokePathWide);

void BM_EngStretchBltHalftone(benchmark::State& state) {
  Band target(BMF_1BPP);
  // Both divide exactly, to 1181 x 37, so the stretch enlarges four times each way.
  const LONG sw = kWidth / 4, sh = kLines / 4;
  HSURF photo =
      reinterpret_cast<HSURF>(EngCreateBitmap({sw, sh}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
  SURFOBJ* source = EngLockSurface(photo);
  for (LONG y = 0; y < sh; ++y) {
    auto* row = static_cast<BYTE*>(source->pvScan0) + y * source->lDelta;
    // The cast wraps modulo 256, giving repeating ramps instead of a flat picture.
    for (LONG x = 0; x < 3 * sw; ++x) row[x] = static_cast<BYTE>(x * 7 + y * 3);
  }
  ULONG colours[2] = {0x000000, 0xFFFFFF};
  HPALETTE bgr = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  HPALETTE mono = EngCreatePalette(PAL_INDEXED, 2, colours, 0, 0, 0);
  XLATEOBJ* xlate = platform::CreateXlateObj(bgr, mono);
  RECTL to{0, 0, kWidth, kLines};
  RECTL from{0, 0, sw, sh};
  POINTL origin{0, 0};
  for (auto _ : state) {
    EngStretchBlt(target.so, source, nullptr, nullptr, xlate, nullptr, &origin, &to, &from, nullptr,
                  HALFTONE);
    benchmark::ClobberMemory();
  }
  // The translation goes before the two palettes it was made from.
  platform::DeleteXlateObj(xlate);
  EngDeletePalette(bgr);
  EngDeletePalette(mono);
  EngUnlockSurface(source);
  EngDeleteSurface(photo);
  Finish(state);
}
BENCHMARK(BM_EngStretchBltHalftone);

}  // namespace
