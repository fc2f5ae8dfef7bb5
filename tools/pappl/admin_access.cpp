/*
 * Decides whether a client may go on with a request that PAPPL wants authorised. AdminAccess first
 * tries the ways that need no password: open printing, the domain socket, and the uid that
 * LoopbackPeerUid gets from the kernel. If these do not settle it, BasicLogin has PAM check a name
 * and password. Both the socket's uid and the login's uid go through the same IsMember test. The
 * admin group is looked up for each such decision, so a change to it counts from the next request.
 */
#include "admin_access.h"

#include <arpa/inet.h>
#include <grp.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qdpappl {
namespace {

// The pointers in the record lead into strings, so the caller must keep both together. An unknown
// uid makes getpwuid_r return 0 with a null result, which is why both are tested.
bool UserRecord(uid_t uid, passwd* record, std::vector<char>* strings) {
  strings->resize(16384);
  passwd* found = nullptr;
  return getpwuid_r(uid, record, strings->data(), strings->size(), &found) == 0 && found;
}

bool IsLoopback(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) {
    return (ntohl(reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr) >> 24) == 127;
  }
  if (a.ss_family == AF_INET6) {
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr);
  }
  return false;
}

// An IPv4 client of an IPv6 listener has a mapped address; its own socket is IPv4.
void UnmapIpv4(sockaddr_storage* a) {
  if (a->ss_family != AF_INET6) return;
  const auto v6 = reinterpret_cast<const sockaddr_in6&>(*a);
  if (!IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return;
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = v6.sin6_port;
  std::memcpy(&v4.sin_addr, v6.sin6_addr.s6_addr + 12, 4);
  // The IPv4 form is shorter, so the storage is cleared first to leave nothing of the IPv6 address
  // behind it.
  std::memset(a, 0, sizeof *a);
  std::memcpy(a, &v4, sizeof v4);
}

// Ports and addresses stay in network byte order, as the socket table query wants them. The
// address needs room for 16 bytes; IPv4 fills the first 4 and relies on the caller having zeroed
// the rest.
void SetEndpoint(const sockaddr_storage& a, __be16* port, __be32* address) {
  if (a.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    *port = v4.sin_port;
    std::memcpy(address, &v4.sin_addr, 4);
  } else {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    *port = v6.sin6_port;
    std::memcpy(address, &v6.sin6_addr, 16);
  }
}

// Borrowed pointers, which must stay valid until PamAccepts has ended the PAM session.
struct PamLogin {
  const char* user;
  const char* password;
};

// Answers PAM's questions from the PamLogin: a visible prompt gets the user name, a hidden one the
// password. Other messages keep the null reply that calloc gave them. PAM releases the array and
// the strings with free, so they must come from calloc and strdup.
int AnswerPam(int count, const pam_message** messages, pam_response** responses, void* data) {
  const auto* login = static_cast<const PamLogin*>(data);
  auto* replies =
      static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_CONV_ERR;
  for (int i = 0; i < count; ++i) {
    if (messages[i]->msg_style == PAM_PROMPT_ECHO_ON) replies[i].resp = ::strdup(login->user);
    if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF) {
      replies[i].resp = ::strdup(login->password);
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

bool PamAccepts(const std::string& service, const char* user, const char* password,
                const char* host) {
  PamLogin login{user, password};
  pam_conv conversation{AnswerPam, &login};
  pam_handle_t* pam = nullptr;
  int status = pam_start(service.c_str(), user, &conversation, &pam);
  if (status == PAM_SUCCESS) status = pam_set_item(pam, PAM_RHOST, host);
  if (status == PAM_SUCCESS) status = pam_authenticate(pam, PAM_SILENT);
  // A right password is not enough: the account check can still refuse, for instance, an expired
  // account.
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(pam, PAM_SILENT);
  // pam_end takes the last status, whichever step it came from, and the handle is null if
  // pam_start failed.
  if (pam != nullptr) pam_end(pam, status);
  return status == PAM_SUCCESS;
}

// The user of an HTTP Basic authorisation that PAM accepts; empty when there is none.
std::string BasicLogin(pappl_client_t* client, const AdminPolicy& policy) {
  const char* field = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_AUTHORIZATION);
  if (field == nullptr || std::strncmp(field, "Basic ", 6) != 0) return {};
  char decoded[512];
  int length = sizeof decoded;
  httpDecode64_2(decoded, &length, field + 6);
  // The split is at the first colon, so a password may hold colons itself: "ann:a:b" is user "ann"
  // with password "a:b".
  char* colon = std::strchr(decoded, ':');
  if (colon == nullptr) return {};
  *colon = 0;
  const bool accepted =
      PamAccepts(policy.pamService, decoded, colon + 1, papplClientGetHostName(client));
  // The name is copied out before the buffer is wiped. explicit_bzero is used because a plain
  // memset of a buffer that is not read again may be optimised away.
  const std::string user = accepted ? decoded : "";
  explicit_bzero(decoded, sizeof decoded);
  if (!accepted) papplLogClient(client, PAPPL_LOGLEVEL_WARN, "PAM refused the login.");
  return user;
}

// The operations that submit or validate a job. For any other operation, membership of the print
// group does not help in AdminAccess.
bool IsPrintRequest(pappl_client_t* client) {
  switch (papplClientGetOperation(client)) {
    case IPP_OP_PRINT_JOB:
    case IPP_OP_PRINT_URI:
    case IPP_OP_VALIDATE_JOB:
    case IPP_OP_CREATE_JOB:
    case IPP_OP_SEND_DOCUMENT:
    case IPP_OP_SEND_URI: return true;
    default: return false;
  }
}

}  // namespace

// No group set, the name "none" and a name the system does not know all give -1, which IsMember
// takes as a group without members.
gid_t AdminGroupId(pappl_system_t* system) {
  char name[256];
  if (papplSystemGetAdminGroup(system, name, sizeof name) == nullptr || name[0] == 0 ||
      std::strcmp(name, "none") == 0) {
    return static_cast<gid_t>(-1);
  }
  group record{};
  group* found = nullptr;
  std::vector<char> strings(16384);
  if (getgrnam_r(name, &record, strings.data(), strings.size(), &found) != 0 || !found) {
    return static_cast<gid_t>(-1);
  }
  return found->gr_gid;
}

bool IsMember(const AdminPolicy& policy, uid_t uid, gid_t gid) {
  // These two pass before any lookup, so they keep their rights when there is no admin group or
  // the user database cannot be read.
  if (uid == 0 || uid == policy.serverUid) return true;
  if (gid == static_cast<gid_t>(-1)) return false;
  passwd user{};
  std::vector<char> strings;
  if (!UserRecord(uid, &user, &strings)) return false;
  if (user.pw_gid == gid) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  // When the array is too small, getgrouplist fails and puts the needed number in count. A user in
  // 80 groups fails with 64 places, then succeeds after the resize to 80.
  if (getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    if (getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<size_t>(i)] == gid) return true;
  }
  return false;
}

