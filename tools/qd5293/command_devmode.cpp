// qd5293 devmode defaults | show FILE | validate FILE | convert FILE --mode MODE
// Builds, shows, validates and converts job settings records.
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "argument_parser.h"
#include "command_error.h"
#include "commands.h"
#include "job_records/devmode_fields.h"
#include "job_records/record_file.h"
#include "last_error_text.h"
#include "platform/kernel32.h"
#include "platform/printer_interface.h"
#include "platform/text.h"
#include "printer_access/printer_interface_module.h"
#include "printer_access/printer_session.h"
#include "shared/devmode.h"
#include "shared/devmode_conversion.h"
#include "shared/job_settings.h"

namespace qd5293 {
namespace {

using nlohmann::ordered_json;

// Takes the stream because RunReportingErrors passes stdout when help was asked for and stderr
// after a usage error.
void Help(FILE* out) {
  std::fprintf(
      out,
      "usage: qd5293 devmode defaults [--printer NAME | --driver DIR] [--from-driver] [--json]\n"
      "                               [-o FILE]\n"
      "       qd5293 devmode show FILE [--json]\n"
      "       qd5293 devmode validate FILE [--printer NAME | --driver DIR] [--json] [-o FILE]\n"
      "       qd5293 devmode convert [FILE] --mode MODE [--public N] [--private N]\n"
      "                              [--printer NAME | --driver DIR] [--json] [-o FILE]\n"
      "Job settings records (the platform's DEVMODE followed by the driver's private part).\n"
      "  defaults  the default record: the printer's stored one, else the one built from\n"
      "            the EPD file and the registration files (of the shipped driver directory\n"
      "            unless --printer or --driver says otherwise); with --from-driver the\n"
      "            driver's default as the printer's interface module gives it\n"
      "            (DrvConvertDevMode), which needs --printer\n"
      "  show      every field of a record file\n"
      "  validate  settles a record against the defaults as the driver does; lists the\n"
      "            settings it refuses (exit status 1 when any is refused); the settled\n"
      "            record goes to -o FILE and into the --json report\n"
      "  convert   converts a record, MODE being\n"
      "              convert  into the format --public (220) and --private (1048 with a\n"
      "                       220-byte public part, else 0) give; the current format starts\n"
      "                       from the defaults, any other from zero\n"
      "              351      into the earlier driver's 192-byte format\n"
      "              default  the driver's default record (FILE is not needed)\n"
      "  --json    machine-readable output naming every field\n"
      "  -o FILE   write the resulting record to FILE (replaced atomically)\n");
}

// An empty string stands for an option that was not given, so --printer with an empty value counts
// as no printer.
struct Options {
  std::string action;
  std::string file;
  std::string printer;
  std::string driver;
  std::string output;
  std::string mode;
  // Optional because 0 is a size the user may ask for; Convert fills in its own default when the
  // option is absent.
  std::optional<long> publicSize;
  std::optional<long> privateSize;
  bool json = false;
  bool fromDriver = false;
};

// Reads a decimal size whole or not at all: "220" gives 220, while "22x" stops at the x and is
// refused. The empty value needs its own test, since strtol then leaves end at the terminator,
// which looks like success. An overflowing number comes back as LONG_MAX and fails the limit.
long SizeOption(const std::string& option, const std::string& value, long max) {
  char* end = nullptr;
  long n = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != 0 || n < 0 || n > max) {
    throw UsageError(option + " needs a size of 0 to " + std::to_string(max) + ", not '" + value +
                     "'");
  }
  return n;
}

// Needs at least one argument, which RunDevmode checks first. The action name is not verified
// here; an unknown one that passes the checks below is refused by RunDevmode.
Options Parse(const Arguments& args) {
  Options o;
  o.action = args[0];
  std::vector<std::string> files;
  ArgumentParser parser;
  parser.Flag({"--json"}, &o.json);
  parser.Flag({"--from-driver"}, &o.fromDriver);
  parser.Option({"--printer"}, &o.printer);
  parser.Option({"--driver"}, &o.driver);
  parser.Option({"-o", "--output"}, &o.output);
  parser.Option({"--mode"}, &o.mode);
  parser.Option({"--public"}, [&o](const std::string& spelling, const std::string& value) {
    // dmSize and dmDriverExtra are 16-bit fields, so 0xFFFF is the largest size Convert can store
    // in the header without cutting it off.
    o.publicSize = SizeOption(spelling, value, 0xFFFF);
  });
  parser.Option({"--private"}, [&o](const std::string& spelling, const std::string& value) {
    o.privateSize = SizeOption(spelling, value, 0xFFFF);
  });
  parser.Operands("FILE", 0, 1, &files);
  parser.Parse(Arguments(args.begin() + 1, args.end()));
  if (!files.empty()) o.file = files[0];
  if (!o.printer.empty() && !o.driver.empty()) {
    throw UsageError("--printer and --driver cannot be given together");
  }
  bool takesFile = o.action != "defaults";
  if (!takesFile && !o.file.empty()) throw UsageError("defaults takes no FILE");
  if (o.fromDriver && o.action != "defaults") throw UsageError("--from-driver belongs to defaults");
  if (o.fromDriver && o.printer.empty()) {
    throw UsageError(
        "--from-driver needs --printer (the printer interface opens the printer "
        "by name)");
  }
  // convert is left out because its need for a FILE depends on --mode; Convert makes that check
  // itself.
  if ((o.action == "show" || o.action == "validate") && o.file.empty()) {
    throw UsageError(o.action + " needs a FILE");
  }
  if (o.action != "convert" && (!o.mode.empty() || o.publicSize || o.privateSize)) {
    throw UsageError("--mode, --public and --private belong to convert");
  }
  if (o.action == "show" && (!o.printer.empty() || !o.driver.empty() || !o.output.empty())) {
    throw UsageError("show takes only FILE and --json");
  }
  return o;
}

std::vector<BYTE> Bytes(const void* record, size_t size) {
  const auto* p = static_cast<const BYTE*>(record);
  return std::vector<BYTE>(p, p + size);
}

// Writes the record to -o, and shows it unless it went to a file without --json.
void Output(const Options& o, const std::vector<BYTE>& record, ordered_json extra = {}) {
  if (!o.output.empty()) WriteOutputFile(o.output, record);
  if (o.json) {
    // With extra left out the value is null, and an empty object takes its place.
    ordered_json j = extra.is_null() ? ordered_json::object() : extra;
    j["record"] = RecordJson(record);
    std::printf("%s\n", j.dump(2).c_str());
  } else if (o.output.empty()) {
    PrintRecordText(record);
  }
}

// The driver's default record, asked of the printer interface first for its size.
std::vector<BYTE> DriverDefault(const PrinterSession& session, const std::string& printer) {
  PrinterInterfaceModule module(session.handle(), session.description());
  auto convert = module.Entry<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  std::u16string name = platform::ToUtf16(printer);
  // With no output buffer and a size of 0, the call is expected to fail with
  // ERROR_INSUFFICIENT_BUFFER and leave the needed byte count in size. Anything else gives no
  // count to allocate by. The order of the || matters, since GetLastError is read only after a
  // failed call.
  LONG size = 0;
  if (convert(name.data(), nullptr, nullptr, &size, CDM_DRIVER_DEFAULT) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= 0) {
    throw CommandError(module.path() + ": DrvConvertDevMode did not report the size it needs");
  }
  std::vector<BYTE> record(static_cast<size_t>(size), 0);
  if (!convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(record.data()), &size,
               CDM_DRIVER_DEFAULT)) {
    throw CommandError(module.path() + ": DrvConvertDevMode cannot give the default of " +
                       session.description() + " (" + LastErrorText(GetLastError()) + ")");
  }
  // size was passed by address again, so the record takes the length that the second call leaves
  // in it.
  record.resize(static_cast<size_t>(size));
  return record;
}

