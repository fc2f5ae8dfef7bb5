// qd5293 sheet [--printer NAME | --driver DIR] [--device] [--devmode FILE] [--script FILE]
//              [-o FILE] [--json]
// Opens a printer's document property sheet as an application does (or its device sheet, as
// the printers folder does) through the common property-sheet service, runs a script of user
// actions against it, and shows the job settings the sheet gives on OK.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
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
#include "shared/devmode.h"
#include "sheet_records.h"
#include "sheet_runner/script.h"
#include "sheet_runner/script_runner.h"
#include "tool_support/json_text.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

void Help(FILE* out) {
  std::fprintf(
      out,
      "usage: qd5293 sheet [--printer NAME | --driver DIR] [--device] [--devmode FILE]\n"
      "                    [--script FILE] [-o FILE] [--json]\n"
      "Opens the printer's document property sheet as an application does (with --device its\n"
      "device sheet, as the printers folder does), runs a script of user actions against it\n"
      "and, on OK, shows the resulting job settings. Cancel writes nothing (exit status 0).\n"
      "  --printer NAME  a printer of the store (default: the shipped driver directory, or\n"
      "                  the one --driver names, used directly)\n"
      "  --device        the device sheet; on OK the printer's settings are stored as its\n"
      "                  job settings\n"
      "  --devmode FILE  the job settings record the application passes in\n"
      "  --script FILE   the actions, one per line (default: standard input); a sheet still\n"
      "                  open when the script ends is cancelled\n"
      "  -o FILE         also write the resulting record to FILE\n"
      "  --json          machine-readable output\n"
      "Script lines:\n"
      "  page ID | click ID | select ID value=N | select ID text=\"...\" | type ID \"text\"\n"
      "  clear ID | paste ID \"text\" | scroll ID up|down|pageup|pagedown|thumb=N | focus ID\n"
      "  answer ok|cancel | ok | cancel | apply\n"
      "  expect text ID \"...\" | expect checked ID 0|1 | expect enabled ID 0|1\n"
      "  expect selected ID value=N | expect beeps N | expect messagebox STRINGID\n"
      "Texts are UTF-8 in double quotes (escapes \\\" \\\\ \\n \\r \\t \\uXXXX); outside a text # "
      "starts\n"
      "a comment.\n"
      "Actions go to the topmost window: a dialog an action opens takes the lines that follow\n"
      "until it ends. A malformed line, an action that cannot be done or a failed check stops\n"
      "with its line number (exit status 1).\n");
}

// The parsed command line. An empty devmode means that the application passes no record, and an
// empty script means standard input.
struct Options {
  std::string printer;
  std::string driver;
  std::string devmode;
  std::string script;
  std::string output;
  bool device = false;
  bool json = false;
};

Options Parse(const Arguments& args) {
  Options o;
  ArgumentParser parser;
  parser.Flag({"--json"}, &o.json);
  parser.Flag({"--device"}, &o.device);
  parser.Option({"--printer"}, &o.printer);
  parser.Option({"--driver"}, &o.driver);
  parser.Option({"--devmode"}, &o.devmode);
  parser.Option({"--script"}, &o.script);
  parser.Option({"-o"}, &o.output);
  parser.Parse(args);
  if (!o.printer.empty() && !o.driver.empty()) {
    throw UsageError("--printer and --driver cannot be given together");
  }
  if (o.device && !o.devmode.empty()) {
    throw UsageError("--devmode is for the document sheet; the device sheet takes no record");
  }
  return o;
}

