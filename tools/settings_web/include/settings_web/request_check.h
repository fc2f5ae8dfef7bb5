// Which requests the settings server answers. The server listens on the loopback address
// only; beyond that a request must
//  - name that address and the server's port in its Host header (a page of another site
//    whose name was rebound to 127.0.0.1 sends its own host name),
//  - come from the server's own page when it says where it comes from (Origin), and
//  - carry the run's token in the "token" query parameter.
// The server sends no CORS headers, so no other origin may read an answer either.
#pragma once

#include <string>
#include <string_view>

#include "settings_web/access_token.h"

namespace settings_web {

enum class Refusal { None, WrongHost, ForeignOrigin, NoToken, WrongToken };

struct RequestFacts {
  std::string_view host;  // the Host header
  bool hasOrigin = false;
  std::string_view origin;  // the Origin header, when sent
  bool hasToken = false;
  std::string_view token;  // the token query parameter, when given
};

// "127.0.0.1:PORT"
std::string LoopbackHost(int port);

Refusal CheckRequest(const RequestFacts& request, const AccessToken& token, int port);
const char* RefusalText(Refusal refusal);

}  // namespace settings_web
