// Poppler, MuPDF and Ghostscript side by side: each opens the same PDF and rasterizes
// every page at 600 dpi in RGB and in grey, on the text page, the photo page and the
// mixed five-page document (made here with Cairo, the same on every run). Wall and process
// CPU time per document; "pages" is pages per second of wall time. MuPDF and Ghostscript
// render into one page buffer kept across pages; poppler-cpp's renderer allocates a new
// image for every page and cannot be given one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pdf_rasterizer.h"
#include "sample_pdfs.h"

namespace {

struct SampleFiles {
  std::string directory;
  std::string text, photo, mixed;

  SampleFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qd5293-pdfbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    text = directory + "/text.pdf";
    photo = directory + "/photo.pdf";
    mixed = directory + "/mixed.pdf";
    if (!qdsamples::WriteTextPagePdf(text) || !qdsamples::WritePhotoPagePdf(photo) ||
        !qdsamples::WriteMixedDocumentPdf(mixed)) {
      std::fprintf(stderr, "could not write the sample documents\n");
      std::abort();
    }
  }
  ~SampleFiles() {
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
};

const SampleFiles& Samples() {
  static SampleFiles files;
  return files;
}

void Run(benchmark::State& state, qdbench::RasterizeDocument rasterize, int document, bool grey) {
  const SampleFiles& files = Samples();
  const std::string& path = document == 0 ? files.text : document == 1 ? files.photo : files.mixed;
  int pages = 0;
  for (auto _ : state) {
    qdbench::RasterRun run;
    if (!rasterize(path, 600, grey, &run)) {
      state.SkipWithError("rasterizing failed");
      return;
    }
    benchmark::DoNotOptimize(run.checksum);
    pages = run.pages;
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(state.iterations() * pages),
                                               benchmark::Counter::kIsRate);
}

struct Renderer {
  const char* name;
  qdbench::RasterizeDocument rasterize;
};

const Renderer kRenderers[] = {
    {"poppler", qdbench::RasterizeWithPoppler},
    {"mupdf", qdbench::RasterizeWithMupdf},
    {"mupdf_aa", qdbench::RasterizeWithMupdfAntialiased},
    {"ghostscript", qdbench::RasterizeWithGhostscript},
};

const char* const kDocuments[] = {"text", "photo", "mixed5"};

const bool kRegistered = [] {
  for (int document = 0; document < 3; ++document) {
    for (int grey = 0; grey < 2; ++grey) {
      for (const Renderer& renderer : kRenderers) {
        const std::string name = std::string(renderer.name) + "/" + kDocuments[document] + "/" +
                                 (grey ? "grey" : "rgb") + "/600dpi";
        benchmark::RegisterBenchmark(name.c_str(), Run, renderer.rasterize, document, grey != 0)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
