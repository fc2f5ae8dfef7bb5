// Documents printed through the drawing API into the whole driver set, the printer data read
// back by the decoder: page selection and order, colour and grey, white pages, and a page
// the document does not have.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "document_input/document_printer.h"
#include "document_test_support.h"
#include "files.h"
#include "platform/print_job.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "sample_images.h"
#include "sample_pdfs.h"
#include "shared/job_settings.h"
#include "shared/job_settings_values.h"
#include "temp_home.h"

namespace {

using docinput::PrintRequest;

class DocumentPrinter : public ::testing::Test {
 protected:
  // The printer has to be added before a session can be opened under its name. The members home_
  // and dir_ already exist here, since the fixture is constructed before SetUp runs.
  void SetUp() override {
    qd5293::AddPrinter("QD5293", qdtest::DriverDirectory());
    session_ = std::make_unique<qd5293::PrinterSession>("QD5293", "");
  }

  // Prints the document with the printer's default settings (300 dpi, and grey when asked)
  // and returns the decoder's report; `printed` tells whether PrintDocumentPages succeeded.
  nlohmann::json Print(const std::string& pdf, const PrintRequest& request, bool* printed,
                       std::string* error, std::vector<std::pair<int, int>>* progress = nullptr) {
    // Takes one job through its whole life: open the printer with the settings, start the
    // document, print the pages, end it, then decode the file. When printing fails, the job is
    // aborted and the result is a null JSON value, so a caller must check `printed` before it
    // looks up anything in the report.
    auto document = qdtest::OpenOrFail(pdf);
    DriverDevmode record{};
    SetDefaultDEVMODE(&record, session_->model(), TRUE);
    record.dmPrivate.Resolution = RESOLUTION_300DPI;  // 300 dpi: small pages
    // Grey is asked for twice, here in the printer's settings and again in the request handed to
    // PrintDocumentPages.
    if (request.grey) record.dmPublic.dmColor = DMCOLOR_MONOCHROME;
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    auto printer = platform::PrintDocument::Open(session_->handle(), {bytes, sizeof record}, error);
    EXPECT_NE(printer, nullptr) << *error;
    const std::string out = dir_.File("job.prn");
    EXPECT_TRUE(printer->StartDocument("test", platform::FileJobOutput(out), {}, error)) << *error;
    docinput::PrintProgress report;
    // Without a list to fill, `report` stays an empty function and is passed on as such.
    if (progress != nullptr) {
      report = [progress](int done, int total) { progress->push_back({done, total}); };
    }
    *printed = docinput::PrintDocumentPages(*document, *printer, request, report, error);
    if (!*printed) {
      printer->Abort();
      return {};
    }
    // The job has to be ended before the decoder reads its file; the report is expected to
    // describe a finished job.
    EXPECT_TRUE(printer->EndDocument(error)) << *error;
    const std::string json = dir_.File("report.json");
    // QD_TOOL is a string literal joined to its neighbours when compiled. The single quotes keep
    // paths with spaces whole for the shell, but a path that itself contains a single quote would
    // break the command. Standard output becomes the JSON report, while the decoder's other output
    // goes to "pages".
    const std::string command =
        "'" QD_TOOL "' decode --json -o '" + dir_.File("pages") + "' '" + out + "' >'" + json + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the printer data do not decode";
    return nlohmann::json::parse(qdtest::ReadFileBytes(json));
  }

  std::string BlockPdf(const std::vector<qdsamples::ColourBlockPage>& pages) {
    // The name is fixed, so a second call in the same test replaces the first PDF.
    const std::string path = dir_.File("blocks.pdf");
    EXPECT_TRUE(qdsamples::WriteColourBlockPdf(path, pages));
    return path;
  }

