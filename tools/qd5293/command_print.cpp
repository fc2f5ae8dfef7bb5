// qd5293 print [FILE [--pages RANGES] [--fit|--fill|--actual-size] | --test-page | --blank N]
//               [-o FILE|-] [--printer NAME] [--devmode FILE] [--set FIELD=VALUE]...
//               [--raw-spool] [--name TEXT]
// Prints a document (a PDF file or a picture, else the built-in test page) through the driver set:
// the job settings come from the printer (or a record file) and the --set options, and go to the
// graphics driver as an application's record.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "document_input/document.h"
#include "document_input/document_printer.h"
#include "document_input/page_ranges.h"
#include "job_records/devmode_fields.h"
#include "job_records/record_file.h"
#include "platform/document_driver.h"
#include "platform/drawing_api.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "shared/job_settings.h"
#include "test_page/test_page.h"

namespace qd5293 {
namespace {

// The printer used without --printer; PrinterToUse adds it to the store when it is missing.
constexpr const char* kDefaultPrinter = "QD5293";
// The limit for --blank, used by both the help text and the check in Parse, so the two agree.
constexpr long kMostPages = 100000;

// The text is a printf format with three placeholders, %d, %ld and %s in that order. The arguments
// at the end must keep that order and those types, and a literal percent sign in the text would
// have to be doubled.
void Help(FILE* out) {
  std::fprintf(
      out,
      "usage: qd5293 print [FILE [--pages RANGES] [--fit|--fill|--actual-size] | --test-page |\n"
      "                    --blank N] [-o FILE|-] [--printer NAME]\n"
      "                    [--devmode FILE] [--set FIELD=VALUE]... [--raw-spool] [--name TEXT]\n"
      "Prints a document through the driver set and writes the printer data.\n"
      "  --test-page        print the built-in test page (the default): %d pages drawn with\n"
      "                     the application drawing API that use every drawing hook (colour\n"
      "                     bars, grey ramps, pictures, stretched and masked bitmaps, hatches,\n"
      "                     a pattern brush, raster operations, lines, polygons, text), laid\n"
      "                     out for the job's paper, orientation and resolution\n"
      "  --blank N          print N blank pages (1 to %ld) instead\n"
      "  FILE               print a PDF file, or a PNG or JPEG picture, instead: each page\n"
      "                     rendered at the job's resolution in colour or grey and placed on\n"
      "                     the printable area, turned a quarter when its orientation differs;\n"
      "                     a file that cannot be printed is refused before any output\n"
      "  --pages RANGES     the pages of FILE to print, in document order: 1-3,7  4-  -2\n"
      "  --fit, --fill, --actual-size\n"
      "                     how FILE's pages meet the printable area: as large as fits (the\n"
      "                     default), covering it (cut at the edges), or at their own size\n"
      "  -o FILE            write the printer data to FILE (replaced only when the job\n"
      "                     completes; a failed job leaves no file); '-' or no -o: stdout\n"
      "  --printer NAME     print on this printer of the store (see 'qd5293 printer');\n"
      "                     without it, on the printer \"%s\", which is added from the\n"
      "                     shipped driver directory when it does not exist yet\n"
      "  --devmode FILE     start from the job settings record in FILE (as 'qd5293 sheet -o'\n"
      "                     or 'qd5293 devmode' write it) instead of the printer's default;\n"
      "                     a record of an earlier version goes to the driver as it is, and\n"
      "                     --set then needs a whole record of this driver\n"
      "  --set FIELD=VALUE  set a field of the job settings record before printing, by its\n"
      "                     name: dmCopies, dmOrientation, ColorMode, Resolution,\n"
      "                     StampData.Position, CustomColor1.Lightness, ... (numbers in\n"
      "                     decimal or 0x hex; see 'qd5293 devmode show --json' for all);\n"
      "                     may be repeated. The record starts as the printer's default job\n"
      "                     settings and the driver validates it as an application's record\n"
      "  --raw-spool        write the graphics driver's spool record stream as it is, even\n"
      "                     on a printer with a spool-side module (inspect it with\n"
      "                     'qd5293 spool-dump')\n"
      "  --name TEXT        the document's name (default: FILE, \"QD5293 test page\", or\n"
      "                     \"qd5293\" for blank pages)\n"
      "  -h, --help         show this help\n"
      "On a printer without spool-side module the output is the spool record stream.\n"
      "Exit status: 0 printed, 1 the job failed (nothing is written to FILE), 2 bad usage.\n",
      test_page::kPageCount, kMostPages, kDefaultPrinter);
}

struct Options {
  // -1 means --blank was not given; Parse accepts only 1 and above, so the two cannot be confused.
  long blankPages = -1;
  // "-" stands for stdout.
  std::string output = "-";
  std::string printer;
  std::string devmode;
  std::vector<std::string> settings;
  // While parsing, this says whether --test-page was given; when Parse returns, it says whether
  // the test page is what gets printed.
  bool testPage = false;
  bool rawSpool = false;
  std::string name;
  std::string file;
  std::string pages;
  docinput::PlacementMode placement = docinput::PlacementMode::kFit;
  // Tells an explicit --fit from the default, which is also kFit; Parse needs this to refuse a
  // placement option without a FILE.
  bool placementGiven = false;
};

long BlankPageCount(const std::string& value) {
  long n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMostPages) {
    throw UsageError("--blank takes a page count from 1 to " + std::to_string(kMostPages) +
                     ", not '" + value + "'");
  }
  return n;
}

// An option whose value may not be empty: `what` says what it needs.
ArgumentParser::OnValue NotEmpty(std::string* target, std::string what) {
  return [target, what](const std::string& spelling, const std::string& value) {
    if (value.empty()) throw UsageError(spelling + " needs " + what);
    *target = value;
  };
}

Options Parse(const Arguments& args) {
  Options o;
  std::vector<std::string> files;
  ArgumentParser parser;
  parser.Option({"--blank"}, [&o](const std::string&, const std::string& value) {
    o.blankPages = BlankPageCount(value);
  });
  parser.Option({"-o", "--output"}, [&o](const std::string&, const std::string& value) {
    if (value.empty()) throw UsageError("-o needs a file name (or '-')");
    o.output = value;
  });
  parser.Option({"--printer"}, NotEmpty(&o.printer, "a name"));
  parser.Option({"--devmode"}, NotEmpty(&o.devmode, "a file name"));
  parser.Repeated({"--set"}, &o.settings);
  parser.Option({"--name"}, &o.name);
  parser.Flag({"--test-page"}, &o.testPage);
  parser.Flag({"--raw-spool"}, &o.rawSpool);
  parser.Option({"--pages"}, NotEmpty(&o.pages, "page ranges"));
  parser.Flag({"--fit", "--fill", "--actual-size"}, [&o](const std::string& spelling) {
    if (o.placementGiven) throw UsageError("give one of --fit, --fill and --actual-size");
    o.placementGiven = true;
    o.placement = spelling == "--fit"    ? docinput::PlacementMode::kFit
                  : spelling == "--fill" ? docinput::PlacementMode::kFill
                                         : docinput::PlacementMode::kActualSize;
  });
  parser.Operands("FILE", 0, 1, &files);
  parser.Parse(args);
  if (!files.empty()) {
    if (files[0].empty()) throw UsageError("FILE may not be empty");
    o.file = files[0];
  }
  if (int(o.testPage) + int(o.blankPages >= 0) + int(!o.file.empty()) > 1) {
    throw UsageError("print one of FILE, --test-page and --blank");
  }
  if (o.file.empty() && (!o.pages.empty() || o.placementGiven)) {
    throw UsageError("--pages, --fit, --fill and --actual-size go with a FILE");
  }
  o.testPage = o.blankPages < 0 && o.file.empty();
  if (o.name.empty())
    o.name = o.testPage ? "QD5293 test page" : !o.file.empty() ? o.file : "qd5293";
  return o;
}

// The printer to print on; the default one is made on first use.
std::string PrinterToUse(const Options& o) {
  // A printer named by the user is neither looked up nor added here; only the default one is
  // created on demand.
  if (!o.printer.empty()) return o.printer;
  if (!platform::LoadPrinter(kDefaultPrinter)) {
    try {
      AddPrinter(kDefaultPrinter, "");
    } catch (const CommandError&) {
      // Another run may have added it meanwhile.
      if (!platform::LoadPrinter(kDefaultPrinter)) throw;
    }
  }
  return kDefaultPrinter;
}

// A whole record of this driver: its public and private parts of this version.
bool IsDriverRecord(const std::vector<BYTE>& bytes) {
  // The size is tested first, so the header copy below stays inside the bytes. The total alone
  // does not settle it, because another split between the public and private parts could add up to
  // the same number; both lengths in the header must match as well.
  if (bytes.size() != sizeof(DriverDevmode)) return false;
  DEVMODEW header{};
  std::memcpy(&header, bytes.data(), DEVMODE_HEADER_SIZE);
  return header.dmSize == sizeof(DEVMODEW) && header.dmDriverExtra == sizeof(PrivateDevmode);
}

// Applies the settings in the order given, so the last one wins when a field is repeated. A
// setting without FIELD= is a usage error and gives 2; an unknown field or a value that WriteField
// rejects is a command error and gives 1.
void SetFields(DriverDevmode& record, const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    // Splits at the first '=', so a value may itself contain one: "StampText=a=b" sets StampText
    // to "a=b". An '=' at position 0 means that the field name is missing.
    const size_t equals = set.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError("--set takes FIELD=VALUE, not '" + set + "'");
    }
    const std::string field = set.substr(0, equals);
    const DevmodeField* f = FindDevmodeField(field);
    if (f == nullptr) {
      throw CommandError("--set: the job settings record has no field '" + field + "'");
    }
    if (auto problem = WriteField(record, *f, set.substr(equals + 1))) {
      throw CommandError("--set " + set + ": " + *problem);
    }
  }
}

