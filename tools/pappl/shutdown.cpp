#include "shutdown.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>

#include "job_messages.h"

namespace qdpappl {
namespace {

std::atomic<bool> g_stopping{false};
struct sigaction g_papplAction;  // PAPPL's own handler, which the request also goes to

void NoteTermination(int signal) {
  g_stopping.store(true);
  if (g_papplAction.sa_handler != SIG_DFL && g_papplAction.sa_handler != SIG_IGN) {
    g_papplAction.sa_handler(signal);
  }
}

struct Watch {
  std::string stateFile;
  std::string socketPath;
  bool installed = false;
  bool paused = false;
};

void PausePrinter(pappl_printer_t* printer, void*) { papplPrinterPause(printer); }
void ResumePrinter(pappl_printer_t* printer, void*) { papplPrinterResume(printer); }

void CountPrinting(pappl_printer_t* printer, void* data) {
  if (papplPrinterGetState(printer) == IPP_PSTATE_PROCESSING) ++*static_cast<int*>(data);
}

// Runs every second in PAPPL's main loop, which installs its signal handlers when it starts:
// the first run puts this handler before PAPPL's, and starts the jobs queued by the last run
// (PAPPL 1.3 loads them but looks for work only when something changes).
bool CheckTermination(pappl_system_t* system, void* data) {
  auto* watch = static_cast<Watch*>(data);
  if (!watch->installed) {
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_papplAction);
    watch->installed = true;
    papplSystemIteratePrinters(system, ResumePrinter, nullptr);
  }
  if (!g_stopping.load()) return true;
  if (!watch->paused) {
    papplLog(system, PAPPL_LOGLEVEL_INFO, "Stopping: no further job starts.");
    papplSystemIteratePrinters(system, PausePrinter, nullptr);
    watch->paused = true;
  }
  int printing = 0;
  papplSystemIteratePrinters(system, CountPrinting, &printing);
  if (printing > 0) return true;
  papplSystemSaveState(system, watch->stateFile.c_str());
  papplLog(system, PAPPL_LOGLEVEL_INFO, "Stopped; the queued jobs are kept for the next start.");
  if (!watch->socketPath.empty()) ::unlink(watch->socketPath.c_str());
  ::_exit(0);
}

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

}  // namespace

void StopOnTermination(pappl_system_t* system, const std::string& stateFile) {
  Watch& watch = TheWatch();
  watch.stateFile = stateFile;
  papplSystemAddTimerCallback(system, std::time(nullptr), 1, CheckTermination, &watch);
}

void RemoveSocketAtStop(const std::string& path) { TheWatch().socketPath = path; }

bool Stopping() { return g_stopping.load(); }

bool StopJob(pappl_job_t* job, int pagesPrinted) {
  papplPrinterPause(papplJobGetPrinter(job));
  return FailJob(job, "stopped after " + std::to_string(pagesPrinted) +
                          " pages: the printer application is shutting down");
}

}  // namespace qdpappl
