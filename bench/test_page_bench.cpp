// The built-in test page (both pages) drawn with the application drawing API and rendered by
// the graphics driver band by band into the spool record stream, per print mode: the 600-dpi
// modes 4, 5 (black-text plane) and 12 (grey) on A4, and for comparison the 300-dpi modes
// and the whole driver set (the spool side's block coding and compression too) in mode 5.
// The job's data go to an output that only counts them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "platform/drawing_api.h"
#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/winspool.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "test_page/test_page.h"

namespace {

class CountingOutput : public platform::JobOutput {
 public:
  explicit CountingOutput(size_t* bytes) : bytes_(bytes) {}
  bool Write(const void*, size_t bytes) override {
    *bytes_ += bytes;
    return true;
  }
  bool Finish(std::string*) override { return true; }
  void Discard() override {}
  std::string LastError() const override { return {}; }

 private:
  size_t* bytes_;
};

// The test page printed on the benchmarks' printer.
class Printer {
 public:
  // Prints the test page; the bytes of the job's data.
  size_t Print(SHORT color, SHORT resolution, LONG specialText, bool rawSpool) {
    DriverDevmode settings = printer_.defaults();
    settings.dmPublic.dmColor = color;
    settings.dmPrivate.Resolution = resolution;
    settings.dmPrivate.SpecialText = specialText;
    std::string error;
    auto document = platform::PrintDocument::Open(
        printer_.handle(), {reinterpret_cast<const BYTE*>(&settings), sizeof settings}, &error);
    if (document == nullptr) throw std::runtime_error(error);
    size_t bytes = 0;
    platform::JobOptions options;
    options.bypassSpoolModule = rawSpool;
    if (!document->StartDocument("bench", std::make_unique<CountingOutput>(&bytes), options,
                                 &error) ||
        !test_page::PrintTestPage(*document, &error) || !document->EndDocument(&error)) {
      throw std::runtime_error(error);
    }
    return bytes;
  }

 private:
  qdbench::BenchPrinter printer_;
};

Printer& ThePrinter() {
  static Printer printer;
  return printer;
}

// Arguments: print mode, dmColor, Resolution, SpecialText, whole driver set (0: raw spool).
void BM_TestPage(benchmark::State& state) {
  const bool rawSpool = state.range(4) == 0;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes =
        ThePrinter().Print(static_cast<SHORT>(state.range(1)), static_cast<SHORT>(state.range(2)),
                           static_cast<LONG>(state.range(3)), rawSpool);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pages"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetLabel("mode " + std::to_string(state.range(0)) +
                 (rawSpool ? ", bands" : ", whole driver set"));
}

}  // namespace

// 600 dpi.
BENCHMARK(BM_TestPage)
    ->Args({4, 2, -4, 1, 0})
    ->Args({5, 2, -4, 0, 0})
    ->Args({12, 1, -4, 0, 0})
    ->Args({5, 2, -4, 0, 1})
    ->Unit(benchmark::kMillisecond);
// 300 dpi.
BENCHMARK(BM_TestPage)
    ->Args({0, 2, -2, 1, 0})
    ->Args({1, 2, -2, 0, 0})
    ->Args({2, 2, -1, 1, 0})
    ->Args({3, 2, -1, 0, 0})
    ->Args({8, 1, -2, 0, 0})
    ->Args({26, 1, -1, 0, 0})
    ->Unit(benchmark::kMillisecond);
