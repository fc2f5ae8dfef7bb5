// qd5293 settings [--printer NAME | --driver DIR] [--device] [--out FILE] [--no-browser]
// Shows a printer's document property sheet (or its device sheet) in a browser: a local web
// server on 127.0.0.1 serves the live sheet to the page that carries the run's token, and
// the page's actions reach the dialog procedures as the platform's messages. OK stores the
// settings, Cancel (or closing the page) discards them; the program then ends.
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "job_records/record_file.h"
#include "last_error_text.h"
#include "platform/compstui.h"
#include "platform/kernel32.h"
#include "platform/printer_interface.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/winddiui.h"
#include "printer_access/printer_interface_module.h"
#include "printer_access/printer_session.h"
#include "settings_web/access_token.h"
#include "settings_web/browser_launch.h"
#include "settings_web/image_store.h"
#include "settings_web/page_watch.h"
#include "settings_web/settings_server.h"
#include "settings_web/sheet_bridge.h"
#include "shared/devmode.h"
#include "sheet_records.h"

namespace qd5293 {
namespace {

// Exit status of a cancelled sheet, kept apart from 0 so that a calling script can tell "stored"
// from "cancelled".
constexpr int kCancelled = 3;

void Help(FILE* out) {
  std::fprintf(
      out,
      "usage: qd5293 settings [--printer NAME | --driver DIR] [--device] [--out FILE]\n"
      "                       [--no-browser]\n"
      "Shows the printer's document property sheet (with --device its device sheet) in a\n"
      "browser. A web server on 127.0.0.1 serves it on a free port to requests that carry the\n"
      "token of this run; the address is printed and opened with xdg-open when there is a\n"
      "desktop. OK stores the settings, Cancel or closing the page discards them.\n"
      "  --printer NAME  a printer of the store; OK stores its job settings\n"
      "  --driver DIR    a driver directory used directly (default: the shipped one)\n"
      "  --device        the device sheet\n"
      "  --out FILE      write the settings to FILE instead of storing them\n"
      "  --no-browser    only print the address\n"
      "Exit status: 0 stored, 3 cancelled, 1 error, 2 usage.\n");
}

// The parsed command line. An empty string means that the option was not given.
struct Options {
  std::string printer;
  std::string driver;
  std::string output;
  bool device = false;
  bool browser = true;
};

Options Parse(const Arguments& args) {
  Options o;
  bool noBrowser = false;
  ArgumentParser parser;
  parser.Option({"--printer"}, &o.printer);
  parser.Option({"--driver"}, &o.driver);
  parser.Option({"--out", "-o"}, &o.output);
  parser.Flag({"--device"}, &o.device);
  parser.Flag({"--no-browser"}, &noBrowser);
  parser.Parse(args);
  o.browser = !noBrowser;
  if (!o.printer.empty() && !o.driver.empty()) {
    throw UsageError("--printer and --driver cannot be given together");
  }
  if (o.printer.empty() && o.output.empty()) {
    throw UsageError("without --printer the settings can only go to --out FILE");
  }
  return o;
}

// This type can be written in a signal handler and read in normal code. The handler does nothing
// but set the flag, since little else is allowed there; the wait loop in Run polls it and does the
// actual cancelling.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// Ctrl-C or a termination request cancels the sheet like closing the page. A browser that
// drops a connection while an answer is written must not end the program: the server sees
// the failed write instead of SIGPIPE.
void CatchSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // System calls that a signal interrupts are restarted where possible instead of failing with
  // EINTR in code that does not expect it.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

// What the sheet thread leaves.
struct SheetEnd {
  // A negative status means that the sheet could not be shown; result then says nothing useful.
  LONG status = 0;
  DWORD result = CPSUI_CANCEL;
  // One of "cancel", "ok" or "failed". It goes to the page through the bridge and decides the exit
  // status in Run.
  std::string ended = "cancel";
  std::string outcome;
  std::string error;  // the settings could not be stored
};

// Where OK puts the settings.
std::string StoreSettings(const Options& o, const std::vector<BYTE>& record,
                          const PrinterSession& session) {
  // --out takes precedence: with --printer and --out together the file is written and the store
  // stays unchanged.
  if (!o.output.empty()) {
    WriteOutputFile(o.output, record);
    return "The settings are written to " + o.output + ".";
  }
  std::string error;
  if (!platform::SavePrinterDevmode(o.printer, record.data(), record.size(), &error)) {
    throw CommandError("the settings of " + session.description() + " cannot be stored: " + error);
  }
  return "The settings of " + session.description() + " are stored.";
}

// The printer interface's sheet entries and the printer's name as the sheets get it.
struct SheetEntries {
  PFN_DrvDocumentPropertySheets document = nullptr;
  // Stays null unless --device is given, while the document entry is needed for both kinds of
  // sheet.
  PFN_DrvDocumentPropertySheets device = nullptr;
  std::u16string name;
};

// The window manager's thread: shows the sheet until it ends, then stores what OK gave.
void RunSheet(const Options& o, PrinterSession& session, const PrinterInterfaceModule& module,
              SheetEntries entries, settings_web::SheetBridge& bridge, SheetEnd* end) {
  auto documentSheets = entries.document;
  auto deviceSheets = entries.device;
  std::u16string& name = entries.name;
  platform::ui::SetPump([&bridge] { return bridge.Pump(); });
  std::vector<BYTE> output(DRIVER_DEVMODE_SIZE, 0);
  if (o.device) {
    DEVICEPROPERTYHEADER header{sizeof header, 0, session.handle(), name.data()};
    end->status = CommonPropertySheetUIW(nullptr, deviceSheets, reinterpret_cast<LPARAM>(&header),
                                         &end->result);
  } else {
    DOCUMENTPROPERTYHEADER header{sizeof header,
                                  0,
                                  session.handle(),
                                  name.data(),
                                  nullptr,
                                  reinterpret_cast<DEVMODEW*>(output.data()),
                                  static_cast<DWORD>(output.size()),
                                  DM_COPY | DM_PROMPT};
    end->status = CommonPropertySheetUIW(nullptr, documentSheets, reinterpret_cast<LPARAM>(&header),
                                         &end->result);
  }
  platform::ui::SetPump({});
  try {
    if (end->status < 0) {
      throw CommandError(module.path() + ": the " + (o.device ? "device" : "document") +
                         " sheet of " + session.description() + " could not be shown (" +
                         LastErrorText(GetLastError()) + ")");
    }
    if (end->result == CPSUI_OK) {
      const std::vector<BYTE> record = o.device
                                           ? PrinterSettings(documentSheets, session.handle(), name)
                                           : WrittenRecord(output);
      end->outcome = StoreSettings(o, record, session);
      end->ended = "ok";
    } else {
      end->outcome = "The settings were cancelled; nothing was stored.";
    }
  } catch (const CommandError& e) {
    end->error = e.what();
    end->ended = "failed";
    end->outcome = std::string("The settings could not be stored: ") + e.what();
  }
  bridge.Finish(end->ended, end->outcome);
}

int Run(const Options& o) {
  settings_web::AccessToken token;
  std::string error;
  if (!settings_web::AccessToken::Generate(&token, &error)) throw CommandError(error);
  PrinterSession session(o.printer, o.driver);
  PrinterInterfaceModule module(session.handle(), session.description());
  SheetEntries entries;
  entries.document = module.Entry<PFN_DrvDocumentPropertySheets>("DrvDocumentPropertySheets");
  if (o.device)
    entries.device = module.Entry<PFN_DrvDocumentPropertySheets>("DrvDevicePropertySheets");
  entries.name =
      platform::ToUtf16(o.printer.empty() ? ReadDriverModules(o.driver).deviceName : o.printer);

  settings_web::ImageStore pictures;
  settings_web::SheetBridge bridge(&pictures);
  settings_web::PageWatch watch(std::chrono::seconds(2), std::chrono::seconds(90));
  settings_web::SettingsServer server(&token, &bridge, &pictures, &watch);
  CatchSignals();
  if (!server.Start(&error)) throw CommandError(error);
  std::printf("The settings of %s are shown at\n%s\n", session.description().c_str(),
              server.Address().c_str());
  std::fflush(stdout);
  settings_web::BrowserLaunch launch;
  if (o.browser && !launch.Open(server.Address(), &error)) {
    std::fprintf(stderr, "qd5293 settings: %s; open the address in a browser\n", error.c_str());
  }

  SheetEnd end;
  std::mutex mutex;
  std::condition_variable done;
  bool sheetEnded = false;
  std::thread sheet([&] {
    RunSheet(o, session, module, entries, bridge, &end);
    std::lock_guard<std::mutex> lock(mutex);
    sheetEnded = true;
    done.notify_all();
  });
  // Watches for a page that is gone and for Ctrl-C while the sheet runs.
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!done.wait_for(lock, std::chrono::milliseconds(100), [&] { return sheetEnded; })) {
      if (interrupted || watch.Gone(settings_web::PageWatch::Clock::now())) bridge.Cancel();
    }
  }
  sheet.join();
  server.Stop();

  if (!end.error.empty()) throw CommandError(end.error);
  std::printf("%s\n", end.outcome.c_str());
  return end.ended == "ok" ? 0 : kCancelled;
}

}  // namespace

int RunSettings(const Arguments& args) {
  return RunReportingErrors("settings", Help, args, [&] { return Run(Parse(args)); });
}

}  // namespace qd5293