bool LoopbackPeerUid(int fd, uid_t* uid) {
  sockaddr_storage local{}, peer{};
  socklen_t localLength = sizeof local, peerLength = sizeof peer;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    return false;
  }
  // Both ends are unmapped before the families are compared and the query is built, so an IPv4
  // client of an IPv6 listener is looked up as IPv4.
  UnmapIpv4(&local);
  UnmapIpv4(&peer);
  if (local.ss_family != peer.ss_family || !IsLoopback(local) || !IsLoopback(peer)) return false;

  // The client's own socket: its source is our peer, its destination us.
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } query{};
  query.header.nlmsg_len = sizeof query;
  query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.header.nlmsg_flags = NLM_F_REQUEST;
  query.request.sdiag_family = static_cast<__u8>(peer.ss_family);
  query.request.sdiag_protocol = IPPROTO_TCP;
  query.request.idiag_states = ~0u;
  // The ends are swapped against our own view: for a client at port 50000 and a server at port
  // 8000, the source is 50000 and the destination 8000.
  SetEndpoint(peer, &query.request.id.idiag_sport, query.request.id.idiag_src);
  SetEndpoint(local, &query.request.id.idiag_dport, query.request.id.idiag_dst);
  // We hold no cookie for the client's socket, and this value tells the kernel not to compare one.
  query.request.id.idiag_cookie[0] = query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

  const int diag = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return false;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  alignas(nlmsghdr) char answer[8192];
  ssize_t bytes = -1;
  if (sendto(diag, &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof query)) {
    bytes = recv(diag, answer, sizeof answer, 0);
  }
  ::close(diag);
  if (bytes <= 0) return false;
  const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
  const auto remaining = static_cast<__u32>(bytes);
  // The received length is tested first, since the header's fields can be read only if a whole
  // header arrived. An error reply from the kernel has another message type and ends here too.
  if (remaining < sizeof(nlmsghdr) || header->nlmsg_len < sizeof(nlmsghdr) ||
      header->nlmsg_len > remaining || header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
      header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
    return false;
  }
  const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
  if (found->id.idiag_sport != query.request.id.idiag_sport ||
      found->id.idiag_dport != query.request.id.idiag_dport) {
    return false;
  }
  *uid = found->idiag_uid;
  return true;
}

