// The server over a real socket: nothing without the token or with another Host, no CORS
// headers, the page with its token, the state and actions of a live dialog.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "settings_web/settings_server.h"
#include "settings_web/sheet_state.h"
#include "ui_test_support.h"

namespace settings_web {
namespace {

using nlohmann::json;

// Tests the server, the bridge and a live dialog together in one process. WithDialog keeps the
// dialog on the test's thread and runs the HTTP client on a second one, so a request travels from
// the client to the server, through the bridge into the dialog's loop, and back as JSON. Every
// test passes its requests as a callback; when that returns, the dialog is cancelled, the bridge
// is told the outcome, the client thread is joined and the server stops, in that order.
class SettingsServerTest : public uitest::UiTest {
 protected:
  SettingsServerTest()
      : token_(std::string(64, 'e')),
        bridge_(&pictures_),
        server_(&token_, &bridge_, &pictures_, &watch_) {}

  std::string Path(const std::string& path) { return path + "?token=" + token_.text(); }

  // Runs the duplex message dialog on this thread while client works on another.
  void WithDialog(const std::function<void(httplib::Client&)>& client) {
    std::string error;
    // The server starts before the client thread, which needs its port.
    ASSERT_TRUE(server_.Start(&error)) << error;
    // DialogBoxParamW holds this thread until the dialog ends, so the bridge gets its turns
    // through the pump, which must be set before that call.
    platform::ui::SetPump([this] { return bridge_.Pump(); });
    std::thread page([&] {
      httplib::Client c("127.0.0.1", server_.port());
      client(c);
      // Without this the dialog would stay open and the test would hang. It also runs after a
      // failed ASSERT in the callback, since that leaves the callback only.
      bridge_.Cancel();
    });
    DialogBoxParamW(uitest::Resources(), MAKEINTRESOURCEW(9100), nullptr, Ending, 0);
    bridge_.Finish("cancel", "cancelled");
    page.join();
    server_.Stop();
  }

  // Ends the dialog on OK or Cancel and returns FALSE for the rest, so a click on the check box
  // gets the default handling.
  static INT_PTR Ending(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  }

  // Members are built in this order and destroyed in reverse. The bridge points to the pictures,
  // and the server to the four members above it, so it has to come last.
  AccessToken token_;
  ImageStore pictures_;
  SheetBridge bridge_;
  PageWatch watch_{std::chrono::seconds(2), std::chrono::seconds(90)};
  SettingsServer server_;
};

TEST_F(SettingsServerTest, ServesNothingWithoutTheTokenOrToAnotherHost) {
  WithDialog([&](httplib::Client& c) {
    // The made-up path gets the same status and body as the real ones, so an answer without the
    // token does not tell which paths exist.
    for (const char* path : {"/", "/app.js", "/api/state", "/image/0000000000000000", "/nothing"}) {
      auto r = c.Get(path);
      ASSERT_TRUE(r) << path;
      EXPECT_EQ(r->status, 403) << path;
      EXPECT_EQ(r->body, "forbidden\n");
    }
    auto wrong = c.Get("/api/state?token=" + std::string(64, 'f'));
    EXPECT_EQ(wrong->status, 403);
    // The token and the port are right here; the name in the Host header is the one thing wrong.
    auto rebound =
        c.Get(Path("/api/state"), {{"Host", "attacker.example:" + std::to_string(server_.port())}});
    EXPECT_EQ(rebound->status, 403);
    auto foreign = c.Post(Path("/api/action"), {{"Origin", "http://attacker.example"}},
                          R"({"type":"state"})", "application/json");
    EXPECT_EQ(foreign->status, 403);
    // A browser asks with OPTIONS before it lets a foreign page post JSON, and goes on only if the
    // answer carries the allowing header.
    auto preflight = c.Options(Path("/api/action"), {{"Origin", "http://attacker.example"}});
    EXPECT_EQ(preflight->status, 403);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
  });
}

TEST_F(SettingsServerTest, ServesThePageTheStateAndActionsWithTheToken) {
  WithDialog([&](httplib::Client& c) {
    auto page = c.Get(Path("/"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The page must hand the token on in its link to the script, because /app.js is refused
    // without it.
    EXPECT_NE(page->body.find("app.js?token=" + token_.text()), std::string::npos);
    // The page contains the token, so no cache may keep it, and no other page may show it in a
    // frame.
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
    auto script = c.Get(Path("/app.js"));
    EXPECT_EQ(script->status, 200);
    EXPECT_NE(script->get_header_value("Content-Type").find("javascript"), std::string::npos);

    auto state = c.Get(Path("/api/state"));
    ASSERT_EQ(state->status, 200);
    const json s = json::parse(state->body);
    std::string box, icon;
    // The handle and the picture's name are taken from the state, as the page does; the name is
    // the last part of the /image/ path.
    for (const auto& control : s["windows"][0]["controls"]) {
      if (control["id"] == 9103) box = control["handle"];
      if (control["id"] == 9101) icon = control["picture"];
    }
    auto picture = c.Get(Path("/image/" + icon));
    ASSERT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    auto clicked = c.Post(Path("/api/action"), R"({"type":"click","control":")" + box + "\"}",
                          "application/json");
    ASSERT_EQ(clicked->status, 200);
    // The answer to an action is the state after it, so the mark shows without a second request
    // for the state.
    const json after = json::parse(clicked->body);
    for (const auto& control : after["windows"][0]["controls"]) {
      if (control["id"] == 9103) {
        EXPECT_EQ(control["checked"], 1);
      }
    }
    auto malformed = c.Post(Path("/api/action"), "{", "application/json");
    EXPECT_EQ(malformed->status, 400);
    EXPECT_EQ(json::parse(malformed->body)["error"], "the action is not JSON");
    auto unknown = c.Post(Path("/api/action"), R"({"type":"drag"})", "application/json");
    EXPECT_EQ(unknown->status, 400);
  });
}

}  // namespace
}  // namespace settings_web
