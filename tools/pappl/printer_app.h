// The printer application's hold on the driver set: the printer of the platform's printer
// store through which every job prints (kept below the application's state directory) and
// the printer's profile. Jobs of several printers may run at once; the spool-side module lets
// one at a time through its part.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "admin_access.h"
#include "printer_profile.h"

namespace qdpappl {

struct PrinterApp {
  std::string storePrinter;  // the printer's name in the platform's printer store
  PrinterProfile profile;
  std::vector<std::string> mediaNames;  // what the driver data's media list points at
  // The only directory that file: devices may write in (absolute, without a trailing slash).
  std::string fileDeviceDirectory;
  std::string spoolDirectory;
  // The printer's IEEE 1284 device ID, as its PPD declares it.
  std::string deviceId;
  AdminPolicy admin;
  std::string adminGroupOption;  // admin-group as given ("none": none), empty when not given
  bool dnssd = false;            // whether an Avahi daemon answered at start
  mode_t socketMode = 0600;      // of the domain socket
};

// Points the platform home at <stateDirectory>/platform (unless $QD5293_HOME names one),
// adds the store printer from the driver directory when it is missing and reads its profile.
// Call before any thread of the application starts. False with a message on failure.
bool OpenPrinterApp(const std::string& stateDirectory, PrinterApp* app, std::string* error);

}  // namespace qdpappl
