// The spooler's printer store: one directory per printer below <home>/printers, holding the
// printer's record (printer.json, with its data values) and, when it has any, its stored job
// settings (devmode.bin, the record's bytes as they are). Every write goes to a temporary
// file that is flushed and then renamed over the old one, so a crash never leaves a
// half-written printer; changes of a printer's values are serialised across processes by a
// lock file in its directory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct PrinterDataValue {
  DWORD type = 0;  // REG_SZ, REG_DWORD, REG_BINARY, ...: kept, not interpreted
  std::vector<BYTE> bytes;

  bool operator==(const PrinterDataValue&) const = default;
};

struct PrinterRecord {
  std::string name;
  std::string driverName;       // the printer driver's name
  std::string driverDirectory;  // directory holding the EPD file and every module of the set
  std::string dataFile;         // the EPD file's name, without directory
  std::string driverFile;       // the graphics driver's file name, without directory
  std::string configFile;       // the printer interface's file name, without directory
  std::map<std::string, PrinterDataValue> data = {};  // printer data values by name
};

QD_PLATFORM_API bool SavePrinter(const PrinterRecord& printer, std::string* error);
QD_PLATFORM_API std::optional<PrinterRecord> LoadPrinter(const std::string& name);
// Removes the printer with everything stored for it.
QD_PLATFORM_API bool DeletePrinter(const std::string& name);
QD_PLATFORM_API std::vector<std::string> ListPrinters();
// Directory of the printer's own files in the store (created on demand).
QD_PLATFORM_API std::string PrinterStoreDirectory(const std::string& name);
// Whether this process may change the printer's place in the store.
QD_PLATFORM_API bool MayChangePrinter(const std::string& name);

// Sets one data value of a stored printer (read, change and write under the printer's lock).
QD_PLATFORM_API bool SetPrinterDataValue(const std::string& name, const std::string& valueName,
                                         const PrinterDataValue& value, std::string* error);

// The printer's stored job settings. A record is kept only when it is whole: at least the
// header (DEVMODE_HEADER_SIZE bytes), and exactly dmSize + dmDriverExtra bytes. Loading gives
// nothing when the printer has none (or the stored file is not such a record).
QD_PLATFORM_API bool SavePrinterDevmode(const std::string& name, const void* record, size_t bytes,
                                        std::string* error);
QD_PLATFORM_API bool ClearPrinterDevmode(const std::string& name, std::string* error);
QD_PLATFORM_API std::optional<std::vector<BYTE>> LoadPrinterDevmode(const std::string& name);

// A printer handle (for ClosePrinter and the spooler's queries) for a printer that is not in
// the store: tools use it to work with a driver directory directly. It has no stored job
// settings, its data values are the record's, and it cannot be changed.
QD_PLATFORM_API HANDLE OpenUnlistedPrinter(const PrinterRecord& printer);

// Writes bytes to a fresh temporary file beside path, flushes it and renames it over path.
QD_PLATFORM_API bool WriteFileAtomically(const std::string& path, const void* data, size_t bytes,
                                         std::string* error);

}  // namespace platform
