// qd5293 settings as a program: its usage errors, the address it prints, and Ctrl-C, which
// cancels the sheet and stores nothing.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "temp_home.h"

namespace {

int Status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

TEST(SettingsCommand, RefusesToRunWithNowhereToStoreTheSettings) {
  qdtest::TempHome home;
  const std::string command = "QD5293_HOME='" + home.path() + "' '" QD_TOOL "' settings --no-browser 2>/dev/null";
  EXPECT_EQ(Status(std::system(command.c_str())), 2);
}

TEST(SettingsCommand, CtrlCCancelsTheSheetAndStoresNothing) {
  qdtest::TempHome home;
  qdtest::TempDir dir;
  const std::string out = dir.File("settings.bin");
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    setenv("QD5293_HOME", home.path().c_str(), 1);
    execl(QD_TOOL, QD_TOOL, "settings", "--out", out.c_str(), "--no-browser", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  FILE* in = fdopen(output[0], "r");
  std::string printed;
  std::smatch address;
  const std::regex pattern(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{64}))");
  char line[512];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    printed += line;
    if (std::regex_search(printed, address, pattern)) break;
  }
  ASSERT_FALSE(address.empty()) << printed;
  httplib::Client client("127.0.0.1", std::stoi(address[1].str()));
  auto refused = client.Get("/api/state");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  auto state = client.Get("/api/state?token=" + address[2].str());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  EXPECT_NE(state->body.find("\"propertysheet\""), std::string::npos);

  kill(child, SIGINT);
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  while (std::fgets(line, sizeof line, in) != nullptr) printed += line;
  std::fclose(in);
  EXPECT_EQ(Status(raw), 3) << printed;
  EXPECT_NE(printed.find("nothing was stored"), std::string::npos) << printed;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
