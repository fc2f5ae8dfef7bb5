#include "raster_job.h"

#include <cstdio>
#include <memory>
#include <string>

#include "driver_job.h"
#include "job_lane.h"
#include "job_messages.h"
#include "job_output.h"
#include "job_settings_mapping.h"
#include "printer_app.h"
#include "raster_strip.h"
#include "shutdown.h"
#include "streamed_page.h"

namespace qdpappl {
namespace {

// Destroyed in this order: the page being replayed ends, the driver set ends the stream, the
// output is closed (as failed unless the job ended), then the printer's lane is let go.
struct RasterJob {
  std::unique_ptr<LaneClaim> claim;
  std::unique_ptr<JobSink> sink;
  std::unique_ptr<DriverJob> driver;
  DriverDevmode record{};
  RasterStrip strip;
  // The page in progress at the job's resolution, replayed while its lines arrive; pages at
  // another resolution are collected in strips and drawn stretched.
  std::unique_ptr<StreamedPage> page;
  LONG dpiX = 0;
  LONG dpiY = 0;
  unsigned nextLine = 0;
};

RasterJob* JobOf(pappl_job_t* job) { return static_cast<RasterJob*>(papplJobGetData(job)); }

// Ends the job's hold on the driver set and the printer; an unfinished document is ended
// where it stands.
void Release(pappl_job_t* job) {
  delete JobOf(job);
  papplJobSetData(job, nullptr);
}

// Deletes the RasterJob, so a caller must return at once and not touch its r again.
bool Fail(pappl_job_t* job, const std::string& reason) {
  Release(job);
  return FailJob(job, reason);
}

PrinterApp* AppOf(pappl_job_t* job) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(papplJobGetPrinter(job), &data);
  return static_cast<PrinterApp*>(data.extension);
}

bool DrawStrip(pappl_job_t* job, RasterJob* r) {
  if (r->strip.empty()) return true;
  std::string error;
  const bool drawn = r->driver->DrawStretchedSheetRows(r->strip.bitmap(), r->strip.top(), r->dpiX,
                                                       r->dpiY, &error);
  r->strip.Clear();
  return drawn || Fail(job, "the driver set refused the page: " + error);
}

// A raster page (from a client that renders itself) has its own sheet and resolution, which
// the job's media and printer-resolution need not name: the job settings follow the page.
bool FollowPageHeader(pappl_job_t* job, RasterJob* r, const pappl_pr_options_t& options,
                      std::string* error) {
  const cups_page_header2_t& header = options.header;
  pappl_pr_options_t page = options;
  // PWG raster gives the size in whole points only, CUPS raster also in fractions.
  const double width = header.cupsPageSize[0] > 0 ? header.cupsPageSize[0] : header.PageSize[0];
  const double length = header.cupsPageSize[1] > 0 ? header.cupsPageSize[1] : header.PageSize[1];
  page.media.size_width = static_cast<int>(width * 2540.0 / 72.0 + 0.5);
  page.media.size_length = static_cast<int>(length * 2540.0 / 72.0 + 0.5);
  std::snprintf(page.media.size_name, sizeof page.media.size_name, "%s", header.cupsPageSizeName);
  page.printer_resolution[0] = static_cast<int>(header.HWResolution[0]);
  page.printer_resolution[1] = static_cast<int>(header.HWResolution[1]);
  if (page.media.size_width <= 0 || page.media.size_length <= 0) return true;
  DriverDevmode record;
  if (!MapJobOptions(AppOf(job)->profile, page, Copies::kByPappl, &record, error)) return false;
  const DEVMODEW& now = r->record.dmPublic;
  if (record.dmPublic.dmPaperSize == now.dmPaperSize &&
      record.dmPublic.dmPaperWidth == now.dmPaperWidth &&
      record.dmPublic.dmPaperLength == now.dmPaperLength &&
      record.dmPrivate.Resolution == r->record.dmPrivate.Resolution) {
    return true;
  }
  if (!r->driver->ResetSettings(record, error)) return false;
  r->record = record;
  return true;
}

}  // namespace

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  PrinterApp* app = AppOf(job);
  if (app == nullptr) return FailJob(job, "the printer has no driver set");
  DriverDevmode record;
  std::string error;
  if (!MapJobOptions(app->profile, *options, Copies::kByPappl, &record, &error)) {
    return FailJob(job, error);
  }
  auto r = std::make_unique<RasterJob>();
  bool earlier = false;
  r->claim = ClaimLane(job, &earlier);
  if (r->claim == nullptr) return earlier;
  r->sink = JobSink::Open(job, device);
  const char* name = papplJobGetName(job);
  r->driver =
      DriverJob::Start(*app, record, name != nullptr ? name : "", r->sink->Output(), &error);
  if (r->driver == nullptr) return FailJob(job, "the driver set refused the job: " + error);
  r->record = record;
  papplJobSetData(job, r.release());
  return true;
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*,
                     unsigned page) {
  RasterJob* r = JobOf(job);
  if (r == nullptr) return false;
  // A cancelled job or a server stopping prints no further page (PAPPL would go on with
  // blank pages for a JPEG's further copies).
  if (papplJobIsCanceled(job) || Stopping()) {
    std::string ignored;
    r->driver->Finish(&ignored);
    r->sink->Close(JobEnd::kCanceled);
    Release(job);
    return papplJobIsCanceled(job) ? false : StopJob(job, static_cast<int>(page) - 1);
  }
  const cups_page_header2_t& header = options->header;
  std::string error;
  if (!FollowPageHeader(job, r, *options, &error)) {
    return Fail(job, "page " + std::to_string(page) + ": " + error);
  }
  if (!r->strip.Setup(header, &error)) {
    return Fail(job, "page " + std::to_string(page) + ": " + error);
  }
  r->dpiX = static_cast<LONG>(header.HWResolution[0]);
  r->dpiY = static_cast<LONG>(header.HWResolution[1]);
  if (r->dpiX <= 0 || r->dpiY <= 0) return Fail(job, "the raster page has no resolution");
  r->nextLine = 0;
  if (!r->driver->StartPage(&error)) return Fail(job, "the driver set refused a page: " + error);
  if (r->driver->SheetResolution(r->dpiX, r->dpiY)) {
    r->page =
        StreamedPage::Start(*r->driver, r->strip, static_cast<LONG>(header.cupsHeight), &error);
    if (r->page == nullptr) return Fail(job, "the driver set refused the page: " + error);
  }
  return true;
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned y,
                     const unsigned char* line) {
  RasterJob* r = JobOf(job);
  if (r == nullptr) return false;
  if (y >= options->header.cupsHeight) return true;
  if (r->page != nullptr) {
    r->page->Add(y, line);
    return true;
  }
  if (y != r->nextLine && !DrawStrip(job, r)) return false;
  r->strip.Add(y, line);
  r->nextLine = y + 1;
  return !r->strip.full() || DrawStrip(job, r);
}

bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned page) {
  RasterJob* r = JobOf(job);
  if (r == nullptr) return false;
  std::string error;
  if (r->page != nullptr) {
    const bool replayed = r->page->Finish(&error);
    r->page.reset();
    return replayed || Fail(job, "page " + std::to_string(page) + ": " + error);
  }
  if (!DrawStrip(job, r)) return false;
  if (!r->driver->EndPage(&error)) return Fail(job, "page " + std::to_string(page) + ": " + error);
  return true;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
  RasterJob* r = JobOf(job);
  if (r == nullptr) return false;
  std::string error;
  // A page PAPPL did not end ends where it stands.
  r->page.reset();
  if (!r->driver->Finish(&error)) return Fail(job, error);
  const std::string closeError =
      r->sink->Close(papplJobIsCanceled(job) ? JobEnd::kCanceled : JobEnd::kComplete);
  if (!closeError.empty()) return Fail(job, closeError);
  r->claim->SetResult(true);
  Release(job);
  return true;
}

}  // namespace qdpappl
