// The printer interface module of a printer, loaded as the spooler and applications load it:
// the file that the printer's driver information names as its configuration file.
#pragma once

#include <string>

#include "platform/types.h"

namespace qd5293 {

class PrinterInterfaceModule {
 public:
  // Throws CommandError when the printer names no printer interface or it cannot be loaded.
  // description names the printer in messages.
  PrinterInterfaceModule(HANDLE printer, const std::string& description);
  ~PrinterInterfaceModule();
  PrinterInterfaceModule(const PrinterInterfaceModule&) = delete;
  PrinterInterfaceModule& operator=(const PrinterInterfaceModule&) = delete;

  // The exported entry point of that name. Throws CommandError when the module has none.
  template <typename Function>
  Function Entry(const char* name) const {
    return reinterpret_cast<Function>(Find(name));
  }
  const std::string& path() const { return path_; }

 private:
  void* Find(const char* name) const;
  HMODULE module_ = nullptr;
  std::string path_;
};

}  // namespace qd5293
