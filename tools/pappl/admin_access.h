// Who may administer the printer application (add, change, pause and delete printers, change
// the system): root, the server's own user and the members of the admin group (PAPPL's admin
// group: set at start, changed on the web interface's Security page). Printing and reading the
// state stay open to every client, unless a printer names a print group.
//
// Over the domain socket the kernel checks it: the socket belongs to the server's user and the
// admin group and is not open to others (see app_server.h). Over TCP, PAPPL asks AdminAccess:
// a client on the loopback interface is known by the owner of its socket (the kernel's socket
// table, as for peer credentials); any other client, and a local user who is not an
// administrator, authenticates with HTTP Basic against the PAM service, over TLS unless it is
// on the loopback interface, and must then be an administrator itself.
#pragma once

#include <pappl/pappl.h>
#include <sys/types.h>

#include <string>

namespace qdpappl {

struct AdminPolicy {
  uid_t serverUid = 0;
  std::string pamService;       // empty: no password logins
  bool everyLocalUser = false;  // a single-user machine: every local client administers
};

// Root, the server's user or a member (primary or supplementary) of the group gid (-1: no
// group, so no one else).
bool IsMember(const AdminPolicy& policy, uid_t uid, gid_t gid);

// PAPPL's admin group now, -1 for none.
gid_t AdminGroupId(pappl_system_t* system);

// The owner of the client's TCP socket, when both ends are on this machine's loopback interface
// (looked up by its addresses in the kernel's socket table). False when it cannot be known.
bool LoopbackPeerUid(int fd, uid_t* uid);

// PAPPL's authorisation callback over TCP, for administrative requests and for print requests
// to a printer with a print group (which its members and administrators may use); data is the
// AdminPolicy.
http_status_t AdminAccess(pappl_client_t* client, const char* group, gid_t groupId, void* data);

}  // namespace qdpappl
