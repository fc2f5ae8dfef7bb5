// The printer application's system: PAPPL's system object made from the server's options,
// with its state (printers, their settings, the platform's printer store) in one state
// directory, listening on the loopback interface unless an option names wider addresses.
//
// Server options (-o NAME=VALUE):
//   state-directory=DIR   where the state, spool and platform home live (default: as root
//                         /var/lib/qd5293-printer-app, else $XDG_STATE_HOME/qd5293-printer-app
//                         or ~/.local/state/qd5293-printer-app)
//   file-device-directory=DIR
//                         the only directory that file: devices may write in (default:
//                         output/ in the state directory)
//   server-port=N         the IPP port (default: PAPPL's choice, 8000 + uid % 1000)
//   listen-hostname=NAME  the addresses to listen on: "localhost" (the default), an address
//                         or host name, or "*" for every interface; TLS is offered except on
//                         the loopback interface
//   server-name=NAME      the host name in printer URIs (default: the listening name)
//   log-file=FILE|-       the log (default: standard error); log-level=debug|info|warn|error
//   admin-group=GROUP|none  who administers besides root and the server's user (default: the
//                         choice PAPPL saved, else lpadmin as root)
//   local-admin=admins|everyone  everyone: every local user administers
//   auth-service=NAME|none  the PAM service for password logins (default qd5293-printer-app)
//   socket-mode=OCTAL     the domain socket's mode (default 0660; see app_server.h)
#pragma once

#include <pappl/pappl.h>

namespace qdpappl {

// PAPPL's system callback of the main loop; data is the PrinterApp. Null (after a message on
// standard error) when the driver set or the system cannot be set up.
pappl_system_t* CreateSystem(int numOptions, cups_option_t* options, void* data);

}  // namespace qdpappl
