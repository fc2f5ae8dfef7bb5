/*
 * Runs the printer application's server on a domain socket, and finds or changes a running one for
 * the sub-commands. Both sides work out the socket's path with ServerSocketPath; a client tries
 * its own user's server first and then root's. RunServer checks that no server answers, creates
 * the system, sets the socket's owner and mode, and only then enters PAPPL's loop. While it runs,
 * a timer keeps the socket's group in step with the admin group.
 */
#include "app_server.h"

#include <pappl/pappl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "admin_access.h"
#include "app_system.h"
#include "shutdown.h"

namespace qdpappl {
namespace {

constexpr int kConnectMilliseconds = 5000;

// Whether something accepts connections on the domain socket (without speaking to it).
bool SocketAnswers(const std::string& path, int* error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs its terminating zero inside sun_path, so a path of exactly that size is already
  // too long.
  if (path.size() >= sizeof address.sun_path) {
    *error = ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  // A socket file left behind with no listener refuses the connection and so counts as not
  // answering. The errno is saved before close, which may overwrite it.
  const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  *error = answers ? 0 : errno;
  ::close(fd);
  return answers;
}

// Accepts the value as the next argument or joined to the flag: "-d office" and "-doffice" both
// give "office". The result points into argv and is null when the flag is absent or stands last
// without a value.
const char* OptionValue(int argc, char* argv[], const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strncmp(argv[i], flag, 2) == 0 && argv[i][2] != 0 && argv[i][1] != '-') {
      return argv[i] + 2;
    }
  }
  return nullptr;
}

// Tests only that a TCP connection can be made, with no TLS or IPP exchange. Each failure prints
// its own message, so the caller need not add one.
bool UriReachable(const std::string& baseName, const char* uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                      sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK ||
      (std::strcmp(scheme, "ipp") != 0 && std::strcmp(scheme, "ipps") != 0)) {
    std::fprintf(stderr, "%s: '%s' is not an ipp: or ipps: URI\n", baseName.c_str(), uri);
    return false;
  }
  char portText[16];
  std::snprintf(portText, sizeof portText, "%d", port);
  http_addrlist_t* addresses = httpAddrGetList(host, AF_UNSPEC, portText);
  if (addresses == nullptr) {
    std::fprintf(stderr, "%s: cannot connect to %s:%d: unknown host\n", baseName.c_str(), host,
                 port);
    return false;
  }
  int error = 0;
  bool connected = false;
  // A host may have several addresses, for instance IPv6 and IPv4. They are tried in turn until
  // one connects, and if none does, the error of the last attempt is reported.
  for (http_addrlist_t* a = addresses; a != nullptr && !connected; a = a->next) {
    const int fd = socket(a->addr.addr.sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    // On Linux the send timeout also limits connect. The division keeps whole seconds, 5000 giving
    // 5; a constant below 1000 would give 0, which means no limit at all.
    const timeval limit{kConnectMilliseconds / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    connected = connect(fd, &a->addr.addr, static_cast<socklen_t>(httpAddrLength(&a->addr))) == 0;
    if (!connected) error = errno;
    ::close(fd);
  }
  httpAddrFreeList(addresses);
  if (!connected) {
    std::fprintf(stderr, "%s: cannot connect to %s:%d: %s\n", baseName.c_str(), host, port,
                 std::strerror(error));
    return false;
  }
  return true;
}

// The socket's group follows PAPPL's admin group (changed on the Security page); without one
// it is the server's own group.
struct SocketGroup {
  std::string path;
  // The group last applied to the socket, against which the timer detects a change.
  gid_t gid;
};

gid_t SocketGid(pappl_system_t* system) {
  const gid_t admin = AdminGroupId(system);
  // A real group is needed here because chown takes -1 as "leave unchanged", which would keep the
  // former admin group on the socket.
  return admin == static_cast<gid_t>(-1) ? ::getgid() : admin;
}

// Touches the socket only when the group differs. The new gid is stored only after chown succeeds,
// so a failed change is tried again at the next call; returning true keeps the timer going.
bool FollowAdminGroup(pappl_system_t* system, void* data) {
  auto* socketGroup = static_cast<SocketGroup*>(data);
  const gid_t gid = SocketGid(system);
  if (gid != socketGroup->gid && ::chown(socketGroup->path.c_str(), ::getuid(), gid) == 0) {
    socketGroup->gid = gid;
  }
  return true;
}

}  // namespace

// For a base name "app", root gets /run/app.sock and uid 1000 gets /tmp/app1000.sock when TMPDIR
// is unset or empty. Server and client must see the same TMPDIR to meet at the same path.
std::string ServerSocketPath(const std::string& baseName, uid_t uid) {
  if (uid == 0) return "/run/" + baseName + ".sock";
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/" + baseName +
         std::to_string(uid) + ".sock";
}

// Works in two requests over one connection: the first lists the printers to turn the name into an
// id, the second deletes by that id. Returns the exit status, 0 for success.
int DeletePrinter(const std::string& baseName, int argc, char* argv[]) {
  const char* name = OptionValue(argc, argv, "-d");
  if (name == nullptr || *name == 0) {
    std::fprintf(stderr, "%s: delete needs -d PRINTER\n", baseName.c_str());
    return 1;
  }
  int error = 0;
  std::string socketPath = ServerSocketPath(baseName, ::getuid());
  // Root's server is the fallback only when the user's own does not answer; for root the two paths
  // are the same.
  if (!SocketAnswers(socketPath, &error) && ::getuid() != 0) {
    socketPath = ServerSocketPath(baseName, 0);
  }
  http_t* http = httpConnect2(socketPath.c_str(), 0, nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, kConnectMilliseconds, nullptr);
  if (http == nullptr) {
    std::fprintf(stderr, "%s: cannot connect to the server at %s\n", baseName.c_str(),
                 socketPath.c_str());
    return 1;
  }
  constexpr const char* kSystemUri = "ipp://localhost/ipp/system";
  // The printers' own printer-id attribute is 0 in PAPPL 1.3; the system's list is right.
  ipp_t* request = ippNewRequest(IPP_OP_GET_SYSTEM_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "system-uri", nullptr, kSystemUri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "system-configured-printers");
  // cupsDoRequest frees the request it is given, so only the response is left to delete.
  ipp_t* response = cupsDoRequest(http, request, "/ipp/system");
  // Zero stands for "not found yet": it keeps the loop going and afterwards marks an unknown name.
  int printerId = 0;
  ipp_attribute_t* printers =
      ippFindAttribute(response, "system-configured-printers", IPP_TAG_BEGIN_COLLECTION);
  for (int i = 0; i < ippGetCount(printers) && printerId == 0; ++i) {
    ipp_t* printer = ippGetCollection(printers, i);
    const char* printerName =
        ippGetString(ippFindAttribute(printer, "printer-name", IPP_TAG_ZERO), 0, nullptr);
    if (printerName != nullptr && std::strcmp(printerName, name) == 0) {
      printerId = ippGetInteger(ippFindAttribute(printer, "printer-id", IPP_TAG_INTEGER), 0);
    }
  }
  // The names read above belong to the response; the id was copied out, so it can still be used
  // afterwards.
  ippDelete(response);
  if (printerId == 0) {
    std::fprintf(stderr, "%s: the server has no printer '%s'\n", baseName.c_str(), name);
    httpClose(http);
    return 1;
  }
  request = ippNewRequest(IPP_OP_DELETE_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "system-uri", nullptr, kSystemUri);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "printer-id", printerId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippDelete(cupsDoRequest(http, request, "/ipp/system"));
  httpClose(http);
  // The second response is dropped unread because cupsLastError keeps its status. Codes up to
  // IPP_STATUS_OK_CONFLICTING count as success.
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    std::fprintf(stderr, "%s: cannot delete '%s': %s\n", baseName.c_str(), name,
                 cupsLastErrorString());
    return 1;
  }
  return 0;
}

