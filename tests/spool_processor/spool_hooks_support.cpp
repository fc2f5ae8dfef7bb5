/*
 * Runs print jobs through the platform's spooler with an in-memory output, and produces the record
 * stream that feeds them. A printer is stored and opened first, then a job is started on its
 * handle, and a stream sends records to the handle and page boundaries to the job. A stream
 * without a printer gathers the same calls as events, which can later be replayed through a real
 * job. The recording is shared between job and test, so it outlives the job. The recorded bytes
 * can then be cut into single printer commands for comparison.
 */
#include "spool_hooks_support.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "files.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace qdtest {

namespace {

// The job owns this object through a unique_ptr, while the recording is held by shared_ptr, so a
// test can still read the pieces after the job is gone.
class RecordingJobOutput : public platform::JobOutput {
 public:
  explicit RecordingJobOutput(std::shared_ptr<RecordedOutput> output)
      : output_(std::move(output)) {}
  bool Write(const void* data, size_t bytes) override {
    // Built from pointer and length, so zero bytes inside printer data are kept and each call
    // stays a piece of its own.
    output_->pieces.emplace_back(static_cast<const char*>(data), bytes);
    return true;
  }
  bool Finish(std::string*) override {
    output_->finished = true;
    return true;
  }
  void Discard() override { output_->discarded = true; }
  std::string LastError() const override { return {}; }

 private:
  std::shared_ptr<RecordedOutput> output_;
};

// Lengths of the printer's commands by their letter behind the escape byte.
const std::map<char, size_t>& CommandLengths() {
  // Lengths count the escape byte and the letter: 'E' with three digits is 5, a bare 'G' is 2. The
  // table part of 'W', 14739, is 17 * 17 * 17 * 3 bytes. The map is static and returned by
  // reference, so an iterator from one call can be compared with end() from another.
  static const std::map<char, size_t> lengths = {
      {'V', 8}, {'Z', 3}, {'a', 3},  {'E', 5},         {'F', 3},  {'A', 3}, {'Q', 9}, {'R', 21},
      {'B', 3}, {'C', 3}, {'D', 3},  {'O', 5},         {'S', 16}, {'T', 8}, {'b', 3}, {'h', 20},
      {'j', 3}, {'H', 5}, {'I', 3},  {'J', 3},         {'K', 3},  {'L', 3}, {'i', 3}, {'Y', 20},
      {'U', 6}, {'G', 2}, {'c', 18}, {'W', 2 + 14739}, {'P', 28}};
  return lengths;
}

}  // namespace

std::string RecordedOutput::Bytes() const {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

std::vector<size_t> RecordedOutput::PieceSizes() const {
  std::vector<size_t> sizes;
  for (const std::string& piece : pieces) sizes.push_back(piece.size());
  return sizes;
}

std::unique_ptr<platform::JobOutput> RecordingOutput(std::shared_ptr<RecordedOutput> output) {
  return std::make_unique<RecordingJobOutput>(std::move(output));
}

// The record must be saved before the printer is opened by name. A throw from here means the
// destructor never runs, so an object that exists has an opened handle.
StoredPrinter::StoredPrinter(const std::string& name, const std::string& driverDirectory,
                             const std::string& spoolModule)
    : name_(platform::ToUtf16(name)) {
  platform::PrinterRecord record;
  record.name = name;
  record.driverName = "QD5293";
  record.driverDirectory = driverDirectory.empty() ? DriverDirectory() : driverDirectory;
  record.dataFile = "QD5293.epd";
  record.driverFile = "QD5293km.so";
  record.configFile = "RB3817ui.so";
  if (!spoolModule.empty()) {
    std::u16string wide = platform::ToUtf16(spoolModule);
    const auto* bytes = reinterpret_cast<const BYTE*>(wide.c_str());
    // The registry string is stored as UTF-16 bytes with its terminating zero, hence the + 1:
    // "RB3817um.so" has 11 characters and takes (11 + 1) * 2 = 24 bytes.
    record.data["SPLUserModePrinterDriver"] = {
        REG_SZ, std::vector<BYTE>(bytes, bytes + (wide.size() + 1) * sizeof(char16_t))};
  }
  std::string error;
  if (!platform::SavePrinter(record, &error)) throw std::runtime_error("cannot store: " + error);
  if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
    throw std::runtime_error("cannot open the printer " + name);
  }
}

StoredPrinter::~StoredPrinter() { ClosePrinter(handle_); }

DriverDevmode StoredPrinter::DefaultSettings() const {
  EpdInfo* model = CreateEpdInfo(handle_, name_.c_str(), EPD_READ_ALL);
  if (model == nullptr) throw std::runtime_error("no device description");
  DriverDevmode settings{};
  // The result is kept until the description has been destroyed, so the failure path below frees
  // it too.
  BOOL ok = SetDefaultDEVMODE(&settings, model, FALSE);
  DestroyEpdInfo(model);
  if (!ok) throw std::runtime_error("no default settings");
  return settings;
}

