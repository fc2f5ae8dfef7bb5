// Jobs through the spool-side processor as the platform's spooler runs them: a stored printer
// whose printer data names RB3817um.so, a job output that keeps every WritePrinter piece, and
// the record stream written with EngWritePrinter exactly as the graphics driver writes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/print_job.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/spool_records.h"
#include "temp_home.h"

namespace qdtest {

// What a job handed to its output: one piece per WritePrinter call.
struct RecordedOutput {
  std::vector<std::string> pieces;
  bool finished = false;
  bool discarded = false;

  std::string Bytes() const;
  std::vector<size_t> PieceSizes() const;
};

// A job output that records into output (shared, so the test reads it after the job).
std::unique_ptr<platform::JobOutput> RecordingOutput(std::shared_ptr<RecordedOutput> output);

// Stores a printer of driverDirectory (the build's by default) whose "SPLUserModePrinterDriver"
// is spoolModule (none when empty) and opens it; the handle is closed with the object. The
// platform home must be a temporary one (TempHome).
class StoredPrinter {
 public:
  explicit StoredPrinter(const std::string& name, const std::string& driverDirectory = "",
                         const std::string& spoolModule = "RB3817um.so");
  ~StoredPrinter();
  StoredPrinter(const StoredPrinter&) = delete;
  StoredPrinter& operator=(const StoredPrinter&) = delete;

  HANDLE handle() const { return handle_; }
  // The printer's default job settings (from its EPD file and registration files).
  DriverDevmode DefaultSettings() const;

 private:
  std::u16string name_;
  HANDLE handle_ = nullptr;
};

// Page geometry of an A4 page at 600 dpi in print mode 4, as the graphics driver fills it:
// 4961 x 7014 pixels in bands of 136 lines.
PaperInfo A4Paper(SHORT printMode = 4);

// What the graphics side does in a job: one write, or a page boundary as the application
// reports it to the spooler.
struct StreamEvent {
  enum Kind { Write, PageStart, PageEnd } kind;
  std::string bytes;
  bool expectOk = true;
};

// The graphics driver's side of a job: every write is one EngWritePrinter on the printer
// handle, page boundaries go to the job. Results are kept per write, so a test can say which
// writes must fail. A stream without printer only collects its events, to be replayed.
class GraphicsStream {
 public:
  GraphicsStream() = default;
  GraphicsStream(HANDLE printer, HANDLE job) : printer_(printer), job_(job) {}

  // One write; expectOk says what DrvSplWritePrinter must answer.
  void Write(const std::string& bytes, bool expectOk = true);
  void Name(LONG id, bool expectOk = true);
  void Record(LONG id, const void* payload, size_t bytes, bool expectOk = true);
  void PageStart();
  void PageEnd();
  void Replay(const std::vector<StreamEvent>& events);

  void Devmode(const DriverDevmode& settings, bool expectOk = true) {
    Record(SpoolRecord::Devmode, &settings, sizeof settings, expectOk);
  }
  void Paper(const PaperInfo& paper, bool expectOk = true) {
    Record(SpoolRecord::PaperInfo, &paper, sizeof paper, expectOk);
  }
  void ImageSize(LONG bytes, LONG rows, bool expectOk = true);
  // The records of the first page start: settings, geometry, job name (when not empty), the
  // watermark switch when Stamp is 1, start of document.
  void StartDocument(const DriverDevmode& settings, const PaperInfo& paper,
                     const std::u16string& jobName = u"");
  // A later page start: geometry and start of page.
  void StartPage(const PaperInfo& paper);
  // A band image of the given image record: size, name, one write per line, end record.
  void BandImage(LONG imageKind, LONG rows, LONG lineBytes, char fill = '\x55');
  // The band ends: "ENDPAGE***" first at the last band of the page, then "NEXTBAND**".
  void EndBand(bool lastBand);
  // The bands of a page without drawing: only their band ends.
  void BlankBands(const PaperInfo& paper);
  void ResetPage(const DriverDevmode& settings);
  void EndDocument() { Name(SpoolRecord::EndDoc); }

  // The writes whose answer differed from what was expected.
  const std::vector<std::string>& Mismatches() const { return mismatches_; }
  const std::vector<StreamEvent>& Events() const { return events_; }

 private:
  HANDLE printer_ = nullptr;
  HANDLE job_ = nullptr;
  size_t writes_ = 0;
  std::vector<std::string> mismatches_;
  std::vector<StreamEvent> events_;
};

std::string RecordName(LONG id);

// A job on a printer handle with a recording output; a blank job of pages writes the stream of
// a document without drawing, the platform's page boundaries around each page.
struct RecordedJob {
  HANDLE job = nullptr;
  std::shared_ptr<RecordedOutput> output = std::make_shared<RecordedOutput>();
};
RecordedJob StartRecordedJob(HANDLE printer);
bool EndRecordedJob(RecordedJob& job);
// Runs the events through a new job on the printer and ends it; every write must answer as
// its event expects, and a job with a refused write must fail, its output discarded (what the
// module wrote stays readable in the recording).
std::shared_ptr<RecordedOutput> RunJob(HANDLE printer, const std::vector<StreamEvent>& events);

// The settings the tests print with: the printer's defaults with two copies on A4.
DriverDevmode DocumentSettings(const StoredPrinter& printer);

// A temporary platform home with the stored printer "Spool Printer" of the build's driver
// directory.
class SpoolPrinterTest : public ::testing::Test {
 protected:
  TempHome home;
  StoredPrinter printer{"Spool Printer"};
  DriverDevmode settings = DocumentSettings(printer);
};

// A document of blank pages, as the graphics driver writes it.
void WriteBlankDocument(GraphicsStream& stream, const DriverDevmode& settings,
                        const PaperInfo& paper, int pages);

// The printer commands of a stream, one string per command, cut by the lengths of the
// command templates (the colour download with its table). Bytes that start no known command
// end the list with one "?" entry holding the rest.
std::vector<std::string> SplitCommands(const std::string& bytes);

// Text with every '~' turned into the escape byte: Esc("~E001").
std::string Esc(const char* text);

}  // namespace qdtest
