// Fidelity on a real document: pages of a PDF that nobody here wrote (the CRC guide that
// zlib1g-dev installs, a TeX document of text, formulas and tables) are printed through the
// drawing API and the whole driver set, the printer data decoded by the virtual printer, and
// the decoded pages compared with MuPDF's own rendering of the same pages, whole and at once,
// at the same resolution and placement. Every change to how the print path renders, cuts and
// hands over a page (bands, threads, strips, shared pictures) has to keep this.
#include <gtest/gtest.h>
#include <zlib.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "document_input/document_printer.h"
#include "document_test_support.h"
#include "files.h"
#include "jpeg_pdfs.h"
#include "platform/print_job.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "printer_stream/stream_decoder.h"
#include "sample_images.h"
#include "shared/job_settings.h"
#include "temp_home.h"

namespace {

constexpr const char* kGuide = "/usr/share/doc/zlib1g-dev/crc-doc.1.0.pdf.gz";

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // top row first

  const uint8_t* At(int x, int y) const {
    return rgb.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

class Capture : public printer_stream::PageSink {
 public:
  bool WritePage(printer_stream::PageRecord&, const printer_stream::PagePlanes& planes,
                 std::string&) override {
    Picture p;
    p.width = planes.width();
    p.height = planes.length();
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    for (int y = 0; y < p.height; ++y) {
      planes.ComposeLine(y,
                         p.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 3);
    }
    pages.push_back(std::move(p));
    return true;
  }
  std::vector<Picture> pages;
};

// The guide, unpacked into `path`.
bool Unpack(const std::string& path) {
  gzFile in = gzopen(kGuide, "rb");
  if (in == nullptr) return false;
  std::ofstream out(path, std::ios::binary);
  char buffer[65536];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.write(buffer, n);
  const bool ok = n == 0 && out.good();
  gzclose(in);
  return ok;
}

// MuPDF's rendering of page `index` (from 0) placed on the printable area, without
// anti-aliasing as printers rasterize: the area white, the page where the placement puts it.
Picture MupdfReference(const std::string& pdf, int index, int areaWidth, int areaHeight,
                       const docinput::PagePlacement& placement) {
  Picture p;
  p.width = areaWidth;
  p.height = areaHeight;
  p.rgb.assign(static_cast<size_t>(areaWidth) * static_cast<size_t>(areaHeight) * 3, 255);
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  fz_set_aa_level(ctx, 0);
  fz_document* doc = nullptr;
  fz_page* page = nullptr;
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  fz_var(doc);
  fz_var(page);
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    doc = fz_open_document(ctx, pdf.c_str());
    page = fz_load_page(ctx, doc, index);
    const fz_rect box = fz_bound_page(ctx, page);
    const docinput::PixelRect& at = placement.page;
    const fz_matrix ctm = {static_cast<float>(at.width) / (box.x1 - box.x0),
                           0,
                           0,
                           static_cast<float>(at.height) / (box.y1 - box.y0),
                           static_cast<float>(at.left) - box.x0 * at.width / (box.x1 - box.x0),
                           static_cast<float>(at.top) - box.y0 * at.height / (box.y1 - box.y0)};
    pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), areaWidth, areaHeight, nullptr, 0,
                                     areaWidth * 3, p.rgb.data());
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_page(ctx, page, device, ctm, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
  }
  fz_catch(ctx) ADD_FAILURE() << "MuPDF cannot render the reference: " << fz_caught_message(ctx);
  fz_drop_context(ctx);
  return p;
}

// Bounds as the drawing API's fidelity test sets them for the colour modes: each block of the
// page is sent as two or four representative colours, so a block of at most that many colours
// (white paper, black text, a rule, an edge between two colours) comes back exactly, and a
// pixel is off by more than 48 levels only where more colours meet in a block than it keeps.
// Measured at 300 dpi: the title page (black text and rules) comes back exactly, the listing
// with 0.01 % of its pixels off and a mean error of 0.01 levels.
constexpr int kTolerance = 48;
constexpr double kMeanBound = 0.5;
constexpr double kOffBound = 0.002;

