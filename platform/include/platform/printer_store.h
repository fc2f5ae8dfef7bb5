// The spooler's printer store: one directory per printer below <home>/printers, holding the
// printer's record. Every write goes to a temporary file that is then renamed over the old
// one, so a crash never leaves a half-written printer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct PrinterRecord {
  std::string name;
  std::string driverName;       // the printer driver's name
  std::string driverDirectory;  // directory holding the EPD file and every module of the set
  std::string dataFile;         // the EPD file's name, without directory
  std::string driverFile;       // the graphics driver's file name, without directory
  std::string configFile;       // the printer interface's file name, without directory
};

QD_PLATFORM_API bool SavePrinter(const PrinterRecord& printer, std::string* error);
QD_PLATFORM_API std::optional<PrinterRecord> LoadPrinter(const std::string& name);
QD_PLATFORM_API bool DeletePrinter(const std::string& name);
QD_PLATFORM_API std::vector<std::string> ListPrinters();
// Directory of the printer's own files in the store (created on demand).
QD_PLATFORM_API std::string PrinterStoreDirectory(const std::string& name);

// Writes bytes to a temporary file beside path and renames it over path.
QD_PLATFORM_API bool WriteFileAtomically(const std::string& path, const void* data,
                                         size_t bytes, std::string* error);

}  // namespace platform
