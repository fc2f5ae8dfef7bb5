#include "printer_access/printer_install.h"

#include "platform/printer_interface.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_access/printer_interface_module.h"
#include "printer_access/printer_session.h"
#include "tool_support/tool_error.h"

namespace qd5293 {
namespace {

// The device name in the job settings record holds 31 characters; a longer printer name
// would be cut there, and a module that opens the printer by that name would not find it.
constexpr size_t kLongestName = 31;
constexpr const char* kSpoolModuleValue = "SPLUserModePrinterDriver";

void CheckName(const std::string& name) {
  if (name.empty()) throw UsageError("a printer needs a name");
  if (platform::ToUtf16(name).size() > kLongestName) {
    throw CommandError("the printer name '" + name + "' is longer than " +
                       std::to_string(kLongestName) + " characters");
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) throw CommandError("the printer name holds a control character");
  }
}

// Runs the printer interface's initialisation event for a printer that was just stored.
void InitializePrinter(const std::string& name) {
  std::u16string wideName = platform::ToUtf16(name);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(wideName.data(), &printer, nullptr)) {
    throw CommandError("the new printer '" + name + "' cannot be opened");
  }
  try {
    PrinterInterfaceModule module(printer, "printer '" + name + "'");
    auto event = module.Entry<PFN_DrvPrinterEvent>("DrvPrinterEvent");
    if (!event(wideName.data(), PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_FLAG_NO_UI, 0)) {
      throw CommandError(module.path() +
                         ": the printer interface refused to initialise "
                         "printer '" +
                         name + "'");
    }
  } catch (const CommandError&) {
    ClosePrinter(printer);
    throw;
  }
  ClosePrinter(printer);
}

}  // namespace

std::string AddPrinter(const std::string& name, const std::string& driverDirectory) {
  CheckName(name);
  DriverModules m = ReadDriverModules(driverDirectory);
  if (platform::LoadPrinter(name)) {
    throw CommandError("a printer named '" + name + "' exists already (remove it first)");
  }
  std::string error;
  if (!platform::SavePrinter(
          {name, m.deviceName, m.directory, m.epdFile, m.grafixDriver, m.interfaceDriver},
          &error)) {
    throw CommandError("cannot add printer '" + name + "': " + error);
  }
  // The printer interface completes the installation, as the spooler has it do: among others
  // it names the spool-side module through which the spooler routes the printer's jobs.
  try {
    InitializePrinter(name);
  } catch (const CommandError&) {
    platform::DeletePrinter(name);
    throw;
  }
  if (!m.userModePrinterDriver.empty()) {
    auto stored = platform::LoadPrinter(name);
    if (!stored || stored->data.count(kSpoolModuleValue) == 0) {
      platform::DeletePrinter(name);
      throw CommandError("the printer interface could not set " + std::string(kSpoolModuleValue) +
                         " of printer '" + name + "' (may the printer store be changed?)");
    }
  }
  return m.directory;
}

}  // namespace qd5293
