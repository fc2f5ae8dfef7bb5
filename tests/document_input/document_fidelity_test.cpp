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
#include "platform/print_job.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "printer_stream/stream_decoder.h"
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

TEST(DocumentFidelity, PrintedPagesOfARealDocumentDecodeAsMupdfRendersThem) {
  qdtest::TempHome home;
  qdtest::TempDir dir;
  const std::string pdf = dir.File("crc-doc.pdf");
  ASSERT_TRUE(Unpack(pdf)) << kGuide << " (package zlib1g-dev) cannot be read";
  qd5293::AddPrinter("QD5293", qdtest::DriverDirectory());
  qd5293::PrinterSession session("QD5293", "");
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, session.model(), TRUE);
  record.dmPrivate.Resolution = -2;  // 300 dpi: quick
  record.dmPrivate.ColorMode = 0;    // no colour table: what differs is the coding alone
  std::string error;
  auto printer = platform::PrintDocument::Open(
      session.handle(), {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  ASSERT_NE(printer, nullptr) << error;
  const std::string out = dir.File("job.prn");
  ASSERT_TRUE(printer->StartDocument("crc", platform::FileJobOutput(out), {}, &error)) << error;
  auto document = qdtest::OpenOrFail(pdf);
  ASSERT_NE(document, nullptr);
  // The title page (text, a rule, the contents) and the last, a program listing.
  const std::vector<int> pages = {0, document->pageCount() - 1};
  docinput::PrintRequest request;
  request.pages = pages;
  ASSERT_TRUE(docinput::PrintDocumentPages(*document, *printer, request, {}, &error)) << error;
  ASSERT_TRUE(printer->EndDocument(&error)) << error;
  const SIZEL area = printer->pageSize();
  const docinput::PrintableArea printable{area.cx, area.cy, printer->dpiX()};

  Capture capture;
  printer_stream::DecodeOptions options;
  options.onSheet = false;
  const std::string bytes = qdtest::ReadFileBytes(out);
  const auto report = printer_stream::DecodeStream(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, options, &capture);
  ASSERT_TRUE(report.complete()) << report.error.message << " at " << report.error.offset;
  ASSERT_EQ(capture.pages.size(), pages.size());

  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(pages[i] + 1));
    docinput::PagePlacement placement;
    docinput::InputError placeError;
    ASSERT_TRUE(
        docinput::PlacePage(document->pageSize(pages[i]), printable, docinput::PlacementMode::kFit,
                            docinput::OrientationPolicy::kAutoRotate, &placement, &placeError));
    ASSERT_EQ(placement.rotation, docinput::Rotation::k0);
    const Picture ref = MupdfReference(pdf, pages[i], area.cx, area.cy, placement);
    const Picture& got = capture.pages[i];
    // The printer's image is the printable area rounded up to its block grid.
    ASSERT_GE(got.width, ref.width);
    ASSERT_GE(got.height, ref.height);
    double sum = 0;
    size_t off = 0, ink = 0;
    for (int y = 0; y < ref.height; ++y) {
      for (int x = 0; x < ref.width; ++x) {
        const uint8_t* a = ref.At(x, y);
        const uint8_t* b = got.At(x, y);
        int worst = 0, total = 0;
        for (int k = 0; k < 3; ++k) {
          const int d = std::abs(int{a[k]} - int{b[k]});
          worst = std::max(worst, d);
          total += d;
        }
        sum += total / 3.0;
        off += worst > kTolerance ? 1 : 0;
        ink += (a[0] & a[1] & a[2]) != 255 ? 1 : 0;
      }
    }
    const double pixels = static_cast<double>(ref.width) * ref.height;
    EXPECT_GT(ink, 20000u) << "the page has text on it";
    EXPECT_LT(sum / pixels, kMeanBound);
    EXPECT_LT(static_cast<double>(off) / pixels, kOffBound);
    std::printf("page %d: mean %.4f, %zu of %zu pixels off, %zu with ink\n", pages[i] + 1,
                sum / pixels, off, static_cast<size_t>(pixels), ink);
  }
}

}  // namespace
