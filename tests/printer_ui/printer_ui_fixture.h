// Fixtures of the printer interface's tests: a driver directory of the test's own (the build's
// EPD and registration files, or EPD text of the test's), a printer on it in a temporary home,
// UiInfo records, and WIN.INI of that home.
#pragma once

#include <memory>
#include <string>

#include "epd_test_support.h"
#include "printer_fixture.h"
#include "state/ui_info.h"
#include "temp_home.h"

namespace qdtest {

// A driver directory that a test may change: the build's EPD file (or epdText) beside copies of
// the build's registration files (unless withRegistrationFiles is false).
class DriverCopy {
 public:
  explicit DriverCopy(const std::string& epdText = "", bool withRegistrationFiles = true);
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TempDir dir_;
};

// A printer (named TestPrinter::kName) on a driver directory of its own.
struct PrinterOnCopy {
  explicit PrinterOnCopy(const std::string& epdText = "", bool withRegistrationFiles = true)
      : copy(epdText, withRegistrationFiles), printer(copy.path()) {}
  EpdPtr Model() const { return printer.Model(); }
  DriverCopy copy;
  TestPrinter printer;
};

// A zero-filled UiInfo for the printer, owning its device description.
struct UiInfoOf {
  explicit UiInfoOf(const TestPrinter& printer);
  ~UiInfoOf();
  UiInfoOf(const UiInfoOf&) = delete;
  UiInfoOf& operator=(const UiInfoOf&) = delete;
  UiInfo* operator->() const { return ui.get(); }
  std::unique_ptr<UiInfo> ui;
};

// WIN.INI in the Windows directory of the current platform home.
std::string WinIniPath();
void WriteWinIni(const std::string& text);
// The value of a key, or "<absent>".
std::string WinIniValue(const std::string& section, const std::string& key);

std::u16string Wide(const std::string& text);

}  // namespace qdtest