// The job settings to print with: the record file's (or the printer's default) with the
// --set fields changed.
std::vector<BYTE> JobSettings(const PrinterSession& session, const Options& o) {
  // Ends in one of two ways: a whole DriverDevmode with the --set changes, built from the
  // printer's default or from the file, or the file's own bytes when they have another format.
  DriverDevmode record{};
  if (o.devmode.empty()) {
    SetDefaultDEVMODE(&record, session.model(), TRUE);
  } else {
    std::vector<BYTE> bytes = ReadRecordFile(o.devmode);
    if (!IsDriverRecord(bytes)) {
      // The field table addresses a DriverDevmode, so --set cannot be applied to a record of
      // another layout. Without --set such a record goes on unchanged.
      if (!o.settings.empty()) {
        throw CommandError(o.devmode + ": --set needs a whole record of this driver (" +
                           std::to_string(sizeof(DriverDevmode)) + " bytes), not one of " +
                           std::to_string(bytes.size()));
      }
      return bytes;
    }
    // IsDriverRecord has confirmed that the bytes are exactly as long as the record.
    std::memcpy(&record, bytes.data(), sizeof record);
  }
  SetFields(record, o.settings);
  const auto* start = reinterpret_cast<const BYTE*>(&record);
  // The two pointers are the range of bytes to copy, so the returned vector does not depend on the
  // local record.
  return {start, start + sizeof record};
}