http_status_t AdminAccess(pappl_client_t* client, const char* group, gid_t groupId, void* data) {
  const auto& policy = *static_cast<const AdminPolicy*>(data);
  // PAPPL asks here for printing too: open to all unless the printer names a print group.
  const bool printing = IsPrintRequest(client);
  if (printing && (group == nullptr || *group == 0)) return HTTP_STATUS_CONTINUE;
  http_t* http = papplClientGetHTTP(client);
  const http_addr_t* address = httpGetAddress(http);
  if (address != nullptr && address->addr.sa_family == AF_LOCAL) return HTTP_STATUS_CONTINUE;
  uid_t uid = 0;
  const bool local = LoopbackPeerUid(httpGetFd(http), &uid);
  const gid_t adminGid = AdminGroupId(papplClientGetSystem(client));
  // The print group counts only for print requests, while administrators may do both.
  const auto allowed = [&](uid_t who) {
    return IsMember(policy, who, adminGid) || (printing && IsMember(policy, who, groupId));
  };
  if (local && (policy.everyLocalUser || allowed(uid))) {
    return HTTP_STATUS_CONTINUE;
  }
  // Asks a remote client to switch to TLS before any password is considered. A loopback client
  // whose socket owner could not be found may go on without it.
  if (!local && !httpIsEncrypted(http) && !httpAddrLocalhost(address)) {
    return HTTP_STATUS_UPGRADE_REQUIRED;
  }
  // Without a PAM service no password could succeed, so the answer is a plain refusal and not a
  // request to log in.
  if (policy.pamService.empty()) return HTTP_STATUS_FORBIDDEN;
  const std::string user = BasicLogin(client, policy);
  // This status makes the client ask for a name and password, whether none came or PAM refused
  // them.
  if (user.empty()) return HTTP_STATUS_UNAUTHORIZED;
  passwd record{};
  passwd* found = nullptr;
  std::vector<char> strings(16384);
  // PAM only proves who the user is; the name must also have a uid, which then passes the same
  // membership test as a local client's.
  if (getpwnam_r(user.c_str(), &record, strings.data(), strings.size(), &found) != 0 || !found ||
      !allowed(record.pw_uid)) {
    papplLogClient(client, PAPPL_LOGLEVEL_WARN, "'%s' may not do this.", user.c_str());
    return HTTP_STATUS_FORBIDDEN;
  }
  papplLogClient(client, PAPPL_LOGLEVEL_INFO, "'%s' logged in.", user.c_str());
  return HTTP_STATUS_CONTINUE;
}

}  // namespace qdpappl