// With -u only that URI is tested, and the domain sockets are not tried as a fallback. Otherwise
// the message lists each path tried with its own error.
bool ServerReachable(const std::string& baseName, int argc, char* argv[]) {
  if (const char* uri = OptionValue(argc, argv, "-u")) return UriReachable(baseName, uri);
  const std::string own = ServerSocketPath(baseName, ::getuid());
  int error = 0;
  if (SocketAnswers(own, &error)) return true;
  std::string tried = own + " (" + std::strerror(error) + ")";
  if (::getuid() != 0) {
    const std::string root = ServerSocketPath(baseName, 0);
    if (SocketAnswers(root, &error)) return true;
    tried += " or " + root + " (" + std::strerror(error) + ")";
  }
  std::fprintf(stderr, "%s: cannot connect to the server at %s; start one with '%s server'\n",
               baseName.c_str(), tried.c_str(), baseName.c_str());
  return false;
}

// Blocks until the server stops, then returns the exit status. The loop starts at argv[0], so argv
// must hold only the arguments after the sub-command.
int RunServer(const std::string& baseName, int argc, char* argv[], PrinterApp* app) {
  const char* name = baseName.c_str();
  int numOptions = 0;
  cups_option_t* options = nullptr;
  for (int i = 0; i < argc; ++i) {
    const char* value = nullptr;
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      value = argv[++i];
    } else if (std::strncmp(argv[i], "-o", 2) == 0 && argv[i][2] != 0) {
      value = argv[i] + 2;
    } else {
      std::fprintf(stderr, "%s: server takes only -o NAME=VALUE options, not '%s'\n", name,
                   argv[i]);
      cupsFreeOptions(numOptions, options);
      return 1;
    }
    // Each call adds to the same array, so repeated -o options build up one list, which must be
    // freed on every way out.
    numOptions = cupsParseOptions(value, numOptions, &options);
  }
  // PAPPL's sub-commands start such a server of their own when none answers; here a server
  // starts only when asked for.
  if (cupsGetOption("private-server", numOptions, options) != nullptr) {
    std::fprintf(stderr,
                 "%s: no server is started on a sub-command's behalf; start one with "
                 "'%s server'\n",
                 name, name);
    cupsFreeOptions(numOptions, options);
    return 1;
  }

  const std::string socketPath = ServerSocketPath(baseName, ::getuid());
  int error = 0;
  // Asked before the system is created, so that a second start ends here and leaves the running
  // server's socket alone.
  if (SocketAnswers(socketPath, &error)) {
    std::fprintf(stderr, "%s: a server already runs on %s\n", name, socketPath.c_str());
    cupsFreeOptions(numOptions, options);
    return 1;
  }
  pappl_system_t* system = CreateSystem(numOptions, options, app);
  cupsFreeOptions(numOptions, options);
  if (system == nullptr) return 1;

  // libcups makes the socket open to all; it is narrowed before the server runs.
  SocketGroup socketGroup{socketPath, SocketGid(system)};
  bool listening = papplSystemAddListeners(system, socketPath.c_str());
  if (listening) {
    // The owner and group are set before the mode, so the permissions in socketMode are given to
    // the intended group.
    listening = ::chown(socketPath.c_str(), ::getuid(), socketGroup.gid) == 0 &&
                ::chmod(socketPath.c_str(), app->socketMode) == 0;
  }
  if (!listening) {
    std::fprintf(stderr, "%s: cannot listen on %s: %s\n", name, socketPath.c_str(),
                 std::strerror(errno));
    papplSystemDelete(system);
    ::unlink(socketPath.c_str());
    return 1;
  }
  // The timer gets a pointer to a local variable. It stays valid because papplSystemRun returns,
  // and the system is deleted, before this function ends. The interval is one second, so a changed
  // admin group reaches the socket shortly after.
  papplSystemAddTimerCallback(system, 0, 1, FollowAdminGroup, &socketGroup);
  RemoveSocketAtStop(socketPath);
  papplSystemRun(system);
  papplSystemDelete(system);
  ::unlink(socketPath.c_str());
  return 0;
}

}  // namespace qdpappl