int Defaults(const Options& o) {
  PrinterSession session(o.printer, o.driver);
  if (o.fromDriver) {
    Output(o, DriverDefault(session, o.printer));
    return 0;
  }
  DriverDevmode record{};
  SetDefaultDEVMODE(&record, session.model(), 1);
  Output(o, Bytes(&record, sizeof record));
  return 0;
}

int Show(const Options& o) {
  std::vector<BYTE> record = ReadRecordFile(o.file);
  if (o.json) {
    ordered_json j = RecordJson(record);
    j["file"] = o.file;
    std::printf("%s\n", j.dump(2).c_str());
  } else {
    PrintRecordText(record);
  }
  return 0;
}

// The public settings the driver takes from a caller, by their dmFields bits.
struct PublicSetting {
  DWORD bit;
  const char* field;
};
constexpr PublicSetting kPublicSettings[] = {{DM_ORIENTATION, "dmOrientation"},
                                             {DM_PAPERSIZE, "dmPaperSize"},
                                             {DM_PAPERLENGTH, "dmPaperLength"},
                                             {DM_PAPERWIDTH, "dmPaperWidth"},
                                             {DM_COPIES, "dmCopies"},
                                             {DM_DEFAULTSOURCE, "dmDefaultSource"},
                                             {DM_COLOR, "dmColor"},
                                             {DM_DUPLEX, "dmDuplex"}};