  // Members are destroyed in reverse order: the session closes first, while both temporary
  // directories still exist. Keep session_ last.
  qdtest::TempHome home_;
  qdtest::TempDir dir_;
  std::unique_ptr<qd5293::PrinterSession> session_;
};

bool HasPlane(const nlohmann::json& page, const char* plane) {
  // The page is const, and looking up a missing key in const JSON is undefined, so the report must
  // have "planes" for this page.
  for (const auto& p : page["planes"]) {
    if (p == plane) return true;
  }
  return false;
}

// All three are A4 in points, 595 x 842, and the last three numbers are the block's red, green and
// blue. The pages can be told apart in the decoded data by the ink planes their colours need.
constexpr qdsamples::ColourBlockPage kRed{595, 842, 100, 100, 300, 200, 255, 0, 0};
constexpr qdsamples::ColourBlockPage kBlue{595, 842, 100, 500, 300, 200, 0, 0, 255};
constexpr qdsamples::ColourBlockPage kWhite{595, 842, 100, 100, 300, 200, 255, 255, 255};

TEST_F(DocumentPrinter, PrintsTheChosenPagesInTheirOrderAsOneJob) {
  const std::string pdf = BlockPdf({kRed, kWhite, kBlue});
  PrintRequest request;
  // Page numbers count from 0, so this prints the third page, blue, and then the first, red. The
  // white page is left out.
  request.pages = {2, 0};
  bool printed = false;
  std::string error;
  std::vector<std::pair<int, int>> progress;
  const nlohmann::json report = Print(pdf, request, &printed, &error, &progress);
  ASSERT_TRUE(printed) << error;
  ASSERT_TRUE(report["complete"].get<bool>()) << report["error"];
  EXPECT_EQ(report["jobs"].size(), 1u);
  ASSERT_EQ(report["pages"].size(), 2u);
  // Blue is cyan and magenta; red is magenta and yellow.
  EXPECT_TRUE(HasPlane(report["pages"][0], "cyan")) << report["pages"][0]["planes"];
  EXPECT_FALSE(HasPlane(report["pages"][0], "yellow")) << report["pages"][0]["planes"];
  EXPECT_TRUE(HasPlane(report["pages"][1], "yellow")) << report["pages"][1]["planes"];
  EXPECT_FALSE(HasPlane(report["pages"][1], "cyan")) << report["pages"][1]["planes"];
  // The total is the number of pages chosen, 2, and not the 3 pages of the document.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(DocumentPrinter, AWhitePageSendsNoImageAndGreyGoesToTheBlackPlane) {
  // The page list stays empty, which prints the whole document: both pages appear in the report.
  PrintRequest request;
  request.grey = true;
  bool printed = false;
  std::string error;
  const nlohmann::json report = Print(BlockPdf({kWhite, kBlue}), request, &printed, &error);
  ASSERT_TRUE(printed) << error;
  ASSERT_EQ(report["pages"].size(), 2u);
  EXPECT_EQ(report["pages"][0]["image_commands"], 0);
  EXPECT_GT(report["pages"][1]["black_block_rows"], 0);
  // Blue would need cyan and magenta in colour; in grey it must leave no colour rows at all.
  EXPECT_EQ(report["pages"][1]["colour_block_rows"], 0);
}

TEST_F(DocumentPrinter, PrintsPngAndJpegPictures) {
  // A solid red picture: magenta and yellow; no cyan where the picture is exact (JPEG's
  // loss leaves traces of other colours at block edges).
  const int width = 300, height = 200;
  // Three bytes a pixel, 300 x 200 x 3 = 180000 in all. The cast comes first so that the product
  // is computed as size_t. Setting every third byte from 0 on gives 255, 0, 0.
  std::vector<uint8_t> red(static_cast<size_t>(width) * height * 3, 0);
  for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
  struct Picture {
    std::string name, bytes;
    bool exact;
  };
  const std::vector<Picture> pictures = {
      {"red.png", qdsamples::EncodePng(width, height, red, qdsamples::PngOfType(2)), true},
      {"red.jpg", qdsamples::EncodeJpeg(width, height, red, {}), false},
  };
  for (const auto& [name, bytes, exact] : pictures) {
    SCOPED_TRACE(name);
    const std::string path = dir_.File(name);
    qdtest::WriteFileBytes(path, bytes);
    bool printed = false;
    std::string error;
    const nlohmann::json report = Print(path, {}, &printed, &error);
    ASSERT_TRUE(printed) << error;
    // A picture counts as a document of one page.
    ASSERT_EQ(report["pages"].size(), 1u);
    const nlohmann::json& page = report["pages"][0];
    EXPECT_TRUE(HasPlane(page, "magenta")) << page["planes"];
    EXPECT_TRUE(HasPlane(page, "yellow")) << page["planes"];
    if (exact) {
      EXPECT_FALSE(HasPlane(page, "cyan")) << page["planes"];
    }
    EXPECT_GT(page["colour_block_rows"], 0);
  }
}

TEST_F(DocumentPrinter, APageTheDocumentLacksIsRefusedBeforeAnyPage) {
  PrintRequest request;
  request.pages = {0, 5};
  // Starts as true so that the check below proves that Print cleared it.
  bool printed = true;
  std::string error;
  Print(BlockPdf({kRed}), request, &printed, &error);
  EXPECT_FALSE(printed);
  // The request counts pages from 0 and the message from 1, so index 5 is reported as page 6.
  EXPECT_NE(error.find("there is no page 6"), std::string::npos) << error;
}

// A document of blank grey A4 pages of which one cannot be prepared or rendered (a fault of
// the file found only when the page is drawn): the document input's part that the driver
// set never sees.
class FaultyDocument : public docinput::Document {
 public:
  // kPrepare makes preparePage return null for the bad page; kRender lets it succeed and makes the
  // strips fail later, after part of the page may have been rendered.
  enum class Fault { kPrepare, kRender };
  FaultyDocument(int badPage, Fault fault)
      : Document("faulty.pdf"), badPage_(badPage), fault_(fault) {}
  docinput::DocumentFormat format() const override { return docinput::DocumentFormat::kPdf; }
  int pageCount() const override { return 3; }
  docinput::PageSize pageSize(int) const override { return {595, 842}; }
  bool renderPage(int, const docinput::PagePlacement&, docinput::PixelFormat, docinput::Bitmap*,
                  docinput::InputError* error, const RowsRendered&) override {
    // Printing is expected to go through preparePage and its strips. If it came here instead, this
    // text would turn up in place of the expected message and the test would fail.
    return docinput::Fail(error, "not used");
  }
  int stripWorkers() const override { return 2; }

