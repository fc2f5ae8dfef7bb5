// The device profile of the build's driver set, read as the CUPS filter reads it: the printer
// "QD5293" added from the build's driver directory in the test's own platform home.
#pragma once

#include <memory>

#include "device_profile.h"
#include "printer_access/printer_session.h"
#include "temp_home.h"

namespace qdcupstest {

class PrinterProfile {
 public:
  PrinterProfile();
  ~PrinterProfile();

  const qdcups::DeviceProfile& profile() const { return profile_; }

 private:
  qdtest::TempHome home_;
  std::unique_ptr<qd5293::PrinterSession> session_;
  qdcups::DeviceProfile profile_;
};

}  // namespace qdcupstest
