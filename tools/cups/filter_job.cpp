/*
 * Sets up a printer from a driver directory and prints raster pages into one document on standard
 * output. Each page's header is mapped to settings, the document is opened or reset to match them,
 * and the page's lines are then read and drawn. The first page opens the document, so Finish has
 * to follow the last page to complete the data; a job destroyed while still in the document aborts
 * it.
 */
#include "filter_job.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "filter_messages.h"
#include "printer_access/printer_install.h"
#include "raster_page.h"
#include "tool_support/tool_error.h"

namespace qdcups {
namespace {

namespace fs = std::filesystem;

// The printer in the filter's own store. Its name is also the device name of the job
// settings, by which the spool side opens it again for the stamp.
constexpr const char* kPrinterName = "QD5293";

bool IsDriverDirectory(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / "QD5293.epd", ec);
}

}  // namespace

std::string FilterDriverDirectory() {
  // A directory named by the environment is returned as it stands, without looking for the EPD
  // file; an empty variable counts as unset.
  if (const char* d = std::getenv("QD5293_DRIVER_DIR"); d != nullptr && *d != 0) return d;
  std::error_code ec;
  const fs::path self = fs::canonical("/proc/self/exe", ec);
  if (!ec) {
    // The build keeps programs in bin/ beside driver/; an installation keeps the filter in
    // lib/cups/filter/ and the driver set in lib/qd5293/driver/.
    for (const fs::path& candidate :
         {self.parent_path().parent_path() / "driver",
          self.parent_path().parent_path().parent_path() / "qd5293" / "driver"}) {
      // A filter at /usr/lib/cups/filter/x tries /usr/lib/cups/driver first, then
      // /usr/lib/qd5293/driver.
      if (IsDriverDirectory(candidate)) return candidate.string();
    }
  }
  return QD_INSTALLED_DRIVER_DIR;
}

FilterJob::FilterJob(const std::string& driverDirectory, JobOptions job, std::string title)
    : job_(std::move(job)), title_(std::move(title)) {
  qd5293::AddPrinter(kPrinterName, driverDirectory);
  session_ = std::make_unique<qd5293::PrinterSession>(kPrinterName, "");
  profile_ = ReadDeviceProfile(session_->handle(), session_->model(), session_->description());
}

FilterJob::~FilterJob() {
  if (document_ != nullptr && document_->InDocument()) document_->Abort();
  // The document was opened on the session's handle, so it has to go before the session.
  document_.reset();
  session_.reset();
}

bool FilterJob::Settle(const PageSettings& page, std::string* error) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&page.record);
  if (document_ == nullptr) {
    document_ =
        platform::PrintDocument::Open(session_->handle(), {bytes, sizeof page.record}, error);
    if (document_ == nullptr) return false;
    if (!document_->StartDocument(title_, platform::DescriptorJobOutput(STDOUT_FILENO), {},
                                  error)) {
      return false;
    }
  } else if (std::memcmp(&current_, &page.record, sizeof current_) != 0) {
    if (!document_->ResetSettings({bytes, sizeof page.record}, error)) return false;
  }
  // Recorded after the open or reset succeeded, so the next page is compared with the settings the
  // device really has.
  current_ = page.record;
  return true;
}

bool FilterJob::PrintPage(RasterInput& input, const cups_page_header2_t& header,
                          std::string* error) {
  const int number = pages_ + 1;
  PageSettings page;
  if (!MapPageHeader(header, job_, profile_, &page, error)) {
    *error = "page " + std::to_string(number) + ": " + *error;
    return false;
  }
  for (const std::string& w : page.warnings)
    ReportWarning("page " + std::to_string(number) + ": " + w);
  ReportInfo("Printing page " + std::to_string(number));
  if (!Settle(page, error)) {
    *error = "page " + std::to_string(number) + ": " + *error;
    return false;
  }
  RasterPageResult result;
  if (!PrintRasterPage(*document_, input, header, page.raster, &result, error)) {
    *error = "page " + std::to_string(number) + ": " + *error;
    return false;
  }
  // Counted once the page is drawn; a page that fails leaves pages() as it was.
  pages_ = number;
  if (result.lines < header.cupsHeight) incomplete_ = true;
  ReportPage(number, page.record.dmPublic.dmCopies);
  return true;
}

bool FilterJob::Finish(std::string* error) {
  if (document_ == nullptr) return true;
  return document_->EndDocument(error);
}

}  // namespace qdcups
