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

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "band_samples.h"
#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "shared/spool_records.h"

namespace {

using qdbench::Band;
using qdbench::BandKind;

constexpr LONG kPageWidth = 4961;
constexpr LONG kPageLength = 7014;
constexpr LONG kBandHeight = 136;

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

// A printer of the build's driver directory whose jobs go through RB3817um.so, in a
// temporary platform home, and its default job settings.
class SpoolSide {
 public:
  SpoolSide() {
    char pattern[] = "/tmp/qd5293-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary home");
    home_ = pattern;
    setenv("QD5293_HOME", home_.c_str(), 1);
    platform::PrinterRecord record{"Bench Printer", "QD5293", QD_BENCH_DRIVER_DIR,
                                   "QD5293.epd",    "QD5293km.so", "RB3817ui.so"};
    const std::u16string module = u"RB3817um.so";
    const auto* bytes = reinterpret_cast<const BYTE*>(module.c_str());
    record.data["SPLUserModePrinterDriver"] = {
        REG_SZ, std::vector<BYTE>(bytes, bytes + (module.size() + 1) * sizeof(char16_t))};
    printer_ = platform::OpenUnlistedPrinter(record);
    if (printer_ == nullptr) throw std::runtime_error("cannot open the printer");
    // Kept loaded, so that a job does not load the module afresh.
    const std::u16string path = platform::ToUtf16(std::string(QD_BENCH_DRIVER_DIR) + "/RB3817um.so");
    module_ = LoadLibraryW(path.c_str());
    EpdInfo* model = CreateEpdInfo(printer_, u"Bench Printer", EPD_READ_ALL);
    if (model == nullptr || !SetDefaultDEVMODE(&settings, model, FALSE)) {
      throw std::runtime_error("no default settings");
    }
    DestroyEpdInfo(model);
    settings.dmPrivate.PrintPaper = 9;  // A4
  }
  ~SpoolSide() {
    if (module_ != nullptr) FreeLibrary(module_);
    ClosePrinter(printer_);
    std::filesystem::remove_all(home_);
  }

  // Prints one page of the band bytes; returns the printer data's size.
  size_t PrintPage(const Band& page) {
    size_t printed = 0;
    std::string error;
    HANDLE job = platform::StartPrintJob(printer_, std::make_unique<CountingOutput>(&printed), {},
                                         &error);
    if (job == nullptr) throw std::runtime_error(error);
    PaperInfo paper = Paper();
    platform::StartJobPage(job);
    Record(SpoolRecord::Devmode, &settings, sizeof settings);
    Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
    Name(SpoolRecord::StartDoc);
    const LONG bands = (kPageLength + kBandHeight - 1) / kBandHeight;
    for (LONG band = 0; band < bands; ++band) {
      const LONG top = band * kBandHeight;
      const LONG rows = std::min(kBandHeight, kPageLength - top);
      ImageSizeRecord size{rows * static_cast<LONG>(page.stride), rows};
      Record(SpoolRecord::ImageSize, &size, sizeof size);
      Name(SpoolRecord::ColorImage);
      for (LONG y = top; y < top + rows; ++y) Write(&page.bytes[size_t{page.stride} * y], page.stride);
      Name(SpoolRecord::ColorImageEnd);
      if (band == bands - 1) Name(SpoolRecord::EndPage);
      Name(SpoolRecord::NextBand);
    }
    platform::EndJobPage(job);
    Name(SpoolRecord::EndDoc);
    if (!platform::EndPrintJob(job, &error)) throw std::runtime_error(error);
    return printed;
  }

  DriverDevmode settings{};

 private:
  static PaperInfo Paper() {
    PaperInfo paper{};
    paper.PrintMode = 4;
    paper.Orientation = 1;
    paper.Scaling = 10000;
    paper.Resolution = 600;
    paper.PaperWidth = 2100;
    paper.PaperLength = 2970;
    paper.PageWidthPixels = paper.ImageWidthPixels = paper.SurfaceWidth = kPageWidth;
    paper.PageLengthPixels = paper.ImageLengthPixels = kPageLength;
    paper.BandHeight = kBandHeight;
    return paper;
  }
  void Write(const void* data, size_t bytes) {
    DWORD written = 0;
    EngWritePrinter(printer_, const_cast<void*>(data), static_cast<DWORD>(bytes), &written);
  }
  void Name(LONG id) {
    char name[SPOOL_NAME_SIZE];
    QueryUmpdCommandName(name, sizeof name, id);
    Write(name, sizeof name);
  }
  void Record(LONG id, const void* payload, size_t bytes) {
    Name(id);
    Write(payload, bytes);
  }

  std::string home_;
  HANDLE printer_ = nullptr;
  HMODULE module_ = nullptr;
};

SpoolSide& Spooler() {
  static SpoolSide spooler;
  return spooler;
}

const Band& Page(BandKind kind) {
  static const Band photo = qdbench::ColourBand(BandKind::Photo, kPageWidth, kPageLength);
  static const Band text = qdbench::ColourBand(BandKind::Text, kPageWidth, kPageLength);
  static const Band blank = qdbench::ColourBand(BandKind::Blank, kPageWidth, kPageLength);
  return kind == BandKind::Photo ? photo : kind == BandKind::Text ? text : blank;
}

void Report(benchmark::State& state, const Band& page) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.bytes.size()));
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_SpoolPage(benchmark::State& state, BandKind kind, bool compress) {
  const Band& page = Page(kind);
  SpoolSide& spooler = Spooler();
  spooler.settings.dmPrivate.Compress = compress ? 1 : 0;
  size_t printed = 0;
  for (auto _ : state) printed = spooler.PrintPage(page);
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

BENCHMARK_CAPTURE(BM_SpoolPage, Photo, BandKind::Photo, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, PhotoRaw, BandKind::Photo, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, Text, BandKind::Text, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, TextRaw, BandKind::Text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpoolPage, Blank, BandKind::Blank, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
