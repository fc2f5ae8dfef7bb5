#include "document_job.h"

#include <algorithm>
#include <memory>
#include <string>

#include "document_input/bitmap.h"
#include "document_input/document.h"
#include "document_input/page_placement.h"
#include "driver_job.h"
#include "job_messages.h"
#include "job_settings_mapping.h"
#include "printer_app.h"

namespace qdpappl {
namespace {

// Pixels rendered at a time: bands of about 32 MB.
constexpr size_t kBandBytes = 32u << 20;

struct PrintOptions {
  pappl_pr_options_t* options;
  ~PrintOptions() { papplJobDeletePrintOptions(options); }
};

docinput::PlacementMode PlacementOf(pappl_scaling_t scaling) {
  switch (scaling) {
    case PAPPL_SCALING_FILL: return docinput::PlacementMode::kFill;
    case PAPPL_SCALING_NONE: return docinput::PlacementMode::kActualSize;
    default: return docinput::PlacementMode::kFit;
  }
}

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

class DocumentPrinter {
 public:
  DocumentPrinter(pappl_job_t* job, DriverJob& driver, docinput::Document& document,
                  bool colour, const pappl_pr_options_t& options)
      : job_(job), driver_(driver), document_(document), colour_(colour), options_(options) {}

  bool PrintPage(int index) {
    std::string error;
    const SIZEL size = driver_.pageSize();
    const docinput::PrintableArea area{size.cx, size.cy, driver_.dpi()};
    docinput::PagePlacement placement;
    docinput::InputError inputError;
    if (!docinput::PlacePage(document_.pageSize(index), area, PlacementOf(options_.print_scaling),
                             docinput::OrientationPolicy::kAutoRotate, &placement, &inputError)) {
      return FailJob(job_, inputError.message);
    }
    if (!driver_.StartPage(&error)) return FailJob(job_, "the driver set refused a page: " + error);
    const docinput::PixelFormat format =
        colour_ ? docinput::PixelFormat::kBgr24 : docinput::PixelFormat::kGray8;
    const docinput::PixelRect visible = placement.visible;
    const size_t rowBytes = size_t(visible.width) * docinput::BytesPerPixel(format);
    const int32_t bandRows =
        static_cast<int32_t>(std::clamp<size_t>(kBandBytes / std::max<size_t>(rowBytes, 1), 1,
                                                size_t(visible.height)));
    for (int32_t top = 0; top < visible.height; top += bandRows) {
      if (papplJobIsCanceled(job_)) {
        driver_.Cancel();
        return false;
      }
      docinput::PagePlacement band = placement;
      band.visible.top = visible.top + top;
      band.visible.height = std::min(bandRows, visible.height - top);
      if (!document_.renderPage(index, band, format, &bitmap_, &inputError)) {
        return FailJob(job_, inputError.message);
      }
      const RECTL rect{band.visible.left, band.visible.top,
                       band.visible.left + band.visible.width,
                       band.visible.top + band.visible.height};
      if (!driver_.DrawPageBitmap(AsDib(bitmap_), rect, &error)) {
        return FailJob(job_, "the driver set refused the page: " + error);
      }
    }
    if (!driver_.EndPage(&error)) {
      return papplJobIsCanceled(job_) ||
             FailJob(job_, "page " + std::to_string(index + 1) + ": " + error);
    }
    // The printer makes the copies of every page.
    papplJobSetImpressionsCompleted(job_, options_.copies);
    return true;
  }

 private:
  pappl_job_t* job_;
  DriverJob& driver_;
  docinput::Document& document_;
  bool colour_;
  const pappl_pr_options_t& options_;
  docinput::Bitmap bitmap_;
};

}  // namespace

bool PrintDocumentJob(pappl_job_t* job, pappl_device_t* device, void* data) {
  auto* app = static_cast<PrinterApp*>(data);
  // PAPPL still starts a job cancelled before it began, without its document.
  const char* filename = papplJobGetFilename(job);
  if (filename == nullptr) return !papplJobIsCanceled(job) && FailJob(job, "the job has no document");
  docinput::InputError inputError;
  std::unique_ptr<docinput::Document> document = docinput::OpenDocument(filename, &inputError);
  if (document == nullptr) {
    papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
    return FailJob(job, inputError.message);
  }
  const int pageCount = document->pageCount();
  PrintOptions print{papplJobCreatePrintOptions(job, static_cast<unsigned>(pageCount),
                                                app->profile.colour)};
  if (print.options == nullptr) return FailJob(job, "the job's options cannot be read");
  const pappl_pr_options_t& options = *print.options;
  DriverDevmode record;
  std::string error;
  if (!MapJobOptions(app->profile, options, Copies::kByPrinter, &record, &error)) {
    return FailJob(job, error);
  }

  const int first = std::max(1, static_cast<int>(options.first_page));
  const int last = std::min(pageCount, static_cast<int>(options.last_page));
  if (first > last) return FailJob(job, "the page ranges select no page of the document");
  papplJobSetImpressions(job, (last - first + 1) * options.copies);

  std::unique_ptr<DriverJob> driver =
      DriverJob::Start(*app, record, papplJobGetName(job), device, &error);
  if (driver == nullptr) return FailJob(job, "the driver set refused the job: " + error);
  DocumentPrinter printer(job, *driver, *document, record.dmPublic.dmColor == DMCOLOR_COLOR,
                          options);
  for (int page = first; page <= last; ++page) {
    if (!printer.PrintPage(page - 1)) return false;
  }
  if (!driver->Finish(&error)) return FailJob(job, error);
  return true;
}

}  // namespace qdpappl
