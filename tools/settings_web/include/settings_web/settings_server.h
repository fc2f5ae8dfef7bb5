// The HTTP side of `qd5293 settings`: serves the page and its assets, the state, the
// actions, the pictures of controls and the page's heartbeat and close notice, on the
// loopback address and a free port, to requests that pass CheckRequest (request_check.h)
// only; every other request is answered 403 with nothing served.
//
//   GET  /               the page          GET  /app.js, /app.css   its code and style
//   GET  /api/state      the state         POST /api/action         an action (web_action.h)
//   POST /api/heartbeat  the page is there POST /api/close          the page is closed
//   GET  /image/NAME     a picture of the image store
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "settings_web/access_token.h"
#include "settings_web/image_store.h"
#include "settings_web/page_watch.h"
#include "settings_web/sheet_bridge.h"

namespace httplib {
class Server;
}

namespace settings_web {

class SettingsServer {
 public:
  SettingsServer(const AccessToken* token, SheetBridge* bridge, ImageStore* pictures,
                 PageWatch* watch);
  ~SettingsServer();
  SettingsServer(const SettingsServer&) = delete;
  SettingsServer& operator=(const SettingsServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves on a thread of its own; false with a message.
  bool Start(std::string* error);
  // Stops accepting, lets the requests being answered finish, and joins.
  void Stop();
  int port() const { return port_; }
  // http://127.0.0.1:PORT/?token=TOKEN
  std::string Address() const;

 private:
  void Routes();
  const AccessToken* token_;
  SheetBridge* bridge_;
  ImageStore* pictures_;
  PageWatch* watch_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace settings_web
