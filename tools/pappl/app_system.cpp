/*
 * Turns the server's command-line options into a configured PAPPL system. CreateSystem checks
 * directories, admin settings and port before it makes the system, so a bad option ends the start
 * with a message and no system to clean up. It then attaches the callbacks, drivers and filters,
 * loads the saved state and registers the callback that saves it. The PrinterApp is filled on the
 * way and handed to PAPPL as callback data, so it must outlive the system.
 */
#include "app_system.h"

#include <grp.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "admin_access.h"
#include "document_job.h"
#include "driver_data.h"
#include "job_output.h"
#include "printer_app.h"
#include "printer_status.h"
#include "shutdown.h"
#include "test_page_job.h"

namespace qdpappl {
namespace {

namespace fs = std::filesystem;

// Also the name of the state directory, the default PAM service and the prefix of messages: with
// another name the server would look for its saved printers in another place.
constexpr const char* kAppName = "qd5293-printer-app";
constexpr const char* kVersion = "1.0";
constexpr const char* kDefaultAdminGroup = "lpadmin";

// Only an absolute XDG_STATE_HOME counts; a relative one is passed over for HOME. With HOME unset
// or empty the result is /tmp/.local/state/qd5293-printer-app.
std::string DefaultStateDirectory() {
  if (::getuid() == 0) return std::string("/var/lib/") + kAppName;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return std::string(state) + "/" + kAppName;
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != 0 ? home : "/tmp") + "/.local/state/" + kAppName;
}

// An option given without a value counts as not given. The result points into the options or is
// the fallback itself, so it lives no longer than they do; the fallback may be null.
const char* Option(int count, cups_option_t* options, const char* name, const char* fallback) {
  const char* value = cupsGetOption(name, count, options);
  return value != nullptr && *value != 0 ? value : fallback;
}

bool IsLoopback(const std::string& name) {
  return name == "localhost" || name == "127.0.0.1" || name == "::1" || name == "[::1]";
}

// An unknown name gives the info level and no error, unlike a bad value of the port or the admin
// options.
pappl_loglevel_t LogLevel(const std::string& name) {
  if (name == "debug") return PAPPL_LOGLEVEL_DEBUG;
  if (name == "warn") return PAPPL_LOGLEVEL_WARN;
  if (name == "error") return PAPPL_LOGLEVEL_ERROR;
  if (name == "fatal") return PAPPL_LOGLEVEL_FATAL;
  return PAPPL_LOGLEVEL_INFO;
}

// Saves the state after every change (PAPPL calls it), atomically as PAPPL writes it.
bool SaveState(pappl_system_t* system, void* data) {
  return papplSystemSaveState(system, static_cast<const std::string*>(data)->c_str());
}

// The toners of printers that have none yet: PAPPL tells of a new printer while it holds the
// printer's lock, so new printers get theirs here, on the server's timer.
void SetMissingSupplies(pappl_printer_t* printer, void* data) {
  pappl_supply_t supply;
  // Room for one record is enough, as only the count matters. Once a printer has supplies the
  // count is no longer 0, so later timer runs leave it alone.
  if (papplPrinterGetSupplies(printer, 1, &supply) == 0) {
    SetPrinterSupplies(printer, static_cast<const PrinterApp*>(data)->profile.colour);
  }
}

bool SupplyNewPrinters(pappl_system_t* system, void* data) {
  papplSystemIteratePrinters(system, SetMissingSupplies, data);
  // True keeps the timer running; false would end it after the first run, and printers added later
  // would get no toners.
  return true;
}

bool GroupId(const char* name, gid_t* gid) {
  group record{};
  group* found = nullptr;
  char strings[16384];
  // getgrnam_r returns 0 for an unknown group too and tells it only by a null result, hence both
  // tests. The caller's gid is written only on success.
  if (getgrnam_r(name, &record, strings, sizeof strings, &found) != 0 || found == nullptr) {
    return false;
  }
  *gid = found->gr_gid;
  return true;
}

// admin-group, local-admin, auth-service and socket-mode.
bool ReadAdminOptions(int count, cups_option_t* options, PrinterApp* app) {
  AdminPolicy& admin = app->admin;
  admin.serverUid = ::getuid();
  // The name is only checked and noted here. CreateSystem applies it after loading the saved
  // state, which would otherwise replace it. "none" needs no lookup.
  if (const char* group = cupsGetOption("admin-group", count, options)) {
    gid_t gid = 0;
    if (std::strcmp(group, "none") != 0 && !GroupId(group, &gid)) {
      std::fprintf(stderr, "%s: admin-group=%s: no such group\n", kAppName, group);
      return false;
    }
    app->adminGroupOption = group;
  }
  const std::string local = Option(count, options, "local-admin", "admins");
  if (local != "admins" && local != "everyone") {
    std::fprintf(stderr, "%s: local-admin=%s: 'admins' or 'everyone'\n", kAppName, local.c_str());
    return false;
  }
  admin.everyLocalUser = local == "everyone";
  const std::string service = Option(count, options, "auth-service", kAppName);
  // An empty service name stands for no password logins; CreateSystem turns it into the null that
  // PAPPL expects.
  admin.pamService = service == "none" ? "" : service;

  mode_t mode = admin.everyLocalUser ? 0666 : 0660;
  if (const char* text = cupsGetOption("socket-mode", count, options)) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 8);
    // The text must be octal to its end: "660" and "0660" both give 0660, "668" stops at the 8 and
    // is refused, and "1777" is over 0777. Empty text needs its own test, since strtol would read
    // it as 0 with nothing left over.
    if (*text == 0 || *end != 0 || value < 0 || value > 0777) {
      std::fprintf(stderr, "%s: socket-mode=%s is not an octal file mode\n", kAppName, text);
      return false;
    }
    mode = static_cast<mode_t>(value);
  }
  // Whoever can connect to the socket administers the server.
  if ((mode & 0002) != 0 && !admin.everyLocalUser) {
    // The write bit for others decides, because connecting to a domain socket on Linux needs write
    // permission: 0664 passes, 0662 is refused.
    std::fprintf(stderr,
                 "%s: socket-mode=%03o lets every user administer; that needs "
                 "local-admin=everyone\n",
                 kAppName, static_cast<unsigned>(mode));
    return false;
  }
  app->socketMode = mode;
  return true;
}

}  // namespace

