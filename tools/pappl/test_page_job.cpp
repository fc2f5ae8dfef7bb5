/*
 * Prints the built-in test page by way of a small marker file. MakeTestPageFile writes the marker,
 * TestPageMimeType recognises it by its first bytes, and PrintTestPageJob, run in the printer's
 * lane, ignores the file's content and draws the pages through the driver set. The printer's
 * PrinterApp supplies the spool directory and the profile.
 */
#include "test_page_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "driver_job.h"
#include "job_lane.h"
#include "job_messages.h"
#include "job_output.h"
#include "job_settings_mapping.h"
#include "printer_app.h"
#include "shutdown.h"
#include "test_page/test_page.h"

namespace qdpappl {
namespace {

constexpr char kMarker[] = "QD5293 built-in test page\n";

// Deletes the options on every way out of PrintTestPage, early failures included.
struct PrintOptions {
  pappl_pr_options_t* options;
  ~PrintOptions() { papplJobDeletePrintOptions(options); }
};

}  // namespace

const char* MakeTestPageFile(pappl_printer_t* printer, char* buffer, size_t size) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  const auto* app = static_cast<const PrinterApp*>(data.extension);
  if (app == nullptr) return nullptr;
  std::snprintf(buffer, size, "%s/test-page-XXXXXX", app->spoolDirectory.c_str());
  // Replaces the X's in the buffer with a unique ending, so the buffer then holds the path that is
  // returned.
  const int fd = ::mkstemp(buffer);
  if (fd < 0) return nullptr;
  // The marker goes out without its terminating zero, and a short write counts as a failure.
  const bool written =
      ::write(fd, kMarker, sizeof kMarker - 1) == static_cast<ssize_t>(sizeof kMarker - 1);
  ::close(fd);
  if (!written) {
    ::unlink(buffer);
    return nullptr;
  }
  return buffer;
}

const char* TestPageMimeType(const unsigned char* header, size_t size, void*) {
  const size_t length = sizeof kMarker - 1;
  // The size is compared first, so that memcmp does not read past a shorter header.
  return size >= length && std::memcmp(header, kMarker, length) == 0 ? kTestPageFormat : nullptr;
}

namespace {

// The built-in test page as one job: its pages end cleanly at a cancel or a termination
// request, as a document's do.
bool PrintTestPage(pappl_job_t* job, pappl_device_t* device, PrinterApp* app) {
  PrintOptions print{papplJobCreatePrintOptions(job, test_page::kPageCount, app->profile.colour)};
  if (print.options == nullptr) return FailJob(job, "the job's options cannot be read");
  DriverDevmode record;
  std::string error;
  // The printer makes the copies, so each page is drawn once whatever their number.
  if (!MapJobOptions(app->profile, *print.options, Copies::kByPrinter, &record, &error)) {
    return FailJob(job, error);
  }
  // Impressions count copies: two pages in 3 copies make 6, and each finished page adds 3 below.
  papplJobSetImpressions(job, test_page::kPageCount * print.options->copies);
  std::unique_ptr<JobSink> sink = JobSink::Open(job, device);
  const char* name = papplJobGetName(job);
  std::unique_ptr<DriverJob> driver =
      DriverJob::Start(*app, record, name != nullptr ? name : "", sink->Output(), &error);
  if (driver == nullptr) return FailJob(job, "the driver set refused the job: " + error);
  int printed = 0;
  for (int page = 0; page < test_page::kPageCount; ++page) {
    // Leaving the loop here still reaches EndJob, which gets the pages printed beside the full
    // count and so can tell a job cut short.
    if (papplJobIsCanceled(job) || Stopping()) break;
    if (!driver->StartPage(&error) || !test_page::DrawTestPage(driver->document(), page, &error) ||
        !driver->EndPage(&error)) {
      // The driver goes before the sink is closed, because it writes to the sink's output.
      driver.reset();
      sink->Close(JobEnd::kFailed);
      // An error in a cancelled job is not reported as a failure: the filter returns true.
      return papplJobIsCanceled(job) ||
             FailJob(job, "the test page, page " + std::to_string(page + 1) + ": " + error);
    }
    papplJobSetImpressionsCompleted(job, print.options->copies);
    ++printed;
  }
  return driver->EndJob(job, *sink, printed, test_page::kPageCount);
}

}  // namespace

bool PrintTestPageJob(pappl_job_t* job, pappl_device_t* device, void* data) {
  return PrintInLane(job,
                     [&] { return PrintTestPage(job, device, static_cast<PrinterApp*>(data)); });
}

}  // namespace qdpappl