  // Holds only values set on construction, and renderRows changes none of them, so calls for
  // different rows do not depend on one another or on their order.
  class Strips : public docinput::PageStrips {
   public:
    Strips(int page, bool fails) : page_(page), fails_(fails) {}
    bool renderRows(int, int32_t top, int32_t rows, uint8_t* pixels, ptrdiff_t stride,
                    docinput::InputError* error) override {
      // Only a strip that reaches past row 700 fails. With strips of 256 rows, those from 0 and
      // 256 succeed and the one from 512 fails, as 512 + 256 = 768. A page of 700 rows or fewer
      // would not fail at all.
      if (fails_ && top + rows > 700) {
        return docinput::Fail(error, "faulty.pdf: page " + std::to_string(page_ + 1) +
                                         " cannot be rendered (a broken picture)");
      }
      // Fills whole rows, padding included, with one value, so the result is an even grey whatever
      // the pixel format. The stride has to be positive.
      for (int32_t y = 0; y < rows; ++y)
        std::memset(pixels + y * stride, 128, static_cast<size_t>(stride));
      return true;
    }
    int32_t margin() const override { return 0; }

   private:
    int page_;
    bool fails_;
  };

  std::unique_ptr<docinput::PageStrips> preparePage(int, int pageIndex,
                                                    const docinput::PagePlacement&,
                                                    docinput::PixelFormat,
                                                    docinput::InputError* error) override {
    if (pageIndex == badPage_ && fault_ == Fault::kPrepare) {
      docinput::Fail(error, "faulty.pdf: page " + std::to_string(pageIndex + 1) +
                                " cannot be read (a broken content stream)");
      return nullptr;
    }
    // A bad page with the kPrepare fault has already returned above, so a match here means
    // kRender.
    return std::make_unique<Strips>(pageIndex, pageIndex == badPage_);
  }

