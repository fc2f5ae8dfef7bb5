// qd5293 print [FILE [--pages RANGES] [--fit|--fill|--actual-size] | --test-page | --blank N]
//               [-o FILE|-] [--printer NAME] [--devmode FILE] [--set FIELD=VALUE]...
//               [--raw-spool] [--name TEXT]
// Prints a document (a PDF file or a picture, else the built-in test page) through the driver set: the job settings come from the printer (or a
// record file) and the --set options, and go to the graphics driver as an application's
// record.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>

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
#include "platform/text.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "shared/job_settings.h"
#include "test_page/test_page.h"

namespace qd5293 {
namespace {

constexpr const char* kDefaultPrinter = "QD5293";
constexpr long kMostPages = 100000;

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
  long blankPages = -1;
  std::string output = "-";
  std::string printer;
  std::string devmode;
  std::vector<std::string> settings;
  bool testPage = false;
  bool rawSpool = false;
  std::string name;
  std::string file;
  std::string pages;
  docinput::PlacementMode placement = docinput::PlacementMode::kFit;
  bool placementGiven = false;
};

// The value of an option given as "--opt VALUE" or "--opt=VALUE".
bool TakeValue(const Arguments& args, size_t* i, const std::string& option, std::string* value) {
  const std::string& a = args[*i];
  if (a == option) {
    if (*i + 1 >= args.size()) throw UsageError(option + " needs a value");
    *value = args[++*i];
    return true;
  }
  if (a.rfind(option + "=", 0) == 0) {
    *value = a.substr(option.size() + 1);
    return true;
  }
  return false;
}

Options Parse(const Arguments& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (TakeValue(args, &i, "--blank", &value)) {
      long n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMostPages) {
        throw UsageError("--blank takes a page count from 1 to " + std::to_string(kMostPages) +
                         ", not '" + value + "'");
      }
      o.blankPages = n;
    } else if (TakeValue(args, &i, "-o", &value) || TakeValue(args, &i, "--output", &value)) {
      if (value.empty()) throw UsageError("-o needs a file name (or '-')");
      o.output = value;
    } else if (TakeValue(args, &i, "--printer", &value)) {
      if (value.empty()) throw UsageError("--printer needs a name");
      o.printer = value;
    } else if (TakeValue(args, &i, "--devmode", &value)) {
      if (value.empty()) throw UsageError("--devmode needs a file name");
      o.devmode = value;
    } else if (TakeValue(args, &i, "--set", &value)) {
      o.settings.push_back(value);
    } else if (TakeValue(args, &i, "--name", &value)) {
      o.name = value;
    } else if (args[i] == "--test-page") {
      o.testPage = true;
    } else if (args[i] == "--raw-spool") {
      o.rawSpool = true;
    } else if (TakeValue(args, &i, "--pages", &value)) {
      if (value.empty()) throw UsageError("--pages needs page ranges");
      o.pages = value;
    } else if (args[i] == "--fit" || args[i] == "--fill" || args[i] == "--actual-size") {
      if (o.placementGiven) throw UsageError("give one of --fit, --fill and --actual-size");
      o.placementGiven = true;
      o.placement = args[i] == "--fit"    ? docinput::PlacementMode::kFit
                    : args[i] == "--fill" ? docinput::PlacementMode::kFill
                                          : docinput::PlacementMode::kActualSize;
    } else if (!args[i].empty() && args[i][0] != '-' && o.file.empty()) {
      o.file = args[i];
    } else {
      throw UsageError("unknown argument '" + args[i] + "'");
    }
  }
  if (int(o.testPage) + int(o.blankPages >= 0) + int(!o.file.empty()) > 1) {
    throw UsageError("print one of FILE, --test-page and --blank");
  }
  if (o.file.empty() && (!o.pages.empty() || o.placementGiven)) {
    throw UsageError("--pages, --fit, --fill and --actual-size go with a FILE");
  }
  o.testPage = o.blankPages < 0 && o.file.empty();
  if (o.name.empty()) o.name = o.testPage ? "QD5293 test page" : !o.file.empty() ? o.file : "qd5293";
  return o;
}

// The printer to print on; the default one is made on first use.
std::string PrinterToUse(const Options& o) {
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
  if (bytes.size() != sizeof(DriverDevmode)) return false;
  DEVMODEW header{};
  std::memcpy(&header, bytes.data(), DEVMODE_HEADER_SIZE);
  return header.dmSize == sizeof(DEVMODEW) && header.dmDriverExtra == sizeof(PrivateDevmode);
}

void SetFields(DriverDevmode& record, const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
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
  DriverDevmode record{};
  if (o.devmode.empty()) {
    SetDefaultDEVMODE(&record, session.model(), TRUE);
  } else {
    std::vector<BYTE> bytes = ReadRecordFile(o.devmode);
    if (!IsDriverRecord(bytes)) {
      if (!o.settings.empty()) {
        throw CommandError(o.devmode + ": --set needs a whole record of this driver (" +
                           std::to_string(sizeof(DriverDevmode)) + " bytes), not one of " +
                           std::to_string(bytes.size()));
      }
      return bytes;
    }
    std::memcpy(&record, bytes.data(), sizeof record);
  }
  SetFields(record, o.settings);
  const auto* start = reinterpret_cast<const BYTE*>(&record);
  return {start, start + sizeof record};
}

