/*
 * Adds the printer, opens a session on it and reads the device profile through that session; each
 * step needs the one before.
 */
#include "printer_profile.h"

#include "files.h"
#include "printer_access/printer_install.h"

namespace qdcupstest {

PrinterProfile::PrinterProfile() {
  qd5293::AddPrinter("QD5293", qdtest::DriverDirectory());
  session_ = std::make_unique<qd5293::PrinterSession>("QD5293", "");
  profile_ =
      qdcups::ReadDeviceProfile(session_->handle(), session_->model(), session_->description());
}

PrinterProfile::~PrinterProfile() = default;

}  // namespace qdcupstest
