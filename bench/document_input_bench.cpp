// The document input library on the print path: every page of the sample PDFs (made with
// Cairo, the same on every run) and photos from JPEG files placed on the printable area of
// an A4 sheet at 600 dpi (4724 x 6804 pixels) in RGB and grey, into one bitmap kept from
// page to page as the print path keeps it, with PDF bands rasterized by 1, 2 or all cores
// ("threads:0"; pictures are always scaled on one). "pages" is pages per second. The camera
// pages are A4 landscape PDF pages filled by one 6-megapixel 4:2:2 photograph, as cameras
// write it (baseline), re-saved progressive, and in Adobe's CMYK (progressive): turned a
// quarter onto the sheet, so that the bands ask a progressive picture for columns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document_input/document.h"
#include "jpeg_pdfs.h"
#include "sample_images.h"
#include "sample_pdfs.h"

namespace {

using namespace docinput;

constexpr PrintableArea kA4At600{4724, 6804, 600};
constexpr int kCameraWidth = 3000;
constexpr int kCameraHeight = 2000;

struct SampleFiles {
  std::string directory;
  std::string text, photo, mixed, smallPhoto, largePhoto;
  std::string cameraBaseline, cameraProgressive, cameraCmyk;

  static void WriteJpeg(const std::string& path, int width, int height) {
    const std::string jpeg =
        qdsamples::EncodeJpeg(width, height, qdsamples::MakePhotoPixels(width, height), {});
    std::ofstream(path, std::ios::binary)
        .write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
  }

  static bool WriteCameraPage(const std::string& path, const std::vector<uint8_t>& samples,
                              const qdsamples::JpegOptions& options) {
    qdsamples::PdfJpegPage page;
    page.width = 841.89;
    page.height = 595.276;
    qdsamples::PdfJpeg picture;
    picture.jpeg = qdsamples::EncodeJpeg(kCameraWidth, kCameraHeight, samples, options);
    picture.width = kCameraWidth;
    picture.height = kCameraHeight;
    picture.components = options.components;
    picture.invertedDecode = options.components == 4;
    const double fill[6] = {page.width, 0, 0, page.height, 0, 0};
    std::copy(std::begin(fill), std::end(fill), picture.matrix);
    page.pictures.push_back(std::move(picture));
    return qdsamples::WriteJpegPdf(path, {page});
  }

  bool WriteCameraPages() {
    const std::vector<uint8_t> rgb = qdsamples::MakePhotoPixels(kCameraWidth, kCameraHeight);
    std::vector<uint8_t> cmyk;  // Adobe's: inverted, 255 no ink
    for (size_t i = 0; i < rgb.size(); i += 3)
      cmyk.insert(cmyk.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    qdsamples::JpegOptions camera;
    camera.chroma422 = true;
    qdsamples::JpegOptions progressive = camera;
    progressive.progressive = true;
    qdsamples::JpegOptions adobe;
    adobe.components = 4;
    adobe.adobeMarker = true;
    adobe.progressive = true;
    return WriteCameraPage(cameraBaseline, rgb, camera) &&
           WriteCameraPage(cameraProgressive, rgb, progressive) &&
           WriteCameraPage(cameraCmyk, cmyk, adobe);
  }

  SampleFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qd5293-docbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    text = directory + "/text.pdf";
    photo = directory + "/photo.pdf";
    mixed = directory + "/mixed.pdf";
    smallPhoto = directory + "/small.jpg";
    largePhoto = directory + "/large.jpg";
    cameraBaseline = directory + "/camera.pdf";
    cameraProgressive = directory + "/progressive.pdf";
    cameraCmyk = directory + "/cmyk.pdf";
    if (!qdsamples::WriteTextPagePdf(text) || !qdsamples::WritePhotoPagePdf(photo) ||
        !qdsamples::WriteMixedDocumentPdf(mixed) || !WriteCameraPages()) {
      std::fprintf(stderr, "could not write the sample documents\n");
      std::abort();
    }
    WriteJpeg(smallPhoto, 1654, 2339);  // enlarged about 2.9 times
    WriteJpeg(largePhoto, 6000, 4000);  // landscape, turned and reduced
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

void RenderDocument(benchmark::State& state, const std::string& path, PixelFormat format) {
  InputError error;
  OpenOptions options;
  options.renderThreads = static_cast<int>(state.range(0));
  std::unique_ptr<Document> document = OpenDocument(path, options, &error);
  if (!document) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  Bitmap bitmap;
  for (auto _ : state) {
    for (int page = 0; page < document->pageCount(); ++page) {
      PagePlacement placement;
      if (!PlacePage(document->pageSize(page), kA4At600, PlacementMode::kFit,
                     OrientationPolicy::kAutoRotate, &placement, &error) ||
          !document->renderPage(page, placement, format, &bitmap, &error)) {
        state.SkipWithError(error.message.c_str());
        return;
      }
      benchmark::DoNotOptimize(bitmap.pixels);
    }
  }
  state.counters["pages"] = benchmark::Counter(
      static_cast<double>(state.iterations() * document->pageCount()), benchmark::Counter::kIsRate);
}

void BM_OpenJpeg(benchmark::State& state) {
  const std::string& path = state.range(0) ? Samples().largePhoto : Samples().smallPhoto;
  for (auto _ : state) {
    InputError error;
    std::unique_ptr<Document> document = OpenDocument(path, &error);
    benchmark::DoNotOptimize(document.get());
  }
}

const bool kRegistered = [] {
  const struct {
    const char* name;
    std::string SampleFiles::*path;
  } documents[] = {
      {"text", &SampleFiles::text},
      {"photo", &SampleFiles::photo},
      {"mixed5", &SampleFiles::mixed},
      {"jpeg_enlarged", &SampleFiles::smallPhoto},
      {"jpeg_turned_reduced", &SampleFiles::largePhoto},
      {"camera_baseline", &SampleFiles::cameraBaseline},
      {"camera_progressive", &SampleFiles::cameraProgressive},
      {"camera_cmyk_progressive", &SampleFiles::cameraCmyk},
  };
  for (const auto& d : documents) {
    for (PixelFormat format : {PixelFormat::kRgb24, PixelFormat::kGray8}) {
      const std::string name = std::string("Render/") + d.name + "/" +
                               (format == PixelFormat::kGray8 ? "grey" : "rgb") + "/600dpi";
      auto member = d.path;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [member, format](benchmark::State& state) {
                                     RenderDocument(state, Samples().*member, format);
                                   })
          ->ArgName("threads")
          ->Arg(1)
          ->Arg(2)
          ->Arg(0)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("OpenJpeg/1654x2339", BM_OpenJpeg)
      ->Arg(0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenJpeg/6000x4000", BM_OpenJpeg)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
