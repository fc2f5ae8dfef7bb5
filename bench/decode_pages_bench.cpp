// The virtual printer's cost per page on the built-in test page (2 pages, A4) printed through
// the whole driver set in the 600-dpi modes 5, 4 and 12 and the 300-dpi modes 1 and 8:
// decoding to PNG files as `qd5293 decode` does (pages side by side, each page's rows composed
// beside its compression) and one page after the other in turn; and the parts of a page's
// time, composing its rows from the kept block rows and deflating them (the floor of a page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "platform/drawing_api.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/winspool.h"
#include "printer_stream/png_pages.h"
#include "printer_stream/png_stream.h"
#include "printer_stream/stream_decoder.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "test_page/test_page.h"

namespace {

namespace fs = std::filesystem;

class MemoryOutput : public platform::JobOutput {
 public:
  explicit MemoryOutput(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  bool Write(const void* data, size_t bytes) override {
    const auto* at = static_cast<const uint8_t*>(data);
    bytes_->insert(bytes_->end(), at, at + bytes);
    return true;
  }
  bool Finish(std::string*) override { return true; }
  void Discard() override {}
  std::string LastError() const override { return {}; }

 private:
  std::vector<uint8_t>* bytes_;
};

// The printer data of the test page per print mode, printed once on a printer of the build's
// driver directory in a temporary platform home, which also takes the pictures.
class Streams {
 public:
  Streams() {
    for (const PhysicalPaper* p = printer_.model()->PaperInfoList; p != nullptr; p = p->next) {
      options.sheets.push_back({p->PaperId, p->Width, p->Length});
    }
  }

  // The test page in print mode `mode` (5, 4, 12, 1 or 8).
  const std::vector<uint8_t>& Of(int mode) {
    std::vector<uint8_t>& stream = streams_[mode];
    if (!stream.empty()) return stream;
    DriverDevmode settings = printer_.defaults();
    settings.dmPublic.dmColor = mode == 12 || mode == 8 ? 1 : 2;
    settings.dmPrivate.Resolution = mode == 1 || mode == 8 ? -2 : -4;
    settings.dmPrivate.SpecialText = mode == 4 ? 1 : 0;
    std::string error;
    auto document = platform::PrintDocument::Open(
        printer_.handle(), {reinterpret_cast<const BYTE*>(&settings), sizeof settings}, &error);
    if (document == nullptr ||
        !document->StartDocument("bench", std::make_unique<MemoryOutput>(&stream), {}, &error) ||
        !test_page::PrintTestPage(*document, &error) || !document->EndDocument(&error)) {
      throw std::runtime_error(error);
    }
    return stream;
  }

  fs::path Directory(const std::string& name) const { return fs::path(printer_.home()) / name; }

  printer_stream::DecodeOptions options;

 private:
  qdbench::BenchPrinter printer_;
  std::map<int, std::vector<uint8_t>> streams_;
};

Streams& TheStreams() {
  static Streams streams;
  return streams;
}

// Arguments: print mode, pages at once (1: one after the other, rows composed in turn).
void BM_DecodeToPngFiles(benchmark::State& state) {
  Streams& streams = TheStreams();
  const auto& stream = streams.Of(static_cast<int>(state.range(0)));
  const fs::path directory = streams.Directory("pages");
  fs::create_directories(directory);
  size_t pages = 0;
  for (auto _ : state) {
    const auto report = printer_stream::DecodeToPngFiles(stream, streams.options, directory,
                                                         static_cast<unsigned>(state.range(1)));
    if (!report.complete()) state.SkipWithError("the test page does not decode");
    pages = report.pages.size();
  }
  state.counters["pages"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel("mode " + std::to_string(state.range(0)));
}

// The planes of the test page's first page with its block rows kept, as the decoder hands them.
class FirstPage : public printer_stream::PageSink {
 public:
  bool WritePage(printer_stream::PageRecord&, const printer_stream::PagePlanes&,
                 std::string&) override {
    return true;
  }
  bool TakePage(printer_stream::PageRecord& page,
                std::unique_ptr<printer_stream::PagePlanes>& planes, std::string&) override {
    if (planes_ == nullptr) {
      planes_ = std::move(planes);
      picture_ = page.picture;
    }
    return true;
  }
  std::unique_ptr<printer_stream::PagePlanes> planes_;
  printer_stream::PagePicture picture_;
};

FirstPage& PageOf(int mode) {
  static std::map<int, FirstPage> pages;
  FirstPage& page = pages[mode];
  if (page.planes_ == nullptr) {
    printer_stream::DecodeStream(TheStreams().Of(mode), TheStreams().options, &page);
  }
  return page;
}

// Every line of the page image composed from the kept block rows: what the thread beside a
// page's compression does, less the white margins.
void BM_ComposeLines(benchmark::State& state) {
  const printer_stream::PagePlanes& planes = *PageOf(static_cast<int>(state.range(0))).planes_;
  std::vector<uint8_t> line(static_cast<size_t>(planes.width()) * 3);
  for (auto _ : state) {
    for (int y = 0; y < planes.length(); ++y) planes.ComposeLine(y, line.data());
    benchmark::DoNotOptimize(line.data());
  }
  state.SetLabel("mode " + std::to_string(state.range(0)) + ", one page");
}

// The page's picture (the sheet with the image) deflated into a PNG file on /dev/null: the
// one stream that a page's time cannot go below.
void BM_DeflatePicture(benchmark::State& state) {
  FirstPage& page = PageOf(static_cast<int>(state.range(0)));
  const printer_stream::PagePicture& picture = page.picture_;
  const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(picture.height), 0xFF);
  for (int y = 0; y < page.planes_->length(); ++y) {
    page.planes_->ComposeLine(y, rows.data() + rowBytes * static_cast<size_t>(y + picture.imageY) +
                                     3 * static_cast<size_t>(picture.imageX));
  }
  FILE* null = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    printer_stream::PngStream png(null);
    std::string error;
    bool ok = png.Begin(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                        23622, error);
    for (int y = 0; ok && y < picture.height; ++y)
      ok = png.AddRow(rows.data() + rowBytes * static_cast<size_t>(y), error);
    if (!ok || !png.Finish(error)) state.SkipWithError(error.c_str());
  }
  std::fclose(null);
  state.SetLabel("mode " + std::to_string(state.range(0)) + ", one page");
}

}  // namespace

BENCHMARK(BM_DecodeToPngFiles)
    ->ArgsProduct({{5, 4, 12, 1, 8}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ComposeLines)->Arg(5)->Arg(4)->Arg(12)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflatePicture)->Arg(5)->Arg(12)->Arg(8)->Unit(benchmark::kMillisecond);