// The script's text and the name that messages give it.
std::string ReadScript(const Options& o, std::string* name) {
  if (o.script.empty() || o.script == "-") {
    *name = "<stdin>";
    // Stream buffer iterators copy every character, including the blanks and line ends that
    // formatted input would skip and that the script's line numbers depend on.
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  *name = o.script;
  std::ifstream in(o.script, std::ios::binary);
  if (!in) throw CommandError(o.script + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The resource module the printer interface shows its pages from: the EPD file's
// ResourceModule beside the interface module.
HMODULE LoadResources(const PrinterSession& session, const PrinterInterfaceModule& module) {
  // The name is a field of fixed length in the model data, so its size goes along as the limit for
  // reading it.
  const std::string name = FieldText(EpdModuleFileName(session.model(), EpdModule::ResourceModule),
                                     EPD_MODULE_NAME_UNITS);
  const std::string& interface = module.path();
  // Keeps the directory with its slash: for "/opt/q/ui.so" the last slash is at 6, and the first 7
  // characters are "/opt/q/". Without a slash npos + 1 wraps to 0, which leaves the bare name.
  const std::string path = interface.substr(0, interface.find_last_of('/') + 1) + name;
  if (name.empty())
    throw CommandError(session.description() + ": its EPD file names no ResourceModule");
  std::u16string wide = platform::ToUtf16(path);
  // The caller owns the handle; Run frees it once the sheet has ended.
  HMODULE resources = LoadLibraryW(wide.c_str());
  if (resources == nullptr) throw CommandError(path + ": the resource module cannot be loaded");
  return resources;
}

// What the property sheet call gives back. It starts as a cancel, so OK has to be reported
// explicitly.
struct SheetRun {
  LONG status = 0;
  DWORD result = CPSUI_CANCEL;
};

// Parses the script, shows the sheet while the script drives it, then judges the run and outputs
// the record. The settings are stored or written after all checks on the run have passed, so a
// failed script changes neither the store nor the output file.
int Run(const Options& o) {
  std::string scriptName;
  const sheet_runner::Script script = sheet_runner::ParseScript(ReadScript(o, &scriptName));
  // The whole script is parsed before anything is loaded. All malformed lines are listed in one
  // go, and no sheet opens for a script that could not run to its end.
  if (!script.errors.empty()) {
    for (const auto& e : script.errors) {
      std::fprintf(stderr, "qd5293 sheet: %s:%d: %s\n", scriptName.c_str(), e.line,
                   e.message.c_str());
    }
    return 1;
  }
  std::vector<BYTE> input;
  // Read before the printer is opened. The buffer must live until the sheet has ended, because the
  // header below points into it.
  if (!o.devmode.empty()) input = ReadRecordFile(o.devmode);

  PrinterSession session(o.printer, o.driver);
  PrinterInterfaceModule module(session.handle(), session.description());
  // Needed for the device sheet too: after OK the printer's settings are fetched through this
  // entry.
  auto documentSheets = module.Entry<PFN_DrvDocumentPropertySheets>("DrvDocumentPropertySheets");
  auto deviceSheets =
      o.device ? module.Entry<PFN_DrvDocumentPropertySheets>("DrvDevicePropertySheets") : nullptr;
  HMODULE resources = LoadResources(session, module);
  std::u16string name =
      platform::ToUtf16(o.printer.empty() ? ReadDriverModules(o.driver).deviceName : o.printer);

  sheet_runner::SheetDriver driver(resources);
  sheet_runner::ScriptRunner runner(script.actions, &driver);
  // The sheet call below does not return until the sheet ends, so the script advances from inside
  // it, step by step, through this pump.
  platform::ui::SetPump([&runner] { return runner.Step(); });
  std::vector<BYTE> output(DRIVER_DEVMODE_SIZE, 0);
  SheetRun run;
  if (o.device) {
    DEVICEPROPERTYHEADER header{sizeof header, 0, session.handle(), name.data()};
    run.status = CommonPropertySheetUIW(nullptr, deviceSheets, reinterpret_cast<LPARAM>(&header),
                                        &run.result);
  } else {
    // Without --devmode the pointer is null and DM_MODIFY is left out, as that flag tells the
    // driver to take the input record into account. DM_PROMPT shows the sheet and DM_COPY makes it
    // fill output.
    auto* in = input.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(input.data());
    DOCUMENTPROPERTYHEADER header{sizeof header,
                                  0,
                                  session.handle(),
                                  name.data(),
                                  in,
                                  reinterpret_cast<DEVMODEW*>(output.data()),
                                  static_cast<DWORD>(output.size()),
                                  DM_COPY | DM_PROMPT | (in != nullptr ? DM_MODIFY : 0u)};
    run.status = CommonPropertySheetUIW(nullptr, documentSheets, reinterpret_cast<LPARAM>(&header),
                                        &run.result);
  }
  // The pump refers to the runner, and the runner's driver holds the resource module. The pump is
  // therefore removed first and the module freed after it.
  platform::ui::SetPump({});
  FreeLibrary(resources);

  // Checked before the sheet's own status, because a failed action can be what ended the sheet,
  // and its line number tells the user more.
  if (runner.failed()) {
    std::fprintf(stderr, "qd5293 sheet: %s:%d: %s\n", scriptName.c_str(), runner.errorLine(),
                 runner.error().c_str());
    return 1;
  }
  if (run.status < 0) {
    throw CommandError(module.path() + ": the " + (o.device ? "device" : "document") +
                       " sheet of " + session.description() + " could not be shown (" +
                       LastErrorText(GetLastError()) + ")");
  }
  if (const sheet_runner::Action* unrun = runner.firstUnrun()) {
    std::fprintf(stderr, "qd5293 sheet: %s:%d: the sheet had ended before '%s'\n",
                 scriptName.c_str(), unrun->line, sheet_runner::ActionText(*unrun).c_str());
    return 1;
  }
  ordered_json report = {{"printer", session.description()},
                         {"sheet", o.device ? "device" : "document"},
                         {"result", run.result == CPSUI_OK ? "ok" : "cancel"}};
  // A cancel is a valid end of a script, so the status is 0. The notice goes to stderr, which
  // keeps stdout pure JSON with --json; that report then has no "record".
  if (run.result != CPSUI_OK) {
    if (o.json) std::printf("%s\n", report.dump(2).c_str());
    std::fprintf(stderr, "qd5293 sheet: the sheet was cancelled; no settings were written\n");
    return 0;
  }
  // The document sheet has filled output itself, while the device sheet returns no record and the
  // printer interface is asked for one.
  std::vector<BYTE> record =
      o.device ? PrinterSettings(documentSheets, session.handle(), name) : WrittenRecord(output);
  if (o.device) {
    // The printers folder keeps what the device sheet leaves as the printer's settings.
    if (!o.printer.empty()) {
      std::string error;
      if (!platform::SavePrinterDevmode(o.printer, record.data(), record.size(), &error)) {
        throw CommandError("the settings of " + session.description() +
                           " cannot be stored: " + error);
      }
    }
    // False when the sheet ran on a driver directory, which has no entry in the store to keep the
    // settings in.
    report["stored"] = !o.printer.empty();
  }
  // Written in addition to the storing above and before the report is printed, so a file that
  // cannot be written does not leave a success report on stdout.
  if (!o.output.empty()) WriteOutputFile(o.output, record);
  if (o.json) {
    report["record"] = RecordJson(record);
    std::printf("%s\n", report.dump(2).c_str());
  } else {
    PrintRecordText(record);
  }
  return 0;
}

}  // namespace

int RunSheet(const Arguments& args) {
  return RunReportingErrors("sheet", Help, args, [&] { return Run(Parse(args)); });
}

}  // namespace qd5293
