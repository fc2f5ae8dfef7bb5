// A printer of the driver set in a temporary platform home, on the build's driver directory
// or on a temporary one that links to the build's files with an edited EPD file, without
// some files, or with the test spool-side module named in its printer data.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/document_driver.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "temp_home.h"

namespace qdtest {

struct DriverSetup {
  std::function<std::string(std::string)> editEpd;  // changes the EPD text
  std::vector<std::string> without;                 // files of the build left out
  bool testSpoolModule = false;                     // jobs go through test_spool_module.so
};
DriverSetup EditedEpd(std::function<std::string(std::string)> edit);
DriverSetup Without(std::vector<std::string> files);
DriverSetup WithTestSpoolModule();

class DriverPrinter {
 public:
  explicit DriverPrinter(const DriverSetup& setup = {});
  ~DriverPrinter();
  DriverPrinter(const DriverPrinter&) = delete;
  DriverPrinter& operator=(const DriverPrinter&) = delete;

  HANDLE handle() const { return handle_; }
  const std::string& driverDirectory() const { return driverDirectory_; }
  // The printer's default job settings, as an application gets them.
  DriverDevmode Settings() const;

 private:
  TempHome home_;
  TempDir dir_;
  std::string driverDirectory_;
  HANDLE handle_ = nullptr;
};

// The EPD text with the "PaperSize <id> ..." line of the Physical section replaced.
std::string ReplacePhysicalPaper(const std::string& epd, int id, const std::string& numbers);
// The EPD text without the Physical line of a paper.
std::string RemovePhysicalPaper(const std::string& epd, int id);

inline std::span<const BYTE> BytesOf(const DriverDevmode& record) {
  return {reinterpret_cast<const BYTE*>(&record), sizeof record};
}

// A document printed into memory: its output and whether (and why) it failed.
struct Printed {
  bool ok = false;
  std::string error;
  std::vector<BYTE> output;
};

// One page: the replay of its drawing (none for a blank page).
using PageDrawing = platform::PageReplay;

// Prints pages with these settings (raw spool stream unless the printer has a module).
Printed PrintDocument(const DriverPrinter& printer, const DriverDevmode& settings,
                      const std::vector<PageDrawing>& pages,
                      const std::u16string& name = u"Test document");

}  // namespace qdtest
