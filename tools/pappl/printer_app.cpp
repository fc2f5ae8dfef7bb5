/*
 * Gets the store printer ready and fills the PrinterApp from it, in a fixed order: the platform
 * home, the stored printer, a session on it, and then the profile, from which the media names and
 * the device ID are made. Command and usage errors thrown on the way end here as a message and a
 * false result.
 */
#include "printer_app.h"

#include <cstdlib>

#include "driver_data.h"
#include "platform/home.h"
#include "platform/printer_store.h"
#include "printer_access/device_id.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "tool_support/tool_error.h"

namespace qdpappl {
namespace {
constexpr const char* kStorePrinter = "QD5293";
}

bool OpenPrinterApp(const std::string& stateDirectory, PrinterApp* app, std::string* error) {
  const char* home = std::getenv("QD5293_HOME");
  // An empty variable counts as unset.
  if (home == nullptr || *home == 0) {
    const std::string platformHome = stateDirectory + "/platform";
    ::setenv("QD5293_HOME", platformHome.c_str(), 1);
    platform::ReloadHome();
  }
  app->storePrinter = kStorePrinter;
  try {
    // A printer stored by an earlier run from another driver directory (a moved build or
    // installation) is made again from the current one.
    const std::string directory = qd5293::ReadDriverModules("").directory;
    auto stored = platform::LoadPrinter(app->storePrinter);
    // Clearing stored after the deletion lets the next test add the printer again, so a missing
    // printer and an outdated one take the same path.
    if (stored && stored->driverDirectory != directory) {
      platform::DeletePrinter(app->storePrinter);
      stored.reset();
    }
    if (!stored) qd5293::AddPrinter(app->storePrinter, directory);
    qd5293::PrinterSession session(app->storePrinter, "");
    if (!ReadPrinterProfile(session.handle(), session.model(), session.description(), &app->profile,
                            error)) {
      return false;
    }
    app->mediaNames = MediaNames(app->profile);
    app->deviceId = qd5293::PrinterDeviceId(app->profile.deviceName);
    return true;
  } catch (const qd5293::CommandError& e) {
    *error = e.what();
  } catch (const qd5293::UsageError& e) {
    *error = e.what();
  }
  // Reached only after one of the handlers has set the message.
  return false;
}

}  // namespace qdpappl
