#include "document_job.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document_input/document.h"
#include "document_input/document_printer.h"
#include "document_input/page_placement.h"
#include "driver_job.h"
#include "job_lane.h"
#include "job_layout.h"
#include "job_messages.h"
#include "job_output.h"
#include "job_settings_mapping.h"
#include "printer_app.h"
#include "shutdown.h"

namespace qdpappl {
namespace {

// Owns the options PAPPL allocates, so that each return path of PrintDocumentJob frees them.
struct PrintOptions {
  pappl_pr_options_t* options;
  ~PrintOptions() { papplJobDeletePrintOptions(options); }
};

docinput::PixelRect Intersect(const docinput::PixelRect& a, const docinput::PixelRect& b) {
  const int32_t left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int32_t right = std::min(a.left + a.width, b.left + b.width);
  const int32_t bottom = std::min(a.top + a.height, b.top + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The orientation the job itself asks for: a job that names none turns a page whose
// orientation differs from the sheet's, whatever the printer's default (IPP Everywhere wants
// a default of portrait or another turn; PAPPL fills the options with it).
ipp_orient_t RequestedOrientation(pappl_job_t* job, const pappl_pr_options_t& options) {
  return papplJobGetAttribute(job, "orientation-requested") != nullptr
             ? options.orientation_requested
             : IPP_ORIENT_NONE;
}

// Where each page of the job goes on the sheet.
class PageLayout {
 public:
  PageLayout(pappl_job_t* job, DriverJob& driver, docinput::Document& document,
             const pappl_pr_options_t& options)
      : driver_(driver),
        document_(document),
        options_(options),
        orientation_(RequestedOrientation(job, options)) {}

  // The page placed in the area the job asks for, as sheet pixels; the part on the printer's
  // printable area is what gets drawn, at the page pixel where that part lies.
  bool Place(int index, docinput::PlacedPage* out, std::string* error) {
    out->index = index;
    docinput::PagePlacement* placement = &out->placement;
    const LONG dpi = driver_.dpi();
    const SheetRect area = RequestedArea(options_.media, dpi);
    if (area.width <= 0 || area.height <= 0) {
      *error = "the job's media-col margins leave no room on the sheet";
      return false;
    }
    const docinput::PageSize page = document_.pageSize(index);
    const std::optional<docinput::Rotation> rotation = RotationFor(orientation_);
    const bool areaLandscape = area.width > area.height;
    const bool turned =
        rotation ? *rotation == docinput::Rotation::k90 || *rotation == docinput::Rotation::k270
                 : page.width != page.height && area.width != area.height &&
                       (page.width > page.height) != areaLandscape;
    const docinput::PageSize placed = turned ? docinput::PageSize{page.height, page.width} : page;
    const docinput::PageSize areaPoints{area.width * 72.0 / dpi, area.height * 72.0 / dpi};
    const bool borderless = options_.media.left_margin == 0 && options_.media.right_margin == 0 &&
                            options_.media.top_margin == 0 && options_.media.bottom_margin == 0;
    const docinput::PlacementMode mode =
        PlacementFor(options_.print_scaling, placed, areaPoints, borderless);
    const docinput::PrintableArea printable{area.width, area.height, dpi};
    docinput::InputError inputError;
    const bool placedOk =
        rotation
            ? docinput::PlaceTurnedPage(page, printable, mode, *rotation, placement, &inputError)
            : docinput::PlacePage(page, printable, mode, docinput::OrientationPolicy::kAutoRotate,
                                  placement, &inputError);
    if (!placedOk) {
      *error = inputError.message;
      return false;
    }
    // The printer's printable area in the placement's pixels.
    const POINTL offset = driver_.offset();
    const SIZEL size = driver_.pageSize();
    const POINTL shift{area.left - offset.x, area.top - offset.y};
    placement->visible = Intersect(placement->visible, {-shift.x, -shift.y, size.cx, size.cy});
    out->at = {placement->visible.left + shift.x, placement->visible.top + shift.y};
    return true;
  }

 private:
  DriverJob& driver_;
  docinput::Document& document_;
  const pappl_pr_options_t& options_;
  const ipp_orient_t orientation_;
};

// The job's name for messages: the spool file's path is the server's business.
bool FailDocument(pappl_job_t* job, std::string message) {
  const char* path = papplJobGetFilename(job);
  const char* name = papplJobGetName(job);
  for (size_t at; path != nullptr && (at = message.find(path)) != std::string::npos;) {
    message.replace(at, std::char_traits<char>::length(path),
                    name != nullptr ? name : "the document");
  }
  return FailJob(job, message);
}

bool PrintDocument(pappl_job_t* job, pappl_device_t* device, PrinterApp* app) {
  const char* path = papplJobGetFilename(job);
  if (path == nullptr) {
    // Cancelled between PAPPL choosing the job and its start: there is nothing to print.
    papplJobCancel(job);
    return false;
  }
  docinput::InputError inputError;
  std::unique_ptr<docinput::Document> document = docinput::OpenDocument(path, &inputError);
  if (document == nullptr) {
    papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
    return FailDocument(job, inputError.message);
  }
  const int pageCount = document->pageCount();
  PrintOptions print{
      papplJobCreatePrintOptions(job, static_cast<unsigned>(pageCount), app->profile.colour)};
  if (print.options == nullptr) return FailJob(job, "the job's options cannot be read");
  const pappl_pr_options_t& options = *print.options;
  DriverDevmode record;
  std::string error;
  if (!MapJobOptions(app->profile, options, Copies::kByPrinter, &record, &error)) {
    return FailJob(job, error);
  }
  const std::vector<int> pages = SelectedPages(PageRangesOf(job), pageCount);
  if (pages.empty()) return FailJob(job, "the page ranges select no page of the document");
  papplJobSetImpressions(job, static_cast<int>(pages.size()) * options.copies);

  std::unique_ptr<JobSink> sink = JobSink::Open(job, device);
  const char* name = papplJobGetName(job);
  std::unique_ptr<DriverJob> driver =
      DriverJob::Start(*app, record, name != nullptr ? name : "", sink->Output(), &error);
  if (driver == nullptr) return FailJob(job, "the driver set refused the job: " + error);
  // Every page is placed before the first is printed.
  PageLayout layout(job, *driver, *document, options);
  std::vector<docinput::PlacedPage> placed(pages.size());
  for (size_t n = 0; n < pages.size(); ++n) {
    if (!layout.Place(pages[n] - 1, &placed[n], &error)) {
      driver.reset();
      sink->Close(JobEnd::kFailed);
      return FailJob(job, "page " + std::to_string(pages[n]) + ": " + error);
    }
  }
  // A cancelled job, or a server stopping, ends after the page in progress.
  const auto goOn = [job] { return !papplJobIsCanceled(job) && !Stopping(); };
  int printed = 0;
  const auto pageDone = [&](int done, int) {
    printed = done;
    // The printer makes the copies of every page.
    papplJobSetImpressionsCompleted(job, options.copies);
    return goOn();
  };
  if (goOn() &&
      !docinput::PrintPlacedPages(*document, driver->document(), placed,
                                  record.dmPublic.dmColor != DMCOLOR_COLOR, pageDone, &error)) {
    driver.reset();
    sink->Close(JobEnd::kFailed);
    return FailDocument(job, error);
  }
  return driver->EndJob(job, *sink, printed, static_cast<int>(pages.size()));
}

}  // namespace

bool PrintDocumentJob(pappl_job_t* job, pappl_device_t* device, void* data) {
  return PrintInLane(job,
                     [&] { return PrintDocument(job, device, static_cast<PrinterApp*>(data)); });
}

}  // namespace qdpappl
