// qd5293 printer add NAME [--driver DIR] | list [--json] | remove NAME
//                | set-devmode NAME FILE | set-devmode NAME --clear
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "job_records/record_file.h"
#include "platform/printer_interface.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "shared/devmode.h"
#include "shared/job_settings.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

void Help(FILE* out) {
  std::fprintf(out,
               "usage: qd5293 printer add NAME [--driver DIR]\n"
               "       qd5293 printer list [--json]\n"
               "       qd5293 printer remove NAME\n"
               "       qd5293 printer set-devmode NAME FILE|--clear\n"
               "Manages the printers of the platform's printer store.\n"
               "  add          adds a printer of the driver set in DIR (default: the shipped\n"
               "               driver directory), with the modules its EPD file names, and\n"
               "               has the printer interface initialise it\n"
               "  list         lists the printers\n"
               "  remove       removes a printer and everything stored for it\n"
               "  set-devmode  stores FILE as the printer's default job settings (a record of\n"
               "               this driver, e.g. from 'qd5293 devmode defaults -o FILE'), or\n"
               "               removes them with --clear\n");
}

int Add(const Arguments& args) {
  std::vector<std::string> names;
  std::string driver;
  ArgumentParser parser;
  parser.Option({"--driver"}, &driver);
  parser.Operands("NAME", 0, 1, &names);
  parser.Parse(args);
  const std::string name = names.empty() ? "" : names[0];
  std::string directory = AddPrinter(name, driver);
  std::printf("added printer '%s' (driver directory %s)\n", name.c_str(), directory.c_str());
  return 0;
}

// Turns one stored printer value into JSON. Text and 32-bit numbers become readable values;
// whatever does not have the size its type requires falls through to the hex form, so that odd
// data is still listed instead of being misread.
ordered_json ValueJson(const platform::PrinterDataValue& v) {
  ordered_json j;
  if (v.type == REG_SZ && v.bytes.size() % 2 == 0) {
    // The bytes are UTF-16 units and are copied, not cast, because a byte buffer promises no
    // alignment for char16_t. The stored terminators are then cut off: 41 00 34 00 00 00 is three
    // units and becomes "A4".
    std::u16string text(v.bytes.size() / 2, u'\0');
    std::memcpy(text.data(), v.bytes.data(), v.bytes.size());
    while (!text.empty() && text.back() == 0) text.pop_back();
    // A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
    // keeps the pairs in the order written here.
    j = {{"type", "REG_SZ"}, {"value", platform::ToUtf8(text)}};
  } else if (v.type == REG_DWORD && v.bytes.size() == 4) {
    DWORD n = 0;
    std::memcpy(&n, v.bytes.data(), 4);
    j = {{"type", "REG_DWORD"}, {"value", n}};
  } else {
    std::string hex;
    // Two digits per byte, padded with zero, keep the byte borders readable: 0a ff gives "0aff".
    // The buffer of three holds the two digits and the terminator.
    for (BYTE b : v.bytes) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02x", b);
      hex += digits;
    }
    // Here the type is given as its number, not as a name, which also tells a reader that the data
    // is in "hex" and not in "value".
    j = {{"type", v.type}, {"hex", hex}};
  }
  return j;
}

int List(const Arguments& args) {
  bool json = false;
  ArgumentParser parser;
  parser.Flag({"--json"}, &json);
  parser.Parse(args);
  ordered_json list = ordered_json::array();
  for (const std::string& name : platform::ListPrinters()) {
    auto r = platform::LoadPrinter(name);
    if (!r) continue;
    auto devmode = platform::LoadPrinterDevmode(name);
    if (!json) {
      std::printf("%s\t%s%s\n", name.c_str(), r->driverDirectory.c_str(),
                  devmode ? "\t(job settings stored)" : "");
      continue;
    }
    ordered_json data = ordered_json::object();
    for (const auto& [valueName, value] : r->data) data[valueName] = ValueJson(value);
    list.push_back(
        {{"name", r->name},
         {"driverName", r->driverName},
         {"driverDirectory", r->driverDirectory},
         {"dataFile", r->dataFile},
         {"driverFile", r->driverFile},
         {"configFile", r->configFile},
         {"printerData", data},
         {"storedDevmodeBytes", devmode ? ordered_json(devmode->size()) : ordered_json()}});
  }
  if (json) std::printf("%s\n", list.dump(2).c_str());
  return 0;
}

int Remove(const Arguments& args) {
  std::vector<std::string> names;
  ArgumentParser parser;
  parser.Operands("NAME", 1, 1, &names);
  parser.Parse(args);
  if (!platform::DeletePrinter(names[0])) {
    throw CommandError("no printer named '" + names[0] + "'");
  }
  return 0;
}

int SetDevmode(const Arguments& args) {
  std::vector<std::string> operands;
  bool clear = false;
  ArgumentParser parser;
  parser.Flag({"--clear"}, &clear);
  parser.Operands("NAME", 0, 2, &operands);
  parser.Parse(args);
  if (operands.size() != (clear ? 1u : 2u)) {
    throw UsageError("set-devmode takes NAME and FILE (or --clear)");
  }
  const std::string& name = operands[0];
  if (!platform::LoadPrinter(name)) throw CommandError("no printer named '" + name + "'");
  std::string error;
  if (clear) {
    if (!platform::ClearPrinterDevmode(name, &error)) throw CommandError(error);
    return 0;
  }
  const std::string& file = operands[1];
  std::vector<BYTE> bytes = ReadRecordFile(file);
  DriverDevmode record{};
  if (bytes.size() != sizeof record) {
    throw CommandError(file + ": " + std::to_string(bytes.size()) +
                       " bytes is not a record of this driver (" + std::to_string(sizeof record) +
                       " bytes); convert it with 'qd5293 devmode convert'");
  }
  std::memcpy(&record, bytes.data(), sizeof record);
  if (record.dmPublic.dmSize != DRIVER_PUBLIC_SIZE || !IsPrivateDevmodeValid(&record.dmPrivate)) {
    throw CommandError(file +
                       ": not a record of this driver (its private part's "
                       "signatures are not valid)");
  }
  if (!platform::SavePrinterDevmode(name, bytes.data(), bytes.size(), &error)) {
    throw CommandError("cannot store the job settings of printer '" + name + "': " + error);
  }
  return 0;
}

}  // namespace

int RunPrinter(const Arguments& args) {
  return RunReportingErrors("printer", Help, args, [&] {
    if (args.empty()) throw UsageError("an action is needed: add, list, remove or set-devmode");
    const Arguments rest(args.begin() + 1, args.end());
    if (args[0] == "add") return Add(rest);
    if (args[0] == "list") return List(rest);
    if (args[0] == "remove") return Remove(rest);
    if (args[0] == "set-devmode") return SetDevmode(rest);
    throw UsageError("unknown action '" + args[0] + "'");
  });
}

}  // namespace qd5293