// Settles the caller's record into a copy of the defaults, then finds refusals by comparison: a
// public field that the caller marked as set but that differs in the result was not taken over.
// One refusal makes the status 1; notes alone leave it at 0.
int Validate(const Options& o) {
  std::vector<BYTE> input = ReadRecordFile(o.file);
  PrinterSession session(o.printer, o.driver);
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, session.model(), 1);
  // A copy, because defaults has to stay unchanged for the ColorMode comparison further down.
  DriverDevmode result = defaults;
  const auto* caller = reinterpret_cast<const DEVMODEW*>(input.data());
  const auto inputBytes = static_cast<DWORD>(input.size());
  ValidateSetDEVMODE(&result, caller, inputBytes, session.model());

  // The zeroed full-size copy lets ReadNumber use this driver's field offsets on a shorter input
  // without reading past its end, and the min cuts off a longer one. It serves for the public
  // fields alone; CallerPrivateDevmode locates the private part in the input itself.
  DriverDevmode asked{};
  std::memcpy(&asked, input.data(), std::min(input.size(), sizeof asked));
  ordered_json refused = ordered_json::array();
  ordered_json notes = ordered_json::array();
  // dmSize says how much of the public part the record claims to have. If that ends before
  // dmFields is complete, at byte 76, the flags count as 0 and no public setting is compared.
  const DWORD fields = caller->dmSize >= offsetof(DEVMODEW, dmFields) + 4 ? caller->dmFields : 0;
  for (const PublicSetting& s : kPublicSettings) {
    const DevmodeField* f = FindDevmodeField(s.field);
    // A set bit is not enough: the field must also lie wholly inside the caller's public part.
    // dmDuplex occupies bytes 94 and 95, so with a dmSize of 94 it is skipped even when DM_DUPLEX
    // is set.
    if ((fields & s.bit) == 0 || f->offset + f->size > caller->dmSize) continue;
    long long want = ReadNumber(asked, *f);
    long long got = ReadNumber(result, *f);
    // If the caller asks for 3 copies and the result holds 1, the entry reads dmCopies, asked 3,
    // kept 1.
    if (want != got) refused.push_back({{"field", s.field}, {"asked", want}, {"kept", got}});
  }
  // Three outcomes: a missing private part is just a note, one with bad signatures is a refusal,
  // and a valid one adds nothing to either list here.
  const PrivateDevmode* callerPrivate = CallerPrivateDevmode(caller, inputBytes);
  const bool privateTaken = IsPrivateDevmodeValid(callerPrivate);
  if (callerPrivate == nullptr) {
    notes.push_back(
        "the record has no private part of this driver: the private settings are "
        "the defaults");
  } else if (!privateTaken) {
    refused.push_back({{"field", "private part"},
                       {"reason", "its signatures are not valid; the defaults are kept"}});
  }
  // The mode that would stand if dmColor had no say: the caller's when its private part was valid,
  // else the default. A different value in the result is reported as a note, not as a refusal.
  const BYTE settledMode = privateTaken ? callerPrivate->ColorMode : defaults.dmPrivate.ColorMode;
  if (result.dmPrivate.ColorMode != settledMode) {
    notes.push_back("ColorMode " + std::to_string(settledMode) + " became " +
                    std::to_string(result.dmPrivate.ColorMode) + " to agree with dmColor " +
                    std::to_string(result.dmPublic.dmColor));
  }
  const bool accepted = refused.empty();
  ordered_json report = {
      {"file", o.file}, {"accepted", accepted}, {"refused", refused}, {"notes", notes}};
  if (!o.json) {
    for (const auto& r : refused) {
      if (r.contains("asked")) {
        std::printf("refused: %s %lld (kept %lld)\n", r["field"].get<std::string>().c_str(),
                    r["asked"].get<long long>(), r["kept"].get<long long>());
      } else {
        std::printf("refused: %s: %s\n", r["field"].get<std::string>().c_str(),
                    r["reason"].get<std::string>().c_str());
      }
    }
    for (const auto& n : notes) std::printf("note: %s\n", n.get<std::string>().c_str());
    std::printf("%s: %s\n", o.file.c_str(), accepted ? "accepted" : "some settings were refused");
  }
  // The text report stands alone; the settled record goes to -o or into the JSON.
  if (!o.output.empty()) WriteOutputFile(o.output, Bytes(&result, sizeof result));
  if (o.json) {
    report["record"] = RecordJson(Bytes(&result, sizeof result));
    std::printf("%s\n", report.dump(2).c_str());
  }
  return accepted ? 0 : 1;
}

// The digits are the platform's CDM_ flag values, accepted beside the names. An empty mode is told
// apart from an unknown one so that the message can say the option is missing.
DWORD ModeOf(const std::string& mode) {
  if (mode == "convert" || mode == "1") return CDM_CONVERT;
  if (mode == "351" || mode == "2") return CDM_CONVERT351;
  if (mode == "default" || mode == "4") return CDM_DRIVER_DEFAULT;
  if (mode.empty()) throw UsageError("convert needs --mode convert, 351 or default");
  throw UsageError("unknown mode '" + mode + "' (convert, 351 or default)");
}