// The printed pages of `pdf` (page indices from 0) at 300 dpi, colour, without colour table
// (what differs from MuPDF is the coding alone), decoded by the virtual printer; each page's
// placement on the printable area in `placements`.
std::vector<Picture> PrintPages(const std::string& pdf, const std::vector<int>& pages,
                                std::vector<docinput::PagePlacement>* placements,
                                SIZEL* printable) {
  qdtest::TempDir dir;
  qd5293::AddPrinter("QD5293", qdtest::DriverDirectory());
  qd5293::PrinterSession session("QD5293", "");
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, session.model(), TRUE);
  record.dmPrivate.Resolution = -2;  // 300 dpi: quick
  record.dmPrivate.ColorMode = 0;
  std::string error;
  auto printer = platform::PrintDocument::Open(
      session.handle(), {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  EXPECT_NE(printer, nullptr) << error;
  if (printer == nullptr) return {};
  const std::string out = dir.File("job.prn");
  EXPECT_TRUE(printer->StartDocument("fidelity", platform::FileJobOutput(out), {}, &error))
      << error;
  auto document = qdtest::OpenOrFail(pdf);
  if (document == nullptr) return {};
  docinput::PrintRequest request;
  request.pages = pages;
  EXPECT_TRUE(docinput::PrintDocumentPages(*document, *printer, request, {}, &error)) << error;
  EXPECT_TRUE(printer->EndDocument(&error)) << error;
  *printable = printer->pageSize();
  const docinput::PrintableArea area{printable->cx, printable->cy, printer->dpiX()};
  for (int page : pages) {
    docinput::PagePlacement placement;
    docinput::InputError placeError;
    EXPECT_TRUE(docinput::PlacePage(document->pageSize(page), area, docinput::PlacementMode::kFit,
                                    docinput::OrientationPolicy::kAutoRotate, &placement,
                                    &placeError));
    EXPECT_EQ(placement.rotation, docinput::Rotation::k0);
    placements->push_back(placement);
  }

  Capture capture;
  printer_stream::DecodeOptions options;
  options.onSheet = false;
  const std::string bytes = qdtest::ReadFileBytes(out);
  const auto report = printer_stream::DecodeStream(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, options, &capture);
  EXPECT_TRUE(report.complete()) << report.error.message << " at " << report.error.offset;
  EXPECT_EQ(capture.pages.size(), pages.size());
  return std::move(capture.pages);
}

struct Difference {
  double mean = 0;  // levels, over every pixel
  double off = 0;   // the share of pixels off by more than kTolerance in a channel
  size_t ink = 0;   // pixels of the reference that are not white
};

Difference Compare(const Picture& ref, const Picture& got) {
  // The printer's image is the printable area rounded up to its block grid.
  EXPECT_GE(got.width, ref.width);
  EXPECT_GE(got.height, ref.height);
  Difference d;
  if (got.width < ref.width || got.height < ref.height) return d;
  double sum = 0;
  size_t off = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      const uint8_t* a = ref.At(x, y);
      const uint8_t* b = got.At(x, y);
      int worst = 0, total = 0;
      for (int k = 0; k < 3; ++k) {
        const int diff = std::abs(int{a[k]} - int{b[k]});
        worst = std::max(worst, diff);
        total += diff;
      }
      sum += total / 3.0;
      off += worst > kTolerance ? 1 : 0;
      d.ink += (a[0] & a[1] & a[2]) != 255 ? 1 : 0;
    }
  }
  const double pixels = static_cast<double>(ref.width) * ref.height;
  d.mean = sum / pixels;
  d.off = static_cast<double>(off) / pixels;
  return d;
}

TEST(DocumentFidelity, PrintedPagesOfARealDocumentDecodeAsMupdfRendersThem) {
  qdtest::TempHome home;
  qdtest::TempDir dir;
  const std::string pdf = dir.File("crc-doc.pdf");
  ASSERT_TRUE(Unpack(pdf)) << kGuide << " (package zlib1g-dev) cannot be read";
  auto document = qdtest::OpenOrFail(pdf);
  ASSERT_NE(document, nullptr);
  // The title page (text, a rule, the contents) and the last, a program listing.
  const std::vector<int> pages = {0, document->pageCount() - 1};
  std::vector<docinput::PagePlacement> placements;
  SIZEL area{};
  const std::vector<Picture> printed = PrintPages(pdf, pages, &placements, &area);
  ASSERT_EQ(printed.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(pages[i] + 1));
    const Difference d =
        Compare(MupdfReference(pdf, pages[i], area.cx, area.cy, placements[i]), printed[i]);
    EXPECT_GT(d.ink, 20000u) << "the page has text on it";
    EXPECT_LT(d.mean, kMeanBound);
    EXPECT_LT(d.off, kOffBound);
    std::printf("page %d: mean %.4f, %.4f %% of the pixels off\n", pages[i] + 1, d.mean,
                100 * d.off);
  }
}