PaperInfo A4Paper(SHORT printMode) {
  PaperInfo paper{};
  paper.PrintMode = printMode;
  paper.Orientation = 1;
  paper.Scaling = 10000;
  paper.Resolution = 600;
  paper.PaperWidth = 2100;
  paper.PaperLength = 2970;
  paper.PrintableWidth = 2000;
  paper.PrintableLength = 2870;
  // The paper in pixels at 600 dpi: 210 mm gives 210 / 25.4 * 600 = 4961 and 297 mm gives 7016.
  // The image is two lines shorter, 7014, and that length decides the number of bands.
  paper.PrintPaperWidth = 4961;
  paper.PrintPaperLength = 7016;
  paper.PageWidthPixels = 4961;
  paper.PageLengthPixels = 7014;
  paper.ImageWidthPixels = 4961;
  paper.ImageLengthPixels = 7014;
  paper.SurfaceWidth = 4961;
  paper.BandHeight = 136;
  return paper;
}

std::string RecordName(LONG id) {
  char name[SPOOL_NAME_SIZE];
  QueryUmpdCommandName(name, sizeof name, id);
  // Takes the whole fixed-size buffer without looking for a terminator, as names fill their field
  // with asterisks, like "NEXTBAND**".
  return std::string(name, sizeof name);
}

void GraphicsStream::Write(const std::string& bytes, bool expectOk) {
  if (printer_ == nullptr) {
    events_.push_back({StreamEvent::Write, bytes, expectOk});
    return;
  }
  DWORD written = 0;
  BOOL ok = EngWritePrinter(printer_, const_cast<char*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()), &written);
  // A BOOL may be any nonzero value, so it is reduced to true or false before it is compared with
  // the expectation.
  if ((ok != FALSE) != expectOk) {
    std::string shown = bytes.substr(0, 10);
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '.';
    }
    mismatches_.push_back("write " + std::to_string(writes_) + " (" + std::to_string(bytes.size()) +
                          " bytes \"" + shown + "\") " + (ok ? "succeeded" : "failed"));
  }
  // Raised after the message is built, so mismatches number the writes from 0. Page boundaries
  // don't count.
  ++writes_;
}

void GraphicsStream::PageStart() {
  if (printer_ == nullptr) {
    events_.push_back({StreamEvent::PageStart, {}});
  } else {
    platform::StartJobPage(job_);
  }
}

void GraphicsStream::PageEnd() {
  if (printer_ == nullptr) {
    events_.push_back({StreamEvent::PageEnd, {}});
  } else {
    platform::EndJobPage(job_);
  }
}

// A stream without a printer appends each replayed event to its own list, so it must not be given
// its own Events(): the vector would grow while it is walked.
void GraphicsStream::Replay(const std::vector<StreamEvent>& events) {
  for (const StreamEvent& e : events) {
    switch (e.kind) {
      case StreamEvent::Write: Write(e.bytes, e.expectOk); break;
      case StreamEvent::PageStart: PageStart(); break;
      case StreamEvent::PageEnd: PageEnd(); break;
    }
  }
}

void GraphicsStream::Name(LONG id, bool expectOk) { Write(RecordName(id), expectOk); }

void GraphicsStream::Record(LONG id, const void* payload, size_t bytes, bool expectOk) {
  // Name and payload are two separate writes. The name must be accepted in any case; expectOk
  // applies to the payload alone.
  Name(id);
  Write(std::string(static_cast<const char*>(payload), bytes), expectOk);
}

void GraphicsStream::ImageSize(LONG bytes, LONG rows, bool expectOk) {
  ImageSizeRecord size{bytes, rows};
  Record(SpoolRecord::ImageSize, &size, sizeof size, expectOk);
}

void GraphicsStream::StartDocument(const DriverDevmode& settings, const PaperInfo& paper,
                                   const std::u16string& jobName) {
  Devmode(settings);
  Paper(paper);
  // Two bytes per UTF-16 unit and no terminating zero: a three-letter name makes a payload of 6
  // bytes.
  if (!jobName.empty()) Record(SpoolRecord::JobName, jobName.data(), jobName.size() * 2);
  if (settings.dmPrivate.Stamp == 1) Name(SpoolRecord::Watermark);
  Name(SpoolRecord::StartDoc);
}

void GraphicsStream::StartPage(const PaperInfo& paper) {
  Paper(paper);
  Name(SpoolRecord::StartPage);
}

void GraphicsStream::BandImage(LONG imageKind, LONG rows, LONG lineBytes, char fill) {
  ImageSize(rows * lineBytes, rows);
  Name(imageKind);
  const std::string line(static_cast<size_t>(lineBytes), fill);
  for (LONG i = 0; i < rows; ++i) Write(line);
  // The record that closes an image has the id of the image record plus 9, so imageKind must be
  // one whose end record is numbered that way.
  Name(imageKind + 9);
}

