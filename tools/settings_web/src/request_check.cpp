/*
 * Decides whether a request is answered by testing host, origin and token in that order and
 * returning the first refusal that applies.
 */
#include "settings_web/request_check.h"

namespace settings_web {

std::string LoopbackHost(int port) { return "127.0.0.1:" + std::to_string(port); }

Refusal CheckRequest(const RequestFacts& request, const AccessToken& token, int port) {
  const std::string host = LoopbackHost(port);
  if (request.host != host) return Refusal::WrongHost;
  // A missing Origin header passes, as browsers leave it out of many plain GET requests.
  if (request.hasOrigin && request.origin != "http://" + host) return Refusal::ForeignOrigin;
  if (!request.hasToken) return Refusal::NoToken;
  if (!token.Matches(request.token)) return Refusal::WrongToken;
  return Refusal::None;
}

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "allowed";
    case Refusal::WrongHost: return "the request names another host";
    case Refusal::ForeignOrigin: return "the request comes from another origin";
    case Refusal::NoToken: return "the request carries no token";
    case Refusal::WrongToken: return "the request carries a wrong token";
  }
  return "refused";
}

}  // namespace settings_web
