// qd5293-printer-app: an IPP Everywhere printer application for the QD5293 driver set, with
// PAPPL's sub-commands (server, add, delete, submit, jobs, status, options, ...).
#include <pappl/pappl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_server.h"
#include "app_system.h"
#include "dnssd_devices.h"
#include "driver_data.h"
#include "printer_app.h"

namespace {

// Given to papplMainloop as its usage callback. The defaults are written out by hand, so a default
// changed elsewhere has to be changed in this text too.
void Usage(void*) {
  std::puts(
      "usage: qd5293-printer-app [SUB-COMMAND] [OPTIONS] [FILES]\n"
      "Sub-commands: add, autoadd, cancel, default, delete, devices, drivers, jobs, modify,\n"
      "options, printers, server, shutdown, status, submit (default: submit FILES).\n"
      "Options: -d PRINTER, -m DRIVER, -v DEVICE-URI, -o NAME=VALUE, -n COPIES, -t TITLE,\n"
      "-j JOB-ID, -a (all jobs), -u URI (another server), --help, --version.\n"
      "\n"
      "Server options (-o NAME=VALUE with the server sub-command):\n"
      "  state-directory=DIR    state, spool and printer store (default: as root\n"
      "                         /var/lib/qd5293-printer-app, else\n"
      "                         ~/.local/state/qd5293-printer-app)\n"
      "  file-device-directory=DIR\n"
      "                         the only directory file: devices may write in (default:\n"
      "                         output/ in the state directory)\n"
      "  server-port=N          the IPP port\n"
      "  listen-hostname=NAME   the addresses to listen on (default localhost: only this\n"
      "                         machine; '*' for every interface)\n"
      "  server-name=NAME       the host name in printer URIs\n"
      "  log-file=FILE|-        the log (default standard error)\n"
      "  log-level=LEVEL        debug, info, warn or error\n"
      "  admin-group=GROUP|none the group whose members administer (default: the saved\n"
      "                         choice, else lpadmin as root); root and the server's user\n"
      "                         always do\n"
      "  local-admin=admins|everyone\n"
      "                         everyone: every local user administers (a single-user\n"
      "                         machine; default admins)\n"
      "  auth-service=NAME|none the PAM service for password logins of administrators over\n"
      "                         the network or from other local users (default\n"
      "                         qd5293-printer-app; none: no password logins)\n"
      "  socket-mode=OCTAL      the mode of the domain socket (default 0660); it belongs to the\n"
      "                         server's user and the admin group, lies at\n"
      "                         /run/qd5293-printer-app.sock as root, else\n"
      "                         $TMPDIR/qd5293-printer-appUID.sock, and is removed at exit\n"
      "Sub-commands other than server, devices and drivers need a running server.\n"
      "The printer driver is \"qd5293\"; a printer is added with\n"
      "  qd5293-printer-app add -d NAME -m qd5293 -v socket://HOST (or usb://..., or\n"
      "  file:///DIRECTORY below the file device directory)");
}

// Whatever is not in the list counts as needing a server, and that includes a plain file name or
// an option in first place, since submit is the default sub-command.
bool TalksToServer(const char* command) {
  for (const char* local : {"server", "devices", "drivers", "--help", "-h", "--version"}) {
    if (std::strcmp(command, local) == 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Static, so it lasts until the process ends; the server and PAPPL's callbacks work with its
  // address.
  static qdpappl::PrinterApp app;
  // A path such as /usr/bin/qd5293-printer-app is cut to its last part; a name without a slash is
  // used whole.
  const char* slash = std::strrchr(argv[0], '/');
  const std::string baseName = slash != nullptr ? slash + 1 : argv[0];
  app.dnssd = qdpappl::DnssdDaemonAnswers();
  // Handled before papplMainloop can see it. RunServer gets only the arguments after the
  // sub-command: for "server -o log-level=debug" these are the two from -o on.
  if (argc >= 2 && std::strcmp(argv[1], "server") == 0) {
    return qdpappl::RunServer(baseName, argc - 2, argv + 2, &app);
  }
  // The count is tested first because argv[1] is null when the program runs without arguments.
  if (argc >= 2 && TalksToServer(argv[1]) && !qdpappl::ServerReachable(baseName, argc, argv)) {
    return 1;
  }
  // Has to come after the server test, as deleting needs a running server, and before
  // papplMainloop, which would otherwise run PAPPL's own delete.
  if (argc >= 2 && std::strcmp(argv[1], "delete") == 0) {
    return qdpappl::DeletePrinter(baseName, argc, argv);
  }
  int driverCount = 0;
  pappl_pr_driver_t* drivers = qdpappl::DriverList(&driverCount);
  // The null arguments are, in order, the web page footer, the auto-add callback, and the name and
  // callback of an additional sub-command. The application goes last, as the data pointer handed
  // to the callbacks.
  return papplMainloop(argc, argv, "1.0", nullptr, driverCount, drivers, nullptr,
                       qdpappl::DriverCallback, nullptr, nullptr, qdpappl::CreateSystem, Usage,
                       &app);
}
