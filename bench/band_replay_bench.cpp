// Band replay overhead: a 300-dpi letter-size colour page of many small calls (little filled
// rectangles, short strings, short lines) recorded with the drawing API and replayed through
// the recording test driver unbanded and in bands of several heights, beside the same calls
// drawn straight into one page bitmap with the engine's routines. Items are drawing calls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/platform/application/recording_driver.h"
#include "platform/drawing_api.h"
#include "platform/graphics_objects.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace {

constexpr LONG kWidth = 2550;
constexpr LONG kHeight = 3300;
constexpr int kRectangles = 4000;
constexpr int kStrings = 600;
constexpr int kLines = 1000;
constexpr int kCalls = kRectangles + kStrings + kLines;

// Output that keeps nothing: the bands are counted, not stored.
class NullOutput : public platform::JobOutput {
 public:
  bool Write(const void*, size_t bytes) override {
    written += bytes;
    return true;
  }
  bool Finish(std::string*) override { return true; }
  void Discard() override {}
  std::string LastError() const override { return {}; }
  size_t written = 0;
};

// A platform home of its own with a printer of the recording driver.
class Printer {
 public:
  Printer() {
    char pattern[] = "/tmp/qd5293-bench-XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("QD5293_HOME", home_.c_str(), 1);
    platform::PrinterRecord record{"Bench",         "Recording",           QD_TEST_MODULE_DIR,
                                   "recording.dat", "recording_driver.so", ""};
    platform::SavePrinter(record, nullptr);
    std::u16string name = u"Bench";
    OpenPrinterW(name.data(), &handle_, nullptr);
  }
  ~Printer() {
    ClosePrinter(handle_);
    std::filesystem::remove_all(home_);
  }
  HANDLE handle() const { return handle_; }

 private:
  std::string home_;
  HANDLE handle_ = nullptr;
};

platform::Rgb ColourOf(int i) {
  return {static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91), static_cast<BYTE>(i * 13)};
}

RECTL RectangleOf(int i) {
  const LONG x = (i * 97) % (kWidth - 20);
  const LONG y = (i * 61) % (kHeight - 20);
  return {x, y, x + 12, y + 9};
}

bool DrawPage(platform::PrintDocument& d, bool withText) {
  platform::TextStyle text;
  text.font.points = 9;
  platform::Pen pen;
  for (int i = 0; i < kRectangles; ++i) {
    if (!d.FillRectangle(RectangleOf(i), platform::Brush::Solid(ColourOf(i)))) return false;
  }
  for (int i = 0; withText && i < kStrings; ++i) {
    if (!d.DrawText({(i * 131) % (kWidth - 200), 40 + (i * 17) % (kHeight - 60)}, "Replay 123",
                    text))
      return false;
  }
  for (int i = 0; i < kLines; ++i) {
    const LONG x = (i * 53) % (kWidth - 40);
    const LONG y = (i * 29) % (kHeight - 40);
    if (!d.DrawLine({x, y}, {x + 30, y + (i % 30)}, pen)) return false;
  }
  return true;
}

void BM_RecordAndReplayPage(benchmark::State& state) {
  Printer printer;
  recording::RecordingSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.bandHeight = static_cast<LONG>(state.range(0));
  const bool withText = state.range(1) != 0;
  settings.format = BMF_24BPP;
  settings.hooks = recording::kAllHooks & ~HOOK_LINETO;
  const recording::RecordingDevmode record = [&] {
    recording::RecordingDevmode r{};
    r.dmPublic.dmSize = sizeof(DEVMODEW);
    r.dmPublic.dmDriverExtra = sizeof(recording::RecordingSettings);
    r.settings = settings;
    return r;
  }();
  std::string error;
  auto document = platform::PrintDocument::Open(
      printer.handle(), {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  if (document == nullptr ||
      !document->StartDocument("bench", std::make_unique<NullOutput>(), {}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!document->StartPage(&error) || !DrawPage(*document, withText) ||
        !document->EndPage(&error)) {
      state.SkipWithError((error + document->lastError()).c_str());
      return;
    }
  }
  document->EndDocument(&error);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          (withText ? kCalls : kRectangles + kLines));
}
BENCHMARK(BM_RecordAndReplayPage)
    ->ArgNames({"band", "text"})
    ->ArgsProduct({{0, 1024, 256, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The rectangles and lines of the page (without text) drawn straight into one page bitmap by
// the engine: what replay adds is the difference to BM_RecordAndReplayPage/band:0/text:0.
void BM_EngineDirect(benchmark::State& state) {
  HSURF handle = reinterpret_cast<HSURF>(
      EngCreateBitmap({kWidth, kHeight}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
  SURFOBJ* page = EngLockSurface(handle);
  for (auto _ : state) {
    for (int i = 0; i < kRectangles; ++i) {
      RECTL r = RectangleOf(i);
      const platform::Rgb c = ColourOf(i);
      BRUSHOBJ brush{ULONG{c.red} << 16 | ULONG{c.green} << 8 | c.blue, nullptr, 0};
      POINTL origin{0, 0};
      EngBitBlt(page, nullptr, nullptr, nullptr, nullptr, &r, nullptr, nullptr, &brush, &origin,
                0xF0F0);
    }
    BRUSHOBJ black{0, nullptr, 0};
    for (int i = 0; i < kLines; ++i) {
      const LONG x = (i * 53) % (kWidth - 40);
      const LONG y = (i * 29) % (kHeight - 40);
      EngLineTo(page, nullptr, &black, x, y, x + 30, y + (i % 30), nullptr, R2_COPYPEN);
    }
    benchmark::ClobberMemory();
  }
  EngUnlockSurface(page);
  EngDeleteSurface(handle);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kRectangles + kLines));
}
BENCHMARK(BM_EngineDirect)->Unit(benchmark::kMillisecond);

}  // namespace
