// The server sub-command and how the other sub-commands reach it.
//
// The server listens on TCP (see app_system.h) and on a domain socket for the sub-commands:
// /run/NAME.sock as root, else $TMPDIR/NAMEUID.sock (NAME: the program's name), the paths
// PAPPL's sub-commands look for. The socket belongs to the server's user and the admin group
// (the server's own group without one; it follows changes of the admin group), mode
// socket-mode (default 0660; 0666 with local-admin=everyone), and is removed when the server
// ends. A second server on the same socket is refused.
#pragma once

#include <sys/types.h>

#include <string>

#include "printer_app.h"

namespace qdpappl {

std::string ServerSocketPath(const std::string& baseName, uid_t uid);

// Runs the server sub-command: argv holds the words after "server" (-o NAME=VALUE ...).
int RunServer(const std::string& baseName, int argc, char* argv[], PrinterApp* app);

// The delete sub-command (-d PRINTER), by the printer's id in the server's list of printers
// (PAPPL 1.3's own asks the printer, which answers 0).
int DeletePrinter(const std::string& baseName, int argc, char* argv[]);

// Before a sub-command that talks to a server: true when the server it names (-u URI) or the
// local server (the user's own, then root's) answers; otherwise a "cannot connect to ..."
// message on standard error and false, so that no sub-command starts a server on its own.
bool ServerReachable(const std::string& baseName, int argc, char* argv[]);

}  // namespace qdpappl