// Both paths end in the same final call of CommonDrvConvertDevmode and differ in how the
// destination gets its size. For CDM_CONVERT the wanted format is written into the destination's
// header beforehand; for the other modes the function is asked for the size.
int Convert(const Options& o) {
  const DWORD mode = ModeOf(o.mode);
  if (mode != CDM_DRIVER_DEFAULT && o.file.empty()) throw UsageError("convert needs a FILE");
  if (mode != CDM_CONVERT && (o.publicSize || o.privateSize)) {
    throw UsageError("--public and --private belong to --mode convert");
  }
  std::vector<BYTE> source;
  if (!o.file.empty()) source = ReadRecordFile(o.file);
  const auto* from = source.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(source.data());
  const auto sourceBytes = static_cast<DWORD>(source.size());
  std::unique_ptr<PrinterSession> session;
  // Opens the session at first use and keeps it for a later call, so a conversion that needs no
  // defaults opens no printer or driver directory.
  auto model = [&]() {
    if (!session) session = std::make_unique<PrinterSession>(o.printer, o.driver);
    return session->model();
  };

  std::vector<BYTE> destination;
  DWORD size = 0;
  if (mode == CDM_CONVERT) {
    // Without options this gives 220 + 1048 = 1268 bytes; --public 192 alone gives 192 + 0,
    // because the private default depends on the public size.
    const long publicSize = o.publicSize.value_or(DRIVER_PUBLIC_SIZE);
    const long privateSize =
        o.privateSize.value_or(publicSize == DRIVER_PUBLIC_SIZE ? DRIVER_PRIVATE_SIZE : 0);
    // The header fields are written below, so the buffer must have room for them; --public 0
    // --private 0 would leave none.
    if (publicSize < static_cast<long>(DEVMODE_HEADER_SIZE)) {
      throw UsageError("--public must be at least the header's " +
                       std::to_string(DEVMODE_HEADER_SIZE) + " bytes");
    }
    destination.assign(publicSize + privateSize, 0);
    auto* to = reinterpret_cast<DEVMODEW*>(destination.data());
    // Has to come before the header assignments, which must have the last word on the format.
    // Other size combinations keep the zeros.
    if (publicSize == DRIVER_PUBLIC_SIZE && privateSize == DRIVER_PRIVATE_SIZE) {
      SetDefaultDEVMODE(reinterpret_cast<DriverDevmode*>(destination.data()), model(), 0);
    }
    to->dmSpecVersion = from->dmSpecVersion;
    to->dmSize = static_cast<WORD>(publicSize);
    to->dmDriverExtra = static_cast<WORD>(privateSize);
    // The private size decides the version: one listed in psDriverVersions gets the version that
    // belongs to it, another keeps the source's.
    to->dmDriverVersion =
        privateSize == psDriverVersions.CurrentPrivateSize   ? psDriverVersions.CurrentVersion
        : privateSize == psDriverVersions.EarlierPrivateSize ? psDriverVersions.EarlierVersion
                                                             : from->dmDriverVersion;
    size = static_cast<DWORD>(destination.size());
  } else {
    // Asked first for the size, as the printer interface's callers do.
    if (CommonDrvConvertDevmode(nullptr, from, sourceBytes, nullptr, &size, mode,
                                &psDriverVersions) != 0 ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      throw CommandError("the conversion did not report the size it needs");
    }
    destination.assign(size, 0);
  }
  auto* to = reinterpret_cast<DEVMODEW*>(destination.data());
  LONG result =
      CommonDrvConvertDevmode(nullptr, from, sourceBytes, to, &size, mode, &psDriverVersions);
  if (result == 0) {
    throw CommandError((o.file.empty() ? std::string("conversion") : o.file) +
                       ": cannot be converted (" + LastErrorText(GetLastError()) + ")");
  }
  // Result 2 has the model's defaults written over what the call left in the destination, which
  // can open the session for the first time.
  if (result == 2) SetDefaultDEVMODE(reinterpret_cast<DriverDevmode*>(to), model(), 0);
  destination.resize(size);
  Output(o, destination);
  return 0;
}

}  // namespace

int RunDevmode(const Arguments& args) {
  return RunReportingErrors("devmode", Help, args, [&] {
    // Parse reads args[0], so an empty list has to be caught before it.
    if (args.empty()) throw UsageError("an action is needed: defaults, show, validate or convert");
    Options o = Parse(args);
    if (o.action == "defaults") return Defaults(o);
    if (o.action == "show") return Show(o);
    if (o.action == "validate") return Validate(o);
    if (o.action == "convert") return Convert(o);
    throw UsageError("unknown action '" + o.action + "'");
  });
}

}  // namespace qd5293