void GraphicsStream::EndBand(bool lastBand) {
  if (lastBand) Name(SpoolRecord::EndPage);
  Name(SpoolRecord::NextBand);
}

void GraphicsStream::BlankBands(const PaperInfo& paper) {
  // Rounds up so that a partial last band counts. For A4Paper this is (7014 + 135) / 136 = 52
  // bands, the last with 7014 - 51 * 136 = 78 lines. An image length of 0 writes nothing, not even
  // the page end.
  const LONG bands = (paper.ImageLengthPixels + paper.BandHeight - 1) / paper.BandHeight;
  for (LONG band = 0; band < bands; ++band) EndBand(band == bands - 1);
}

void GraphicsStream::ResetPage(const DriverDevmode& settings) {
  Name(SpoolRecord::ResetPage);
  Devmode(settings);
}

RecordedJob StartRecordedJob(HANDLE printer) {
  RecordedJob job;
  std::string error;
  job.job = platform::StartPrintJob(printer, RecordingOutput(job.output), {}, &error);
  // A failed start is reported but doesn't stop the caller, who must check for a null job before
  // using it.
  EXPECT_NE(job.job, nullptr) << error;
  return job;
}

bool EndRecordedJob(RecordedJob& job) {
  std::string error;
  bool ok = platform::EndPrintJob(job.job, &error);
  EXPECT_TRUE(ok) << error;
  // Cleared whether or not the end succeeded, so the handle isn't used again; the recording stays
  // readable.
  job.job = nullptr;
  return ok;
}

std::shared_ptr<RecordedOutput> RunJob(HANDLE printer, const std::vector<StreamEvent>& events) {
  RecordedJob job = StartRecordedJob(printer);
  if (job.job == nullptr) return job.output;
  GraphicsStream stream(printer, job.job);
  stream.Replay(events);
  for (const std::string& mismatch : stream.Mismatches()) ADD_FAILURE() << mismatch;
  // The path is chosen by what the events expect, not by what happened. An unexpected refusal is
  // reported as a mismatch above and the job is still ended as one that should succeed.
  const bool refused = std::any_of(events.begin(), events.end(), [](const StreamEvent& e) {
    return e.kind == StreamEvent::Write && !e.expectOk;
  });
  if (!refused) {
    EndRecordedJob(job);
    return job.output;
  }
  // A refused write fails the job: what the module wrote is kept for the test, but the job's
  // output is discarded, never finished.
  std::string error;
  EXPECT_FALSE(platform::EndPrintJob(job.job, &error));
  EXPECT_NE(error.find("the spool-side module refused"), std::string::npos) << error;
  EXPECT_TRUE(job.output->discarded);
  EXPECT_FALSE(job.output->finished);
  job.job = nullptr;
  return job.output;
}

DriverDevmode DocumentSettings(const StoredPrinter& printer) {
  DriverDevmode settings = printer.DefaultSettings();
  settings.dmPublic.dmCopies = 2;
  settings.dmPrivate.PrintPaper = 9;
  return settings;
}

void WriteBlankDocument(GraphicsStream& stream, const DriverDevmode& settings,
                        const PaperInfo& paper, int pages) {
  // The page boundary comes before the page's first record, and only page 0 carries the document
  // start. With no pages, just the end of document is written.
  for (int page = 0; page < pages; ++page) {
    stream.PageStart();
    if (page == 0) {
      stream.StartDocument(settings, paper);
    } else {
      stream.StartPage(paper);
    }
    stream.BlankBands(paper);
    stream.PageEnd();
  }
  stream.EndDocument();
}

std::vector<std::string> SplitCommands(const std::string& bytes) {
  std::vector<std::string> commands;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t length = 0;
    if (bytes[at] == '\f') {
      length = 1;
    } else if (bytes[at] == '\x1b' && at + 1 < bytes.size()) {
      auto it = CommandLengths().find(bytes[at + 1]);
      if (it != CommandLengths().end()) length = it->second;
    }
    // Length 0 marks an unknown start, such as a lone escape byte at the end. A known command cut
    // short by the end of the data lands here as well.
    if (length == 0 || at + length > bytes.size()) {
      commands.push_back("?" + bytes.substr(at));
      break;
    }
    commands.push_back(bytes.substr(at, length));
    at += length;
  }
  return commands;
}

// In a C++ literal "\x1bE001" would be read as one long hex escape, because E, 0 and 1 are hex
// digits; the '~' avoids that. Text containing a real '~' can't be expressed.
std::string Esc(const char* text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '~') c = '\x1b';
  }
  return s;
}

}  // namespace qdtest