pappl_system_t* CreateSystem(int numOptions, cups_option_t* options, void* data) {
  auto* app = static_cast<PrinterApp*>(data);
  std::error_code ec;
  // Made absolute so that the paths built from it do not depend on the working directory.
  const std::string stateDirectory =
      fs::absolute(Option(numOptions, options, "state-directory", DefaultStateDirectory().c_str()),
                   ec)
          .string();
  const std::string spoolDirectory = stateDirectory + "/spool";
  app->spoolDirectory = spoolDirectory;
  fs::create_directories(spoolDirectory, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot make the state directory %s: %s\n", kAppName,
                 spoolDirectory.c_str(), ec.message().c_str());
    return nullptr;
  }
  // Mode 0700 on the top directory also keeps other users out of the spool and state file below
  // it.
  fs::permissions(stateDirectory, fs::perms::owner_all, fs::perm_options::replace, ec);

  const std::string fileDevices =
      Option(numOptions, options, "file-device-directory", (stateDirectory + "/output").c_str());
  // create_directories returns false for a directory that already exists as well as on failure;
  // only ec tells the two apart.
  if (fileDevices[0] != '/' || (!fs::create_directories(fileDevices, ec) && ec)) {
    std::fprintf(stderr,
                 "%s: file-device-directory=%s is not an absolute directory that can "
                 "be made\n",
                 kAppName, fileDevices.c_str());
    return nullptr;
  }
  app->fileDeviceDirectory = fs::weakly_canonical(fileDevices, ec).string();

  if (!ReadAdminOptions(numOptions, options, app)) return nullptr;

  std::string error;
  if (!OpenPrinterApp(stateDirectory, app, &error)) {
    std::fprintf(stderr, "%s: %s\n", kAppName, error.c_str());
    return nullptr;
  }

  const std::string listen = Option(numOptions, options, "listen-hostname", "localhost");
  const char* portText = Option(numOptions, options, "server-port", "0");
  char* end = nullptr;
  const long port = std::strtol(portText, &end, 10);
  // Trailing characters, as in "631x", are refused. A number too large for long is clamped by
  // strtol and so fails the range test as well.
  if (*end != 0 || port < 0 || port > 65535) {
    std::fprintf(stderr, "%s: server-port=%s is not a port number\n", kAppName, portText);
    return nullptr;
  }
  pappl_soptions_t soptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE |
                              PAPPL_SOPTIONS_WEB_LOG | PAPPL_SOPTIONS_WEB_NETWORK |
                              PAPPL_SOPTIONS_WEB_SECURITY;
  if (IsLoopback(listen)) soptions |= PAPPL_SOPTIONS_NO_TLS;
  const char* logFile = Option(numOptions, options, "log-file", "-");
  UseApplicationFileDevices();
  // Jobs run on threads of their own and render on more: glibc would give them arenas of
  // their own (up to eight per core), each keeping about a job's bitmaps after the job, so
  // that the server grew by that much with every further arena. A few arenas bound it.
  mallopt(M_ARENA_MAX, 4);
  // The final false means that TLS is not required, so plain connections stay possible where it is
  // offered.
  pappl_system_t* system = papplSystemCreate(
      soptions, "QD5293 Printer Application", static_cast<int>(port), "_print,_universal",
      spoolDirectory.c_str(), logFile, LogLevel(Option(numOptions, options, "log-level", "info")),
      app->admin.pamService.empty() ? nullptr : app->admin.pamService.c_str(), false);
  if (system == nullptr) {
    std::fprintf(stderr, "%s: the printer application cannot be made\n", kAppName);
    return nullptr;
  }
  papplSystemSetAuthCallback(system, "Basic", AdminAccess, &app->admin);
  pappl_version_t version{};
  std::snprintf(version.name, sizeof version.name, "%s", kAppName);
  std::snprintf(version.sversion, sizeof version.sversion, "%s", kVersion);
  // The numeric form of kVersion; the two and the footer's text must change together.
  version.version[0] = 1;
  papplSystemSetVersions(system, 1, &version);
  papplSystemSetFooterHTML(system, "QD5293 Printer Application 1.0");
  if (!app->dnssd) papplLog(system, PAPPL_LOGLEVEL_WARN, "No Avahi daemon answers: DNS-SD is off.");
  if (!papplSystemAddListeners(system, listen.c_str())) {
    std::fprintf(stderr, "%s: cannot listen on %s port %d\n", kAppName, listen.c_str(),
                 papplSystemGetHostPort(system));
    // From here on a system exists, so a failure must delete it before returning null.
    papplSystemDelete(system);
    return nullptr;
  }
  // Printer URIs name the listening host, or the machine's name when it listens everywhere.
  const char* hostName =
      Option(numOptions, options, "server-name", listen == "*" ? nullptr : listen.c_str());
  if (hostName != nullptr) papplSystemSetHostName(system, hostName);
  // Set here already, so that the printers of the saved state can be made.
  int driverCount = 0;
  pappl_pr_driver_t* drivers = DriverList(&driverCount, app);
  // The null is PAPPL's callback for newly created printers, which is not used. AutoAddDriver and
  // DriverCallback both get app as their data.
  papplSystemSetPrinterDrivers(system, driverCount, drivers, AutoAddDriver, nullptr, DriverCallback,
                               app);
  // Filters to the printer's own format are chosen before PAPPL's own to raster.
  papplSystemAddMIMEFilter(system, "application/pdf", kPrinterFormat, PrintDocumentJob, app);
  papplSystemAddMIMEFilter(system, "image/png", kPrinterFormat, PrintDocumentJob, app);
  papplSystemSetMIMECallback(system, TestPageMimeType, nullptr);
  papplSystemAddMIMEFilter(system, kTestPageFormat, kPrinterFormat, PrintTestPageJob, app);

  // Static because the save callback keeps its address and uses it long after this function has
  // returned.
  static std::string stateFile;
  stateFile = stateDirectory + "/state";
  // The result is not tested: on a first start there is no state file, and the server begins
  // without printers.
  papplSystemLoadState(system, stateFile.c_str());
  // The option outweighs the saved choice; without either, root's server takes lpadmin.
  gid_t defaultGid = 0;
  if (!app->adminGroupOption.empty()) {
    papplSystemSetAdminGroup(
        system, app->adminGroupOption == "none" ? nullptr : app->adminGroupOption.c_str());
  } else if (::getuid() == 0 && AdminGroupId(system) == static_cast<gid_t>(-1) &&
             GroupId(kDefaultAdminGroup, &defaultGid)) {
    papplSystemSetAdminGroup(system, kDefaultAdminGroup);
  }
  // Loaded printers get their toners at once; the timer then looks every second for printers added
  // while the server runs.
  papplSystemIteratePrinters(system, SetMissingSupplies, app);
  papplSystemAddTimerCallback(system, 0, 1, SupplyNewPrinters, app);
  papplSystemSetSaveCallback(system, SaveState, &stateFile);
  StopOnTermination(system, stateFile);
  return system;
}

}  // namespace qdpappl
