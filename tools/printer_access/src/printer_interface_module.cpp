/*
 * Finds a printer's interface module through the spooler's driver information, loads it and looks
 * up its exports. The library stays loaded for the object's lifetime, so pointers from Entry must
 * not be called after it is destroyed.
 */
#include "printer_access/printer_interface_module.h"

#include <vector>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "tool_support/tool_error.h"

namespace qd5293 {

PrinterInterfaceModule::PrinterInterfaceModule(HANDLE printer, const std::string& description) {
  DWORD needed = 0;
  // This call passes no buffer and serves only to learn the size; if it leaves needed at 0, the
  // check below throws.
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed < sizeof(DRIVER_INFO_2W) ||
      !GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) {
    throw CommandError(description + ": its driver information cannot be read");
  }
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  // pConfigFile points into buffer, which ends with the constructor, so the path is copied.
  path_ = platform::ToUtf8(info->pConfigFile);
  if (path_.empty()) {
    throw CommandError(description +
                       " has no printer interface (its EPD file names no "
                       "InterfaceDriver)");
  }
  std::u16string wide = platform::ToUtf16(path_);
  module_ = LoadLibraryW(wide.c_str());
  if (module_ == nullptr) {
    throw CommandError(path_ + ": the printer interface of " + description + " cannot be loaded");
  }
}

PrinterInterfaceModule::~PrinterInterfaceModule() { FreeLibrary(module_); }

void* PrinterInterfaceModule::Find(const char* name) const {
  FARPROC entry = GetProcAddress(module_, name);
  if (entry == nullptr) throw CommandError(path_ + ": exports no " + name);
  return reinterpret_cast<void*>(entry);
}

}  // namespace qd5293
