#include "printer_status.h"

#include <cstdio>
#include <cstring>

namespace qdpappl {
namespace {

// The user information command shows up to this many characters.
constexpr size_t kPanelCharacters = 16;

// PAPPL's supply level for "unknown" (as the printer MIB counts it).
constexpr int kLevelUnknown = -2;

pappl_supply_t Toner(pappl_supply_color_t colour, const char* description) {
  pappl_supply_t supply{};
  supply.color = colour;
  std::snprintf(supply.description, sizeof supply.description, "%s", description);
  supply.is_consumed = true;
  supply.level = kLevelUnknown;
  supply.type = PAPPL_SUPPLY_TYPE_TONER;
  return supply;
}

bool IsFileDevice(const char* uri) { return uri != nullptr && std::strncmp(uri, "file:", 5) == 0; }

// A job of the printer is printing or waiting to (held ones too: a job still receiving its
// document is held), and the device is the job's. PAPPL 1.3's papplPrinterCloseDevice starts
// the printer's next job, then closes the device unless the printer shows 'processing' yet:
// the started job can lose the device under it, and while the state is loaded (the system not
// running yet) it finds no device, stays 'pending' and is moved to the finished jobs, never to
// print.
bool PrinterBusy(pappl_printer_t* printer) {
  return papplPrinterGetNumberOfActiveJobs(printer) > 0 ||
         papplPrinterGetState(printer) == IPP_PSTATE_PROCESSING;
}

}  // namespace

std::vector<pappl_supply_t> PrinterSupplies(bool colour) {
  if (!colour) return {Toner(PAPPL_SUPPLY_COLOR_BLACK, "Black Toner")};
  return {Toner(PAPPL_SUPPLY_COLOR_CYAN, "Cyan Toner"),
          Toner(PAPPL_SUPPLY_COLOR_MAGENTA, "Magenta Toner"),
          Toner(PAPPL_SUPPLY_COLOR_YELLOW, "Yellow Toner"),
          Toner(PAPPL_SUPPLY_COLOR_BLACK, "Black Toner")};
}

std::string PanelMessageJob(const std::string& message) {
  std::string field(kPanelCharacters, ' ');
  for (size_t i = 0; i < message.size() && i < kPanelCharacters; ++i) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    field[i] = c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  return "\x1bVQD5293"
         "\x1bR1," +
         field +
         ","
         "\x1bG";
}

void SetPrinterSupplies(pappl_printer_t* printer, bool colour) {
  std::vector<pappl_supply_t> supplies = PrinterSupplies(colour);
  papplPrinterSetSupplies(printer, static_cast<int>(supplies.size()), supplies.data());
}

bool UpdatePrinterStatus(pappl_printer_t* printer) {
  const char* uri = papplPrinterGetDeviceURI(printer);
  if (uri == nullptr || IsFileDevice(uri) || PrinterBusy(printer)) return true;
  // A connection of its own, not the printer's device: closing that one starts the printer's
  // next job.
  pappl_device_t* device =
      papplDeviceOpen(uri, "status", papplLogDevice, papplPrinterGetSystem(printer));
  if (device != nullptr) {
    papplDeviceClose(device);
    papplPrinterSetReasons(printer, PAPPL_PREASON_NONE, PAPPL_PREASON_OFFLINE);
  } else {
    papplPrinterSetReasons(printer, PAPPL_PREASON_OFFLINE, PAPPL_PREASON_NONE);
  }
  return true;
}

void IdentifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t actions,
                     const char* message) {
  if ((actions & PAPPL_IDENTIFY_ACTIONS_DISPLAY) == 0) return;
  const std::string text =
      message != nullptr && *message != 0 ? message : papplPrinterGetName(printer);
  if (PrinterBusy(printer)) {
    papplLogPrinter(printer, PAPPL_LOGLEVEL_WARN,
                    "The printer cannot show '%s' now: it has jobs to print.", text.c_str());
    return;
  }
  pappl_device_t* device = papplPrinterOpenDevice(printer);
  if (device == nullptr) {
    papplLogPrinter(printer, PAPPL_LOGLEVEL_WARN,
                    "The printer cannot show '%s': its device does not open or is in use.",
                    text.c_str());
    return;
  }
  const std::string job = PanelMessageJob(text);
  papplDeviceWrite(device, job.data(), job.size());
  papplDeviceFlush(device);
  papplPrinterCloseDevice(printer);
}

}  // namespace qdpappl
