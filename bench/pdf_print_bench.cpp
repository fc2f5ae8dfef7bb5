// PDF documents to printer data: every page of the sample PDFs (text, photo, five mixed
// pages; made with Cairo, the same on every run) rendered by the document input library on
// one thread at 600 dpi in 24-bit colour, placed on the printable area of an A4 sheet
// (4724 x 6804 pixels), and printed page by page through the spool side (RB3817um.so,
// print mode 4, Compress on) into a job output that counts the bytes. "pages" is pages per
// second. scripts/bench.sh runs Ghostscript's colour page-printer device on the same files:
// with QD5293_BENCH_DOCUMENTS set, the documents are written into that directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "document_input/document.h"
#include "sample_pdfs.h"
#include "spool_side.h"

namespace {

using namespace docinput;

constexpr PrintableArea kA4At600{4724, 6804, 600};

std::string DocumentDirectory() {
  static const std::string directory = [] {
    if (const char* chosen = std::getenv("QD5293_BENCH_DOCUMENTS")) {
      std::filesystem::create_directories(chosen);
      return std::string(chosen);
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qd5293-pdfbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return directory;
}

std::string Sample(const char* name) {
  static const bool written = [] {
    const std::string d = DocumentDirectory();
    if (!qdsamples::WriteTextPagePdf(d + "/text.pdf") ||
        !qdsamples::WritePhotoPagePdf(d + "/photo.pdf") ||
        !qdsamples::WriteMixedDocumentPdf(d + "/mixed5.pdf")) {
      std::fprintf(stderr, "could not write the sample documents\n");
      std::abort();
    }
    return true;
  }();
  (void)written;
  return DocumentDirectory() + "/" + name + ".pdf";
}

void PrintPdf(benchmark::State& state, const std::string& path) {
  InputError error;
  OpenOptions options;
  options.renderThreads = 1;
  std::unique_ptr<Document> document = OpenDocument(path, options, &error);
  if (!document) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  qdbench::SpoolSide& spooler = qdbench::Spooler();
  spooler.settings.dmPrivate.Compress = 1;
  Bitmap bitmap;
  bool failed = false;
  auto render = [&](size_t page) {
    PagePlacement placement;
    const int index = static_cast<int>(page);
    if (!PlacePage(document->pageSize(index), kA4At600, PlacementMode::kFit,
                   OrientationPolicy::kAutoRotate, &placement, &error) ||
        !document->renderPage(index, placement, PixelFormat::kBgr24, &bitmap, &error)) {
      failed = true;
    }
    return qdbench::ColourPage{bitmap.pixels, static_cast<size_t>(bitmap.stride), bitmap.width,
                               bitmap.height};
  };
  size_t printed = 0;
  try {
    for (auto _ : state) {
      printed = spooler.PrintDocument(static_cast<size_t>(document->pageCount()), render);
      if (failed) {
        state.SkipWithError(error.message.c_str());
        return;
      }
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["printer bytes"] = static_cast<double>(printed);
  state.counters["pages"] = benchmark::Counter(
      static_cast<double>(state.iterations() * document->pageCount()), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
  for (const char* name : {"text", "photo", "mixed5"}) {
    benchmark::RegisterBenchmark((std::string("PdfPrint/") + name).c_str(),
                                 [name](benchmark::State& state) { PrintPdf(state, Sample(name)); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