 private:
  int badPage_;
  Fault fault_;
};

TEST_F(DocumentPrinter, APageThatCannotBeRenderedStopsTheJobWithItsOwnMessage) {
  const struct {
    FaultyDocument::Fault fault;
    const char* message;
  } cases[] = {
      {FaultyDocument::Fault::kPrepare,
       "faulty.pdf: page 2 cannot be read (a broken content stream)"},
      {FaultyDocument::Fault::kRender, "faulty.pdf: page 2 cannot be rendered (a broken picture)"},
  };
  for (const auto& c : cases) {
    // Index 1 is the page that the messages call page 2. The pages before and after it are good,
    // so the error can only come from this one.
    FaultyDocument document(1, c.fault);
    DriverDevmode record{};
    SetDefaultDEVMODE(&record, session_->model(), TRUE);
    record.dmPrivate.Resolution = -2;
    std::string error;
    auto printer = platform::PrintDocument::Open(
        session_->handle(), {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
    ASSERT_NE(printer, nullptr) << error;
    ASSERT_TRUE(printer->StartDocument("test", platform::FileJobOutput(dir_.File("faulty.prn")), {},
                                       &error))
        << error;
    std::vector<std::pair<int, int>> progress;
    const bool printed = docinput::PrintDocumentPages(
        document, *printer, {},
        [&](int done, int total) {
          progress.push_back({done, total});
        },
        &error);
    printer->Abort();
    EXPECT_FALSE(printed);
    EXPECT_EQ(error, c.message);
    // The total is the document's 3 pages. Page 2 fails before it is reported, and page 3 must not
    // be reported after it.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}})) << "page 1 was printed";
  }
}

// Progress goes to a terminal only, and only for jobs of more than one page.
// A caller that places the pages itself (the printer application) and stops after a page
// (a cancelled job): the pages printed so far make a whole job, and the next page, already
// being rendered, is let go.
TEST_F(DocumentPrinter, PlacedPagesStopAfterThePageTheCallerEnds) {
  const std::string pdf = BlockPdf({kRed, kBlue, kRed});
  auto document = qdtest::OpenOrFail(pdf);
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, session_->model(), TRUE);
  record.dmPrivate.Resolution = RESOLUTION_300DPI;
  std::string error;
  auto printer = platform::PrintDocument::Open(
      session_->handle(), {reinterpret_cast<const BYTE*>(&record), sizeof record}, &error);
  ASSERT_NE(printer, nullptr) << error;
  const std::string out = dir_.File("stopped.prn");
  ASSERT_TRUE(printer->StartDocument("test", platform::FileJobOutput(out), {}, &error)) << error;
  const SIZEL surface = printer->pageSize();
  std::vector<docinput::PlacedPage> pages;
  // Blue, red and red again, in an order other than the document's. The third page is there to be
  // left unprinted.
  for (int index : {1, 0, 2}) {
    docinput::PlacedPage page;
    page.index = index;
    docinput::InputError placeError;
    ASSERT_TRUE(
        docinput::PlacePage(document->pageSize(index), {surface.cx, surface.cy, printer->dpiX()},
                            docinput::PlacementMode::kFit, docinput::OrientationPolicy::kAutoRotate,
                            &page.placement, &placeError));
    // Draws the visible part at the same place on the sheet that PlacePage worked out for it.
    page.at = {page.placement.visible.left, page.placement.visible.top};
    pages.push_back(page);
  }
  std::vector<std::pair<int, int>> done;
  // Returning false after the second page ends the run early, yet the call still has to succeed: a
  // stop by the caller is not an error. No {3, 3} may follow.
  ASSERT_TRUE(docinput::PrintPlacedPages(
      *document, *printer, pages, false,
      [&](int printed, int total) {
        done.push_back({printed, total});
        return printed < 2;
      },
      &error))
      << error;
  EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
  // The job is ended, not aborted, so the decoder must find it complete with the two pages printed
  // so far.
  ASSERT_TRUE(printer->EndDocument(&error)) << error;
  const std::string json = dir_.File("stopped.json");
  const std::string command =
      "'" QD_TOOL "' decode --json -o '" + dir_.File("stopped") + "' '" + out + "' >'" + json + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "the printer data do not decode";
  const nlohmann::json report = nlohmann::json::parse(qdtest::ReadFileBytes(json));
  ASSERT_TRUE(report["complete"].get<bool>()) << report["error"];
  ASSERT_EQ(report["jobs"].size(), 1u);
  EXPECT_TRUE(report["jobs"][0]["ended"].get<bool>());
  ASSERT_EQ(report["pages"].size(), 2u);
  // Blue (page 2 of the document) first, then red.
  EXPECT_TRUE(HasPlane(report["pages"][0], "cyan")) << report["pages"][0]["planes"];
  EXPECT_TRUE(HasPlane(report["pages"][1], "yellow")) << report["pages"][1]["planes"];
}

TEST(TerminalProgress, ReportsPagesOnATerminalAndNothingElsewhere) {
  // Standard error is redirected twice below, and this copy is what restores it.
  const int saved = ::dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  const int file = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  // The null device is not a terminal, so the function returned must be empty. The result is only
  // stored here and is checked once standard error is back in place.
  const bool silentOffTerminal = !docinput::TerminalProgress("report.pdf");
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::dup2(slave, STDERR_FILENO);
  // Called again because standard error is now the slave end of a pseudo-terminal; what is written
  // there can be read from the master end.
  docinput::PrintProgress progress = docinput::TerminalProgress("report.pdf");
  const bool reports = static_cast<bool>(progress);
  if (reports) {
    progress(1, 1);  // a one-page job: nothing
    progress(1, 2);
    progress(2, 2);
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  ::close(slave);
  EXPECT_TRUE(silentOffTerminal);
  ASSERT_TRUE(reports);
  std::string shown;
  char buffer[256];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  // The slave end is closed by now and the master does not block, so the loop takes what is
  // buffered and stops when read returns an error or 0, without waiting for more.
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<size_t>(n));
  ::close(master);
  // The leading return makes each page's text overwrite the one before, and a newline follows only
  // the last page. The terminal turns that newline into a return and a newline. The one-page call
  // has left no trace.
  EXPECT_EQ(shown, "\rreport.pdf: page 1 of 2\rreport.pdf: page 2 of 2\r\n") << shown;
}

}  // namespace
