#include "document_job.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document_input/bitmap.h"
#include "document_input/document.h"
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

// Pixels rendered at a time: bands of about 32 MB.
constexpr size_t kBandBytes = 32u << 20;

struct PrintOptions {
  pappl_pr_options_t* options;
  ~PrintOptions() { papplJobDeletePrintOptions(options); }
};

platform::DeviceIndependentBitmap AsDib(const docinput::Bitmap& b) {
  platform::DeviceIndependentBitmap dib;
  dib.width = b.width;
  dib.height = b.height;
  dib.topDown = true;
  dib.stride = static_cast<LONG>(b.stride);
  if (b.format == docinput::PixelFormat::kGray8) {
    dib.bitsPerPixel = 8;
    dib.palette.resize(256);
    for (int i = 0; i < 256; ++i) {
      dib.palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)};
    }
  } else {
    dib.bitsPerPixel = 24;
  }
  dib.bits = {b.pixels, size_t(b.height) * size_t(b.stride)};
  return dib;
}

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

class DocumentPrinter {
 public:
  DocumentPrinter(pappl_job_t* job, DriverJob& driver, docinput::Document& document, bool colour,
                  const pappl_pr_options_t& options)
      : job_(job),
        driver_(driver),
        document_(document),
        colour_(colour),
        options_(options),
        orientation_(RequestedOrientation(job, options)) {}

  bool PrintPage(int index) {
    std::string error;
    docinput::PagePlacement placement;
    POINTL shift;
    if (!Place(index, &placement, &shift, &error)) return FailJob(job_, error);
    if (!driver_.StartPage(&error)) return FailJob(job_, "the driver set refused a page: " + error);
    const docinput::PixelFormat format =
        colour_ ? docinput::PixelFormat::kBgr24 : docinput::PixelFormat::kGray8;
    const docinput::PixelRect visible = placement.visible;
    const size_t rowBytes = size_t(visible.width) * docinput::BytesPerPixel(format);
    const int32_t bandRows = static_cast<int32_t>(std::clamp<size_t>(
        kBandBytes / std::max<size_t>(rowBytes, 1), 1, size_t(std::max(visible.height, 1))));
    docinput::InputError inputError;
    for (int32_t top = 0; top < visible.height && visible.width > 0; top += bandRows) {
      docinput::PagePlacement band = placement;
      band.visible.top = visible.top + top;
      band.visible.height = std::min(bandRows, visible.height - top);
      if (!document_.renderPage(index, band, format, &bitmap_, &inputError)) {
        return FailJob(job_, inputError.message);
      }
      const RECTL rect{band.visible.left + shift.x, band.visible.top + shift.y,
                       band.visible.left + shift.x + band.visible.width,
                       band.visible.top + shift.y + band.visible.height};
      if (!driver_.DrawPageBitmap(AsDib(bitmap_), rect, &error)) {
        return FailJob(job_, "the driver set refused the page: " + error);
      }
    }
    if (!driver_.EndPage(&error)) {
      return FailJob(job_, "page " + std::to_string(index + 1) + ": " + error);
    }
    // The printer makes the copies of every page.
    papplJobSetImpressionsCompleted(job_, options_.copies);
    return true;
  }

 private:
  // The page placed in the area the job asks for, as sheet pixels; the part on the printer's
  // printable area is what gets drawn, `shift` pixels from where the placement has it.
  bool Place(int index, docinput::PagePlacement* placement, POINTL* shift, std::string* error) {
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
    *shift = {area.left - offset.x, area.top - offset.y};
    placement->visible = Intersect(placement->visible, {-shift->x, -shift->y, size.cx, size.cy});
    return true;
  }

  pappl_job_t* job_;
  DriverJob& driver_;
  docinput::Document& document_;
  bool colour_;
  const pappl_pr_options_t& options_;
  const ipp_orient_t orientation_;
  docinput::Bitmap bitmap_;
};

// The job's name for messages: the spool file's path is the server's business.
bool FailDocument(pappl_job_t* job, const docinput::InputError& error) {
  std::string message = error.message;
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
    return FailDocument(job, inputError);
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
  DocumentPrinter printer(job, *driver, *document, record.dmPublic.dmColor == DMCOLOR_COLOR,
                          options);
  int printed = 0;
  for (int page : pages) {
    if (papplJobIsCanceled(job) || Stopping()) break;
    if (!printer.PrintPage(page - 1)) {
      driver.reset();
      sink->Close(JobEnd::kFailed);
      return false;
    }
    ++printed;
  }
  return driver->EndJob(job, *sink, printed, static_cast<int>(pages.size()));
}

}  // namespace

bool PrintDocumentJob(pappl_job_t* job, pappl_device_t* device, void* data) {
  return PrintInLane(job,
                     [&] { return PrintDocument(job, device, static_cast<PrinterApp*>(data)); });
}

}  // namespace qdpappl