// Photographs as cameras and image editors write them, each page one kind of JPEG file drawn
// upright and turned a quarter (the strips then ask a picture for columns instead of rows):
// baseline and progressive 4:2:2, progressive CMYK with Adobe's inverted decode array, and a
// progressive picture drawn at less than half its size (decoded reduced). The progressive
// page is the baseline page's picture coded otherwise, to the same coefficients: its printed
// page is the same to the pixel. A photograph is coded by the printer in blocks of two or four
// colours, so against MuPDF the bounds are those the block coding leaves on each page
// (measured: means of 1.97, 1.97, 1.47 and 1.30 levels, no pixel off by more than 48), with
// a sixth to spare; the parts of a picture shifted by a few pixels broke them.
constexpr double kPhotoMeanBounds[] = {2.3, 2.3, 1.7, 1.5};
constexpr double kPhotoOffBound = 0.0005;

qdsamples::PdfJpeg Photo(int width, int height, const qdsamples::JpegOptions& options,
                         const double (&matrix)[6]) {
  qdsamples::PdfJpeg p;
  std::vector<uint8_t> samples = qdsamples::MakePhotoPixels(width, height);
  if (options.components == 4) {
    // Adobe's CMYK: stored inverted, 255 no ink, and placed with an inverted decode array.
    std::vector<uint8_t> cmyk;
    for (size_t i = 0; i < samples.size(); i += 3) {
      int c = 255 - samples[i], m = 255 - samples[i + 1], y = 255 - samples[i + 2];
      const int k = std::min({c, m, y}) / 2;
      c -= k;
      m -= k;
      y -= k;
      cmyk.insert(cmyk.end(), {static_cast<uint8_t>(255 - c), static_cast<uint8_t>(255 - m),
                               static_cast<uint8_t>(255 - y), static_cast<uint8_t>(255 - k)});
    }
    samples = std::move(cmyk);
    p.invertedDecode = true;
  }
  p.jpeg = qdsamples::EncodeJpeg(width, height, samples, options);
  p.width = width;
  p.height = height;
  p.components = options.components;
  std::copy(std::begin(matrix), std::end(matrix), p.matrix);
  return p;
}

TEST(DocumentFidelity, PrintedPhotographsDecodeAsMupdfRendersThem) {
  qdtest::TempHome home;
  qdtest::TempDir dir;
  qdsamples::JpegOptions baseline;
  baseline.chroma422 = true;
  qdsamples::JpegOptions progressive = baseline;
  progressive.progressive = true;
  qdsamples::JpegOptions cmyk;
  cmyk.components = 4;
  cmyk.adobeMarker = true;
  cmyk.progressive = true;
  // Upright in the top half, turned a quarter in the bottom half (points).
  const double upright[6] = {500, 0, 0, 350, 47, 460};
  const double turned[6] = {0, 380, -270, 0, 432, 40};
  const double small[6] = {200, 0, 0, 140, 120, 120};
  std::vector<qdsamples::PdfJpegPage> pages(4);
  for (int i = 0; i < 3; ++i) {
    const qdsamples::JpegOptions& o = i == 0 ? baseline : i == 1 ? progressive : cmyk;
    pages[static_cast<size_t>(i)].pictures = {Photo(1000, 700, o, upright),
                                              Photo(1000, 700, o, turned)};
  }
  pages[3].pictures = {Photo(2000, 1400, progressive, small),
                       Photo(1000, 700, progressive, upright)};
  const std::string pdf = dir.File("photos.pdf");
  ASSERT_TRUE(qdsamples::WriteJpegPdf(pdf, pages));
  const std::vector<int> indices = {0, 1, 2, 3};
  std::vector<docinput::PagePlacement> placements;
  SIZEL area{};
  const std::vector<Picture> printed = PrintPages(pdf, indices, &placements, &area);
  ASSERT_EQ(printed.size(), indices.size());
  EXPECT_TRUE(printed[1].rgb == printed[0].rgb)
      << "the progressive page prints as the baseline page";
  const char* kNames[] = {"baseline", "progressive", "progressive CMYK", "reduced progressive"};
  for (size_t i = 0; i < indices.size(); ++i) {
    SCOPED_TRACE(kNames[i]);
    const Difference d =
        Compare(MupdfReference(pdf, indices[i], area.cx, area.cy, placements[i]), printed[i]);
    EXPECT_GT(d.ink, size_t{2000000}) << "the page has its photographs on it";
    EXPECT_LT(d.mean, kPhotoMeanBounds[i]);
    EXPECT_LT(d.off, kPhotoOffBound);
    std::printf("%s: mean %.4f, %.4f %% of the pixels off\n", kNames[i], d.mean, 100 * d.off);
  }
}

}  // namespace
