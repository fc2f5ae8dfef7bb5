/*
 * Connects HTTP requests to the sheet bridge, the image store and the page watch. A handler that
 * runs before routing checks each request and records the contact; the routes then only produce
 * answers. State and actions go through SheetBridge::Submit, which holds the HTTP thread until the
 * window manager's thread has replied. Start registers the routes, binds the port and only then
 * starts the listening thread, which Stop joins.
 */
#include "settings_web/settings_server.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "settings_web/assets.h"
#include "settings_web/request_check.h"

namespace settings_web {
namespace {

constexpr size_t kLargestRequest = 64 * 1024;  // an action with a pasted text
constexpr char kJson[] = "application/json";

// Placed where the page names its code and style, so that they are fetched with the token.
constexpr std::string_view kTokenMark = "@TOKEN@";

// Copies the page piece by piece and puts the token in place of each mark: "a@TOKEN@b" with token
// "12" gives "a12b". The search goes on behind the mark, so inserted text is not searched again.
std::string WithToken(std::string_view page, const std::string& token) {
  std::string out;
  size_t at = 0;
  for (size_t found; (found = page.find(kTokenMark, at)) != std::string_view::npos;) {
    out.append(page.substr(at, found - at));
    out.append(token);
    at = found + kTokenMark.size();
  }
  out.append(page.substr(at));
  return out;
}

void NoStore(httplib::Response& res) { res.set_header("Cache-Control", "no-store"); }

}  // namespace

// The four pointers are not owned; what they point to must outlive the serving thread.
SettingsServer::SettingsServer(const AccessToken* token, SheetBridge* bridge, ImageStore* pictures,
                               PageWatch* watch)
    : token_(token),
      bridge_(bridge),
      pictures_(pictures),
      watch_(watch),
      server_(std::make_unique<httplib::Server>()) {}

// A std::thread destroyed while joinable ends the process, so the thread is joined here at the
// latest.
SettingsServer::~SettingsServer() { Stop(); }

std::string SettingsServer::Address() const {
  return "http://" + LoopbackHost(port_) + "/?token=" + token_->text();
}

void SettingsServer::Routes() {
  httplib::Server& s = *server_;
  // httplib itself refuses a longer body, before the action route sees it.
  s.set_payload_max_length(kLargestRequest);
  // An idle connection of the browser is let go soon, so stopping does not wait long for it.
  s.set_keep_alive_timeout(1);
  // With this policy the browser runs no inline script and applies no inline style, so the page
  // has to keep both in /app.js and /app.css.
  s.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                         {"X-Frame-Options", "DENY"},
                         {"Referrer-Policy", "no-referrer"},
                         {"Content-Security-Policy",
                          "default-src 'none'; script-src 'self'; style-src 'self'; "
                          "img-src 'self'; connect-src 'self'; frame-ancestors 'none'"}});
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    RequestFacts facts;
    // RequestFacts holds only views, so these strings must live until CheckRequest has returned. A
    // missing header reads as empty, which is why the has flags are set separately.
    const std::string host = req.get_header_value("Host");
    const std::string origin = req.get_header_value("Origin");
    const std::string token = req.get_param_value("token");
    facts.host = host;
    facts.hasOrigin = req.has_header("Origin");
    facts.origin = origin;
    facts.hasToken = req.has_param("token");
    facts.token = token;
    if (CheckRequest(facts, *token_, port_) != Refusal::None) {
      res.status = 403;
      res.set_content("forbidden\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Contact is recorded here for the accepted requests, so the heartbeat route has nothing left
    // to do; a close notice is no sign that the page stays.
    if (req.path != "/api/close") watch_->Contact(PageWatch::Clock::now());
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    const Asset page = FindAsset("index.html");
    NoStore(res);
    res.set_content(WithToken(page.content, token_->text()), page.contentType);
  });
  s.Get(R"(/(app\.js|app\.css))", [](const httplib::Request& req, httplib::Response& res) {
    const Asset asset = FindAsset(req.matches[1].str());
    NoStore(res);
    res.set_content(std::string(asset.content), asset.contentType);
  });
  s.Get("/api/state", [this](const httplib::Request&, httplib::Response& res) {
    NoStore(res);
    res.set_content(bridge_->Submit(WebAction{}), kJson);
  });
  s.Post("/api/action", [this](const httplib::Request& req, httplib::Response& res) {
    NoStore(res);
    // The last argument turns exceptions off: malformed text gives a discarded value, tested
    // below.
    const nlohmann::json request = nlohmann::json::parse(req.body, nullptr, false);
    WebAction action;
    std::string error;
    if (request.is_discarded()) {
      error = "the action is not JSON";
    } else if (ParseWebAction(request, &action, &error)) {
      // An action that parses is answered with status 200 even when it is then refused; the reason
      // stands in the state's "error".
      res.set_content(bridge_->Submit(action), kJson);
      return;
    }
    res.status = 400;
    res.set_content(nlohmann::json{{"error", error}}.dump(), kJson);
  });
  s.Post("/api/heartbeat", [](const httplib::Request&, httplib::Response& res) {
    NoStore(res);
    res.set_content("{}", kJson);
  });
  s.Post("/api/close", [this](const httplib::Request&, httplib::Response& res) {
    watch_->Closed(PageWatch::Clock::now());
    NoStore(res);
    res.set_content("{}", kJson);
  });
  // The pattern admits only names of 16 lowercase hex digits; others match no route.
  s.Get(R"(/image/([0-9a-f]{16}))", [this](const httplib::Request& req, httplib::Response& res) {
    auto png = pictures_->Get(req.matches[1].str());
    if (png == nullptr) {
      res.status = 404;
      return;
    }
    // A name stands for one picture for the whole run.
    res.set_header("Cache-Control", "private, max-age=86400, immutable");
    res.set_content(*png, "image/png");
  });
}

bool SettingsServer::Start(std::string* error) {
  Routes();
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    *error = "no port of 127.0.0.1 can be bound";
    return false;
  }
  // port_ is set before the thread starts, so the check of the Host header compares with the real
  // port from the first request on.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return true;
}

void SettingsServer::Stop() {
  // Makes a second call, such as the destructor's after an explicit Stop, do nothing.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace settings_web
