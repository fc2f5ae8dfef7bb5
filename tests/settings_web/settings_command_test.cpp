// qd5293 settings as a program: its usage errors, the address it prints, Ctrl-C, which
// cancels the sheet and stores nothing, and OK, which stores the settings.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "platform/winuser.h"
#include "temp_home.h"

namespace {

// Runs the built tool as a child process and judges it by its exit status, its output and the
// files it leaves. Runs that need no conversation go through std::system; the others use Running,
// whose constructor returns once the address is printed. The test then talks HTTP to that port
// with that token, ends the program by a signal or a click, and calls Wait for the status and the
// rest of the output. Status gives -1 for a child that did not exit by itself, for instance one
// killed by a signal.
int Status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

TEST(SettingsCommand, RefusesToRunWithNowhereToStoreTheSettings) {
  qdtest::TempHome home;
  // Neither --out nor --printer is given, which is what leaves the settings without a place to go.
  // std::system waits for the end, so the refusal has to come without any request from a page.
  const std::string command =
      "QD5293_HOME='" + home.path() + "' '" QD_TOOL "' settings --no-browser 2>/dev/null";
  EXPECT_EQ(Status(std::system(command.c_str())), 2);
}

// qd5293 settings started with its arguments; reads its output up to the address.
class Running {
 public:
  // Blocks until the address has been read or the output ends. In the second case port_ stays 0,
  // so a test must check port() before it connects.
  Running(const std::string& home, std::vector<std::string> arguments) {
    int output[2];
    EXPECT_EQ(pipe(output), 0);
    child_ = fork();
    if (child_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      setenv("QD5293_HOME", home.c_str(), 1);
      // The pointers refer to the strings in arguments, which stay alive until execv replaces the
      // process. execv needs the closing null pointer.
      std::vector<char*> argv{const_cast<char*>(QD_TOOL), const_cast<char*>("settings")};
      for (auto& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(QD_TOOL, argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
      // child copied from the test process.
      _exit(127);
    }
    // While the parent held its own copy of the write end, fgets would never see the end of the
    // output, neither here nor in Wait.
    close(output[1]);
    in_ = fdopen(output[0], "r");
    const std::regex pattern(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{64}))");
    std::smatch address;
    char line[512];
    while (std::fgets(line, sizeof line, in_) != nullptr) {
      printed_ += line;
      // Searches everything read so far and not just the last piece, so an address split over two
      // reads of the buffer is still found.
      if (std::regex_search(printed_, address, pattern)) {
        port_ = std::stoi(address[1].str());
        token_ = address[2].str();
        break;
      }
    }
  }
  // Cleans up after a test that returned early on a failed ASSERT. After Wait child_ is -1, so a
  // process id that is already reaped, and may belong to another process by then, gets no signal.
  ~Running() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (in_ != nullptr) std::fclose(in_);
  }
  // The exit status, with everything printed.
  int Wait() {
    int raw = 0;
    EXPECT_EQ(waitpid(child_, &raw, 0), child_);
    child_ = -1;
    char line[512];
    while (std::fgets(line, sizeof line, in_) != nullptr) printed_ += line;
    return Status(raw);
  }
  pid_t child() const { return child_; }
  int port() const { return port_; }
  const std::string& token() const { return token_; }
  const std::string& printed() const { return printed_; }

 private:
  pid_t child_ = -1;
  FILE* in_ = nullptr;
  std::string printed_;
  int port_ = 0;
  std::string token_;
};

TEST(SettingsCommand, CtrlCCancelsTheSheetAndStoresNothing) {
  qdtest::TempHome home;
  qdtest::TempDir dir;
  const std::string out = dir.File("settings.bin");
  Running settings(home.path(), {"--out", out, "--no-browser"});
  ASSERT_NE(settings.port(), 0) << settings.printed();
  httplib::Client client("127.0.0.1", settings.port());
  auto refused = client.Get("/api/state");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  auto state = client.Get("/api/state?token=" + settings.token());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  EXPECT_NE(state->body.find("\"propertysheet\""), std::string::npos);

  // A SIGINT that was not handled would kill the program and make Status return -1, so the 3 also
  // shows that it ended in its own way.
  kill(settings.child(), SIGINT);
  EXPECT_EQ(settings.Wait(), 3) << settings.printed();
  EXPECT_NE(settings.printed().find("nothing was stored"), std::string::npos) << settings.printed();
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The device sheet's OK stores the printer's settings; the answer to the click is the end.
TEST(SettingsCommand, OkOnTheDeviceSheetStoresThePrintersSettings) {
  qdtest::TempHome home;
  // The printer has to exist in the same home before the sheet is opened for it.
  const std::string add =
      "QD5293_HOME='" + home.path() + "' '" QD_TOOL "' printer add Office >/dev/null";
  ASSERT_EQ(Status(std::system(add.c_str())), 0);
  Running settings(home.path(), {"--printer", "Office", "--device", "--no-browser"});
  ASSERT_NE(settings.port(), 0) << settings.printed();
  httplib::Client client("127.0.0.1", settings.port());
  auto state = client.Get("/api/state?token=" + settings.token());
  ASSERT_TRUE(state);
  const nlohmann::json s = nlohmann::json::parse(state->body);
  std::string ok;
  // Handles are not known in advance, so the OK button is found by its id in the last window of
  // the state, and its handle is sent back in the click.
  for (const auto& control : s["windows"].back()["controls"]) {
    if (control["id"] == IDOK) ok = control["handle"];
  }
  ASSERT_FALSE(ok.empty()) << state->body;
  auto clicked = client.Post("/api/action?token=" + settings.token(),
                             R"({"type":"click","control":")" + ok + "\"}", "application/json");
  ASSERT_TRUE(clicked);
  // The answer to the click already reports the end, so the program must send it before it exits
  // with 0.
  const nlohmann::json end = nlohmann::json::parse(clicked->body);
  EXPECT_EQ(end["ended"], "ok");
  EXPECT_EQ(settings.Wait(), 0) << settings.printed();
  EXPECT_NE(settings.printed().find("The settings of printer 'Office' are stored."),
            std::string::npos)
      << settings.printed();
  EXPECT_TRUE(std::filesystem::exists(home.path() + "/printers/Office/devmode.bin"));
}

}  // namespace