// Ctrl-C (or a termination request) cancels the job: the next band or page asks the
// document driver to cancel, the driver notices it and nothing is output.
volatile std::sig_atomic_t g_interrupted = 0;
// Only sets the flag, because very little may be done inside a signal handler; the printing code
// polls the flag and does the cancelling.
void NoteInterrupt(int) { g_interrupted = 1; }

// Holds the signal handlers for the length of a job. The destructor also runs when an error is
// thrown, after which Ctrl-C ends the process again as it does by default.
struct InterruptWatch {
  InterruptWatch() {
    // Cleared before the handlers are installed, so an interrupt that arrives right after them is
    // not wiped out.
    g_interrupted = 0;
    std::signal(SIGINT, NoteInterrupt);
    std::signal(SIGTERM, NoteInterrupt);
  }
  ~InterruptWatch() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
};

std::unique_ptr<platform::JobOutput> OutputOf(const Options& o) {
  const bool toStdout = o.output == "-";
  if (toStdout && ::isatty(STDOUT_FILENO)) {
    throw CommandError("the printer data would go to a terminal; give -o FILE");
  }
  return toStdout ? platform::DescriptorJobOutput(STDOUT_FILENO)
                  : platform::FileJobOutput(o.output);
}

// What a job prints: its pages go into the started document. A failed page throws
// CommandError; the job loop (PrintJob) does everything around the pages.
class PageSource {
 public:
  virtual ~PageSource() = default;
  // Settles what depends on the job's device, before the job's output exists.
  virtual void Prepare(platform::PrintDocument&) {}
  // Prints the pages; `checkInterrupt` cancels the job when Ctrl-C (or a termination
  // request) came, and is called before and after each page is drawn.
  virtual void PrintPages(platform::PrintDocument& document, const PrinterSession& session,
                          const std::function<void()>& checkInterrupt) = 0;
};

// Pages of their own, one after another; DrawPage draws page `index` (from 0) of the open page.
class OwnPages : public PageSource {
 public:
  void PrintPages(platform::PrintDocument& document, const PrinterSession& session,
                  const std::function<void()>& checkInterrupt) override {
    std::string error;
    for (long page = 0; page < pageCount(); ++page) {
      const std::string where = session.description() + ": page " + std::to_string(page + 1) + ": ";
      checkInterrupt();
      if (!document.StartPage(&error)) throw CommandError(where + error);
      DrawPage(document, page);
      checkInterrupt();
      if (!document.EndPage(&error)) throw CommandError(where + error);
    }
  }

