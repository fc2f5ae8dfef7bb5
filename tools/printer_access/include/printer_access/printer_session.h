// A printer to work with: a printer of the store by name, or, without a name, a driver
// directory used directly (as a printer that is not in the store). Holds the open printer
// handle and the device description read from its EPD file.
#pragma once

#include <string>

#include "platform/types.h"
#include "shared/epd.h"

namespace qd5293 {

class PrinterSession {
 public:
  // Throws CommandError when the printer does not exist or its EPD file cannot be read.
  // driverDirectory (empty: the build's or installed one) is used only without a name.
  PrinterSession(const std::string& printerName, const std::string& driverDirectory);
  ~PrinterSession();
  PrinterSession(const PrinterSession&) = delete;
  PrinterSession& operator=(const PrinterSession&) = delete;

  HANDLE handle() const { return handle_; }
  const EpdInfo* model() const { return model_; }
  // "printer NAME" or the driver directory, for messages.
  const std::string& description() const { return description_; }

 private:
  HANDLE handle_ = nullptr;
  EpdInfo* model_ = nullptr;
  std::string description_;
};

// "PATH: line N: ..." for a device description with a fault (a paper value out of bounds),
// empty for a sound one.
std::string DescribeEpdFault(const EpdInfo& model, const std::string& path);

// The module section of the EPD file in a driver directory (DeviceName and the module file
// names). Throws CommandError naming the file when it cannot be read or names no modules.
struct DriverModules {
  std::string directory;  // absolute
  std::string epdFile;    // the EPD file's name
  std::string deviceName;
  std::string grafixDriver;
  std::string interfaceDriver;
  std::string userModePrinterDriver;
};
DriverModules ReadDriverModules(const std::string& driverDirectory);

}  // namespace qd5293
