// rastertoqd5293 job user title copies options [file]
// The CUPS filter of the QD5293: reads CUPS raster from the file or standard input, prints
// every page through the driver set with the job settings its header and the job's options
// ask for, and writes the printer data to standard output. Messages go to standard error with
// CUPS' prefixes. A termination request (the job was cancelled) ends the job after the page in
// progress, so the printer never gets half a page. Exit status 0 on success, 1 on error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "filter_job.h"
#include "filter_messages.h"
#include "page_settings.h"
#include "raster_input.h"
#include "tool_support/tool_error.h"

namespace {

using namespace qdcups;

void NoteCancel(int) { g_jobCancelled = 1; }

// Without SA_RESTART, so that a read waiting for input returns and the job can end.
void WatchForCancel() {
  struct sigaction action {};
  action.sa_handler = NoteCancel;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  // A reader that goes away makes writes fail; that is reported, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
}

int Run(int argc, char** argv) {
  JobOptions job;
  std::string error;
  if (!ParseJobOptions(argv[4], argv[5], &job, &error)) {
    ReportError(error);
    return 1;
  }
  int fd = STDIN_FILENO;
  if (argc == 7) {
    fd = ::open(argv[6], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      ReportError(std::string("cannot open ") + argv[6] + ": " + std::strerror(errno));
      return 1;
    }
  }
  RasterInput input(fd);
  if (!input.open()) {
    ReportError("the input is not CUPS raster");
    return 1;
  }
  try {
    FilterJob printing(FilterDriverDirectory(), job, argv[3]);
    cups_page_header2_t header;
    while (!printing.incomplete() && input.NextHeader(&header)) {
      if (!printing.PrintPage(input, header, &error)) {
        ReportError(error);
        return 1;
      }
    }
    if (!printing.Finish(&error)) {
      ReportError(error);
      return 1;
    }
    if (g_jobCancelled) {
      ReportInfo("Job cancelled after " + std::to_string(printing.pages()) + " pages");
      return 0;
    }
    if (printing.incomplete()) {
      ReportError("the raster ends inside page " + std::to_string(printing.pages()) +
                  " (printed with the rest left white)");
      return 1;
    }
    if (printing.pages() == 0) {
      ReportError("the raster holds no page");
      return 1;
    }
    ReportInfo("Ready to print");
  } catch (const qd5293::CommandError& e) {
    ReportError(e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    ReportError("usage: rastertoqd5293 job-id user title copies options [file]");
    return 1;
  }
  WatchForCancel();
  return Run(argc, argv);
}