// Ctrl-C (or a termination request) cancels the job: the next band or page asks the
// document driver to cancel, the driver notices it and nothing is output.
volatile std::sig_atomic_t g_interrupted = 0;
void NoteInterrupt(int) { g_interrupted = 1; }

struct InterruptWatch {
  InterruptWatch() {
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
  return toStdout ? platform::DescriptorJobOutput(STDOUT_FILENO) : platform::FileJobOutput(o.output);
}

// The test page, drawn with the application drawing API page by page.
int PrintTestPage(const Options& o, PrinterSession& session, const std::vector<BYTE>& record) {
  std::string error;
  auto document = platform::PrintDocument::Open(session.handle(), {record.data(), record.size()}, &error);
  if (document == nullptr) throw CommandError(session.description() + ": " + error);
  std::unique_ptr<platform::JobOutput> output = OutputOf(o);
  platform::JobOptions jobOptions;
  jobOptions.bypassSpoolModule = o.rawSpool;
  InterruptWatch interrupts;
  if (!document->StartDocument(o.name, std::move(output), jobOptions, &error)) {
    throw CommandError(session.description() + ": " + error);
  }
  for (int page = 0; page < test_page::kPageCount; ++page) {
    if (g_interrupted) document->Cancel();
    if (!document->StartPage(&error)) {
      throw CommandError(session.description() + ": page " + std::to_string(page + 1) + ": " + error);
    }
    if (!test_page::DrawTestPage(*document, page, &error)) {
      document->Abort();
      throw CommandError("the test page, page " + std::to_string(page + 1) + ": " + error);
    }
    if (g_interrupted) document->Cancel();
    if (!document->EndPage(&error)) {
      throw CommandError(session.description() + ": page " + std::to_string(page + 1) + ": " + error);
    }
  }
  if (!document->EndDocument(&error)) throw CommandError(session.description() + ": " + error);
  return 0;
}

// A PDF file or a picture, page by page through the drawing API; the next page renders while
// the current one is printed. The file is read and checked before any output exists.
int PrintFile(const Options& o, PrinterSession& session, const std::vector<BYTE>& record,
              std::unique_ptr<docinput::Document> file) {
  docinput::PrintRequest request;
  request.placement = o.placement;
  if (!o.pages.empty()) {
    docinput::InputError rangeError;
    std::vector<int> numbers;
    if (!docinput::ParsePageRanges(o.pages, file->pageCount(), &numbers, &rangeError)) {
      throw CommandError(o.file + ": --pages " + o.pages + ": " + rangeError.message);
    }
    for (int n : numbers) request.pages.push_back(n - 1);
  }
  std::string error;
  auto document = platform::PrintDocument::Open(session.handle(), {record.data(), record.size()}, &error);
  if (document == nullptr) throw CommandError(session.description() + ": " + error);
  // Grey and one-bit print modes take the page in grey.
  request.grey = document->driver().gdiInfo().cBitsPixel < 24;
  std::unique_ptr<platform::JobOutput> output = OutputOf(o);
  platform::JobOptions jobOptions;
  jobOptions.bypassSpoolModule = o.rawSpool;
  InterruptWatch interrupts;
  if (!document->StartDocument(o.name, std::move(output), jobOptions, &error)) {
    throw CommandError(session.description() + ": " + error);
  }
  const docinput::PrintProgress shown = docinput::TerminalProgress(o.file);
  platform::PrintDocument* printing = document.get();
  const docinput::PrintProgress progress = [&shown, printing](int done, int total) {
    if (shown) shown(done, total);
    if (g_interrupted) printing->Cancel();
  };
  if (!docinput::PrintDocumentPages(*file, *document, request, progress, &error)) {
    document->Abort();
    throw CommandError(error);
  }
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
  if (o.testPage) return PrintTestPage(o, session, record);
  if (file != nullptr) return PrintFile(o, session, record, std::move(file));

  std::string error;
  auto document = platform::DocumentDriver::Open(session.handle(), {record.data(), record.size()},
                                                 &error);
  if (document == nullptr) throw CommandError(session.description() + ": " + error);

  std::unique_ptr<platform::JobOutput> output = OutputOf(o);
  platform::JobOptions jobOptions;
  jobOptions.bypassSpoolModule = o.rawSpool;
  InterruptWatch interrupts;
  platform::DocumentDriver* printing = document.get();
  auto blankPage = [printing](const platform::PageBand&) {
    if (g_interrupted) printing->Cancel();
    return true;
  };
  if (!document->StartDocument(platform::ToUtf16(o.name), std::move(output), jobOptions,
                               &error)) {
    throw CommandError(session.description() + ": " + error);
  }
  for (long page = 1; page <= o.blankPages; ++page) {
    if (g_interrupted) document->Cancel();
    if (!document->StartPage(&error) || !document->EndPage(blankPage, &error)) {
      throw CommandError(session.description() + ": page " + std::to_string(page) + ": " +
                         error);
    }
  }
  if (!document->EndDocument(&error)) {
    throw CommandError(session.description() + ": " + error);
  }
  return 0;
}

}  // namespace

int RunPrint(const Arguments& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      Help(stdout);
      return 0;
    }
  }
  return RunReportingErrors("print", Help, [&] {
    return Print(Parse(args));
  });
}

}  // namespace qd5293
