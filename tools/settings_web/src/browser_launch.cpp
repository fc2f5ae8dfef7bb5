/*
 * Opens the settings page in the user's browser through a small local HTML file that redirects to
 * the page's address. Open makes a private directory, writes the file and hands its path to
 * xdg-open, so the address with its token does not appear on that command line. The destructor
 * deletes both, so the object has to live until the browser has read the file.
 */
#include "settings_web/browser_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace settings_web {
namespace {

// An empty variable counts as unset; either of the two is enough.
bool HasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// write may take only part of the text, so the loop goes on from done; a result of 0 ends it as a
// failure instead of looping forever.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The file goes first, as rmdir removes only an empty directory; an empty name means that Open did
// not get that far.
BrowserLaunch::~BrowserLaunch() {
  if (!file_.empty()) unlink(file_.c_str());
  if (!directory_.empty()) rmdir(directory_.c_str());
}

bool BrowserLaunch::Open(const std::string& address, std::string* why) {
  if (!HasDesktop()) {
    *why = "no desktop to show a browser on";
    return false;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string pattern = std::string(runtime != nullptr && *runtime == '/' ? runtime : "/tmp") +
                        "/qd5293-settings-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700
    *why = std::string("no private directory for the page's address: ") + std::strerror(errno);
    return false;
  }
  directory_ = pattern;
  file_ = directory_ + "/open.html";
  const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // The address is ours: digits, a fixed path and the token's hex digits; nothing to escape.
  const std::string page =
      "<!DOCTYPE html><meta charset=\"utf-8\">"
      "<meta http-equiv=\"refresh\" content=\"0;url=" +
      address +
      "\">"
      "<a href=\"" +
      address + "\">Printer settings</a>\n";
  const bool written = fd >= 0 && WriteAll(fd, page);
  if (fd >= 0) close(fd);
  if (!written) {
    *why = "the page's address cannot be written to " + file_;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-open";
  char* argv[] = {program, file_.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number instead of leaving it in errno; 0 only means that the
  // process was started.
  const int failed = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    *why = std::string("xdg-open cannot be run: ") + std::strerror(failed);
    return false;
  }
  // xdg-open may stay as long as the browser it started; it is not waited for.
  return true;
}

}  // namespace settings_web
