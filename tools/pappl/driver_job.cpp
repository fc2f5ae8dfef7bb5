/*
 * Carries one print job through the driver set. Start opens a session on the store printer, opens
 * the document on that session's handle with the settings record and begins the job. Each page
 * then goes through StartPage, drawing and EndPage, with ResetSettings between pages, and EndJob
 * closes the document before the sink. Drawing moves sheet pixels to page pixels by the offset
 * that ReadDevice keeps.
 */
#include "driver_job.h"

#include "job_messages.h"
#include "shutdown.h"
#include "tool_support/tool_error.h"

namespace qdpappl {

DriverJob::DriverJob(std::unique_ptr<qd5293::PrinterSession> session)
    : session_(std::move(session)) {}

DriverJob::~DriverJob() {
  // InDocument covers a job whose StartDocument failed, and finished_ keeps a document that Finish
  // has already tried to end from being ended again. The page has to end before its document.
  if (document_ != nullptr && !finished_ && document_->InDocument()) {
    std::string ignored;
    if (document_->InPage()) document_->EndPage(&ignored);
    document_->EndDocument(&ignored);
  }
  // The document was opened on the session's handle, so it goes before the session.
  document_.reset();
}

std::unique_ptr<DriverJob> DriverJob::Start(PrinterApp& app, const DriverDevmode& record,
                                            const std::string& name,
                                            std::unique_ptr<platform::JobOutput> output,
                                            std::string* error) {
  std::unique_ptr<qd5293::PrinterSession> session;
  try {
    session = std::make_unique<qd5293::PrinterSession>(app.storePrinter, "");
  } catch (const qd5293::CommandError& e) {
    *error = e.what();
    return nullptr;
  }
  std::unique_ptr<DriverJob> job(new DriverJob(std::move(session)));
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  job->document_ =
      platform::PrintDocument::Open(job->session_->handle(), {bytes, sizeof record}, error);
  if (job->document_ == nullptr) return nullptr;
  job->ReadDevice();
  if (!job->document_->StartDocument(name, std::move(output), platform::JobOptions{}, error)) {
    return nullptr;
  }
  return job;
}

bool DriverJob::StartPage(std::string* error) { return document_->StartPage(error); }

bool DriverJob::ResetSettings(const DriverDevmode& record, std::string* error) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  if (!document_->ResetSettings({bytes, sizeof record}, error)) return false;
  // The new settings may move the printable area or change the colour depth, so the kept values
  // are read again before anything is drawn.
  ReadDevice();
  return true;
}

void DriverJob::ReadDevice() {
  const GDIINFO& info = document_->driver().gdiInfo();
  offset_ = info.ptlPhysOffset;
  bilevel_ = info.cBitsPixel == 1;
}

bool DriverJob::DrawStretchedSheetRows(const platform::DeviceIndependentBitmap& rows, LONG top,
                                       LONG sheetDpiX, LONG sheetDpiY, std::string* error) {
  const SIZEL page = pageSize();
  const LONG dpi = document_->dpiX();
  const LONG dpiY = document_->dpiY();
  // Sheet row 100 at 300 dpi on a 600 dpi job with an offset of 50 lands on page row 100 * 600 /
  // 300 - 50 = 150. A band's bottom edge is computed just as the next band's top edge is, so
  // neighbouring bands meet without gap or overlap.
  auto toPageX = [&](LONG x) { return x * dpi / sheetDpiX - offset_.x; };
  auto toPageY = [&](LONG y) { return y * dpiY / sheetDpiY - offset_.y; };
  const RECTL rect{toPageX(0), toPageY(top), toPageX(rows.width), toPageY(top + rows.height)};
  // A band outside the printable area, or scaled down to no pixels at all, counts as drawn.
  if (rect.right <= 0 || rect.bottom <= 0 || rect.left >= page.cx || rect.top >= page.cy ||
      rect.left >= rect.right || rect.top >= rect.bottom) {
    return true;
  }
  if (!document_->StretchBitmap(
          rect, rows, RECTL{0, 0, rows.width, rows.height},
          bilevel_ ? platform::StretchMode::Halftone : platform::StretchMode::ColorOnColor)) {
    *error = document_->lastError();
    return false;
  }
  return true;
}

bool DriverJob::SheetResolution(LONG sheetDpiX, LONG sheetDpiY) const {
  return sheetDpiX == document_->dpiX() && sheetDpiY == document_->dpiY();
}

bool DriverJob::DrawSheetRowSource(const platform::DeviceIndependentBitmap& format,
                                   std::shared_ptr<platform::BitmapRows> rows, std::string* error) {
  // One-bit devices get the rows halftoned (a copy would round every grey to black or white).
  if (!document_->DrawBitmapRows({-offset_.x, -offset_.y}, format, std::move(rows), bilevel_)) {
    *error = document_->lastError();
    return false;
  }
  return true;
}

bool DriverJob::EndPage(std::string* error) { return document_->EndPage(error); }

bool DriverJob::Finish(std::string* error) {
  // Set before the attempt, so that the destructor does not repeat a failed EndDocument.
  finished_ = true;
  return document_->EndDocument(error);
}

bool DriverJob::EndJob(pappl_job_t* job, JobSink& sink, int printed, int total) {
  std::string error;
  // The document ends first because that completes the data on the output; only then may the sink
  // make them final.
  if (!Finish(&error)) {
    sink.Close(JobEnd::kFailed);
    return FailJob(job, error);
  }
  if (papplJobIsCanceled(job)) {
    sink.Close(JobEnd::kCanceled);
    return true;
  }
  if (printed < total) {
    sink.Close(JobEnd::kCanceled);
    return StopJob(job, printed);
  }
  const std::string closeError = sink.Close(JobEnd::kComplete);
  return closeError.empty() || FailJob(job, closeError);
}

}  // namespace qdpappl
