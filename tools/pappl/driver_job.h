// One job through the whole driver set: the job settings record opens the graphics driver on
// the store printer through the application drawing API, and pages are drawn into it as
// bitmaps; the printer data go to the job's output. Pages are drawn in page pixels: the
// printable area at the job's resolution, which lies `offset` pixels inside the sheet.
#pragma once

#include <memory>
#include <string>

#include "job_output.h"
#include "platform/drawing_api.h"
#include "printer_access/printer_session.h"
#include "printer_app.h"
#include "shared/devmode.h"

namespace qdpappl {

class DriverJob {
 public:
  // Null with a message when the driver set refuses the settings or the job.
  static std::unique_ptr<DriverJob> Start(PrinterApp& app, const DriverDevmode& record,
                                          const std::string& name,
                                          std::unique_ptr<platform::JobOutput> output,
                                          std::string* error);
  // A job that did not finish (cancelled, stopped or failed) still ends its printer stream:
  // the page in progress and the document are ended, so that the printer is never left
  // inside a page or a job.
  ~DriverJob();
  DriverJob(const DriverJob&) = delete;
  DriverJob& operator=(const DriverJob&) = delete;

  bool StartPage(std::string* error);
  // New job settings for the pages that follow (between pages): the sheet and resolution
  // may change.
  bool ResetSettings(const DriverDevmode& record, std::string* error);
  // Whether sheet rows at this resolution are page pixels moved by the offset, as
  // DrawSheetRowSource needs; rows at another resolution go to DrawStretchedSheetRows.
  bool SheetResolution(LONG sheetDpiX, LONG sheetDpiY) const;
  // Sheet rows made while the page is replayed (`format`: their size and layout, rows
  // top-down from sheet row 0 on, at the job's resolution); what falls outside the printable
  // area is left out. The rows are asked for band by band during EndPage.
  bool DrawSheetRowSource(const platform::DeviceIndependentBitmap& format,
                          std::shared_ptr<platform::BitmapRows> rows, std::string* error);
  // Rows of the sheet (bitmap rows, top-down) from sheet row `top` on at another resolution
  // than the job's, stretched onto the page pixels they cover; what falls outside the
  // printable area is left out.
  bool DrawStretchedSheetRows(const platform::DeviceIndependentBitmap& rows, LONG top,
                              LONG sheetDpiX, LONG sheetDpiY, std::string* error);
  bool EndPage(std::string* error);
  // Ends the document: the printer data are complete on the output.
  bool Finish(std::string* error);
  // Ends a job that went through its pages (`printed` of `total`, fewer when it was
  // cancelled or the server is stopping): the document, then the output made final as the job
  // ended; what PAPPL is to be told.
  bool EndJob(pappl_job_t* job, JobSink& sink, int printed, int total);

  // The page in progress, for drawing with the drawing API in page pixels.
  platform::PrintDocument& document() { return *document_; }
  SIZEL pageSize() const { return document_->pageSize(); }
  LONG dpi() const { return document_->dpiX(); }
  POINTL offset() const { return offset_; }

 private:
  explicit DriverJob(std::unique_ptr<qd5293::PrinterSession> session);

  std::unique_ptr<qd5293::PrinterSession> session_;
  std::unique_ptr<platform::PrintDocument> document_;
  void ReadDevice();

  POINTL offset_{0, 0};
  bool bilevel_ = false;
  bool finished_ = false;
};

}  // namespace qdpappl