 protected:
  virtual long pageCount() const = 0;
  virtual void DrawPage(platform::PrintDocument& document, long index) = 0;
};

// The test page, drawn with the application drawing API.
class TestPageSource : public OwnPages {
  long pageCount() const override { return test_page::kPageCount; }
  void DrawPage(platform::PrintDocument& document, long index) override {
    std::string error;
    if (!test_page::DrawTestPage(document, static_cast<int>(index), &error)) {
      document.Abort();
      throw CommandError("the test page, page " + std::to_string(index + 1) + ": " + error);
    }
  }
};

// Pages with nothing drawn on them.
class BlankPageSource : public OwnPages {
 public:
  explicit BlankPageSource(long pages) : pages_(pages) {}

 private:
  long pageCount() const override { return pages_; }
  void DrawPage(platform::PrintDocument&, long) override {}
  long pages_;
};

// A PDF file or a picture; the next page renders while the current one is printed. The
// page ranges are checked when the source is made, before the job starts.
class FileSource : public PageSource {
 public:
  FileSource(const Options& o, std::unique_ptr<docinput::Document> file)
      : name_(o.file), file_(std::move(file)) {
    request_.placement = o.placement;
    if (o.pages.empty()) return;
    docinput::InputError rangeError;
    std::vector<int> numbers;
    if (!docinput::ParsePageRanges(o.pages, file_->pageCount(), &numbers, &rangeError)) {
      throw CommandError(o.file + ": --pages " + o.pages + ": " + rangeError.message);
    }
    for (int n : numbers) request_.pages.push_back(n - 1);
  }

  void Prepare(platform::PrintDocument& document) override {
    // Grey and one-bit print modes take the page in grey.
    request_.grey = document.driver().gdiInfo().cBitsPixel < 24;
  }

  void PrintPages(platform::PrintDocument& document, const PrinterSession&,
                  const std::function<void()>& checkInterrupt) override {
    const docinput::PrintProgress shown = docinput::TerminalProgress(name_);
    const docinput::PrintProgress progress = [&shown, &checkInterrupt](int done, int total) {
      if (shown) shown(done, total);
      checkInterrupt();
    };
    std::string error;
    if (!docinput::PrintDocumentPages(*file_, document, request_, progress, &error)) {
      document.Abort();
      throw CommandError(error);
    }
  }

 private:
  std::string name_;
  std::unique_ptr<docinput::Document> file_;
  docinput::PrintRequest request_;
};

// The job loop: opens the document with the job settings, makes the output, watches for
// interrupts, starts the document, has the source print its pages and ends the document.
int PrintJob(const Options& o, PrinterSession& session, const std::vector<BYTE>& record,
             PageSource& source) {
  std::string error;
  auto document =
      platform::PrintDocument::Open(session.handle(), {record.data(), record.size()}, &error);
  if (document == nullptr) throw CommandError(session.description() + ": " + error);
  source.Prepare(*document);
  std::unique_ptr<platform::JobOutput> output = OutputOf(o);
  platform::JobOptions jobOptions;
  jobOptions.bypassSpoolModule = o.rawSpool;
  InterruptWatch interrupts;
  if (!document->StartDocument(o.name, std::move(output), jobOptions, &error)) {
    throw CommandError(session.description() + ": " + error);
  }
  platform::PrintDocument* printing = document.get();
  source.PrintPages(*document, session, [printing] {
    if (g_interrupted) printing->Cancel();
  });
  if (!document->EndDocument(&error)) throw CommandError(session.description() + ": " + error);
  return 0;
}

int Print(const Options& o) {
  std::unique_ptr<docinput::Document> file;
  if (!o.file.empty()) {
    docinput::InputError fileError;
    docinput::OpenOptions options;
    options.warning = [](const std::string& message) {
      std::fprintf(stderr, "qd5293 print: warning: %s\n", message.c_str());
    };
    file = docinput::OpenDocument(o.file, options, &fileError);
    if (file == nullptr) throw CommandError(fileError.message);
  }
  const std::string printerName = PrinterToUse(o);
  PrinterSession session(printerName, "");
  const std::vector<BYTE> record = JobSettings(session, o);
  std::unique_ptr<PageSource> source;
  if (o.testPage) {
    source = std::make_unique<TestPageSource>();
  } else if (file != nullptr) {
    source = std::make_unique<FileSource>(o, std::move(file));
  } else {
    source = std::make_unique<BlankPageSource>(o.blankPages);
  }
  return PrintJob(o, session, record, *source);
}

}  // namespace

int RunPrint(const Arguments& args) {
  return RunReportingErrors("print", Help, args, [&] { return Print(Parse(args)); });
}

}  // namespace qd5293
