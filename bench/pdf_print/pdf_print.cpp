// bench_pdf_print [--phases] [--grey] [--dpi 300|600] [--render-threads N] -o OUT FILE
// The whole path from a PDF (or PNG/JPEG) file to printer data, as the print path takes it:
// the document opened and checked, every page placed on A4 (the printer's default paper),
// rendered with MuPDF and drawn through the drawing API into the whole driver set, the next
// page rendered while the current one is printed. scripts/pdf-print-bench.sh times it beside
// Ghostscript's colour page-printer device on the same files.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "document_input/document.h"
#include "document_input/document_printer.h"
#include "header_fields.h"
#include "platform/drawing_api.h"
#include "platform/print_job.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "private_home.h"
#include "shared/job_settings.h"
#include "tool_support/tool_error.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: bench_pdf_print [--phases] [--grey] [--dpi 300|600] [--render-threads N] -o OUT "
      "FILE\n");
  return 2;
}

bool Number(const char* text, int* value) {
  const char* end = text + std::strlen(text);
  auto [last, ec] = std::from_chars(text, end, *value);
  return ec == std::errc() && last == end;
}

// With --phases, the time since the start at each step on standard error.
bool g_phases = false;
const auto g_start = std::chrono::steady_clock::now();
void Phase(const char* what) {
  if (!g_phases) return;
  const std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - g_start;
  std::fprintf(stderr, "%8.1f ms  %s\n", t.count(), what);
}

int Print(const std::string& file, const std::string& out, bool grey, int dpi, int threads) {
  docinput::InputError inputError;
  docinput::OpenOptions openOptions;
  openOptions.renderThreads = threads;
  // The document is checked before any printer data exist.
  auto document = docinput::OpenDocument(file, openOptions, &inputError);
  if (document == nullptr) {
    std::fprintf(stderr, "%s\n", inputError.message.c_str());
    return 1;
  }
  Phase("document open");
  qdcups::PrivateHome home;
  qd5293::AddPrinter("QD5293", "");
  qd5293::PrinterSession session("QD5293", "");
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, session.model(), TRUE);
  record.dmPublic.dmColor = grey ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
  record.dmPrivate.Resolution =
      dpi == 600 ? qdcups::kResolutionCode600 : qdcups::kResolutionCode300;
  std::string error;
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  auto printer = platform::PrintDocument::Open(session.handle(), {bytes, sizeof record}, &error);
  if (printer == nullptr ||
      !printer->StartDocument(file, platform::FileJobOutput(out), {}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Phase("printer open, document started");
  docinput::PrintRequest request;
  request.grey = grey;
  docinput::PrintProgress progress = docinput::TerminalProgress(file);
  if (g_phases) progress = [](int, int) { Phase("page printed"); };
  if (!docinput::PrintDocumentPages(*document, *printer, request, progress, &error) ||
      !printer->EndDocument(&error)) {
    printer->Abort();
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Phase("document ended");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool grey = false;
  int dpi = 600;
  int threads = 0;
  std::string out;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--phases") {
      g_phases = true;
    } else if (a == "--grey") {
      grey = true;
    } else if (a == "--dpi" && i + 1 < argc) {
      if (!Number(argv[++i], &dpi) || (dpi != 300 && dpi != 600)) return Usage();
    } else if (a == "--render-threads" && i + 1 < argc) {
      if (!Number(argv[++i], &threads) || threads < 0) return Usage();
    } else if (a == "-o" && i + 1 < argc) {
      out = argv[++i];
    } else if (file.empty() && !a.empty() && a[0] != '-') {
      file = a;
    } else {
      return Usage();
    }
  }
  if (out.empty() || file.empty()) return Usage();
  try {
    return Print(file, out, grey, dpi, threads);
  } catch (const qd5293::CommandError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
