#include "printer_install.h"

#include "command_error.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_session.h"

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

}  // namespace

std::string AddPrinter(const std::string& name, const std::string& driverDirectory) {
  CheckName(name);
  DriverModules m = ReadDriverModules(driverDirectory);
  if (platform::LoadPrinter(name)) {
    throw CommandError("a printer named '" + name + "' exists already (remove it first)");
  }
  std::string error;
  if (!platform::SavePrinter({name, m.deviceName, m.directory, m.epdFile, m.grafixDriver,
                              m.interfaceDriver},
                             &error)) {
    throw CommandError("cannot add printer '" + name + "': " + error);
  }
  // The spooler routes the printer's jobs through the spool-side module this value names.
  if (!m.userModePrinterDriver.empty()) {
    std::u16string wideName = platform::ToUtf16(name);
    std::u16string valueName = platform::ToUtf16(kSpoolModuleValue);
    std::u16string value = platform::ToUtf16(m.userModePrinterDriver);
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    DWORD result = ERROR_ACCESS_DENIED;
    if (OpenPrinterW(wideName.data(), &printer, &access)) {
      result = SetPrinterDataW(printer, valueName.data(), REG_SZ,
                               reinterpret_cast<LPBYTE>(value.data()),
                               static_cast<DWORD>(value.size() * sizeof(char16_t)));
      ClosePrinter(printer);
    }
    if (result != ERROR_SUCCESS) {
      platform::DeletePrinter(name);
      throw CommandError("cannot set " + std::string(kSpoolModuleValue) + " of printer '" +
                         name + "' (error " + std::to_string(result) + ")");
    }
  }
  return m.directory;
}

}  // namespace qd5293
