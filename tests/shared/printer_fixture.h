// A printer in a temporary platform home whose driver directory is given (by default the
// build's, with the shipped EPD and registration files), and helpers for records.
#pragma once

#include <string>
#include <vector>

#include "epd_test_support.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "temp_home.h"

namespace qdtest {

class TestPrinter {
 public:
  explicit TestPrinter(const std::string& driverDirectory = DriverDirectoryPath());
  ~TestPrinter();
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  HANDLE handle() const { return handle_; }
  static constexpr const char* kName = "Test Printer";
  // The device description of the printer's EPD file (all sections).
  EpdPtr Model() const;

 private:
  static std::string DriverDirectoryPath();
  TempHome home_;
  HANDLE handle_ = nullptr;
};

// A copy of a whole driver record as a caller's buffer of exactly its declared size.
std::vector<BYTE> CallerBytes(const DriverDevmode& record);

}  // namespace qdtest
