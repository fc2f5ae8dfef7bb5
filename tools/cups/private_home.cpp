/*
 * Makes a fresh temporary directory, points the platform's home at it, and deletes it when the
 * object goes.
 */
#include "private_home.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/home.h"
#include "tool_support/tool_error.h"

namespace qdcups {

std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  struct stat st;
  if (tmp != nullptr && *tmp != 0 && ::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode)) return tmp;
  return "/tmp";
}

PrivateHome::PrivateHome() {
  std::string pattern = TemporaryDirectory() + "/qd5293-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw qd5293::CommandError("cannot make a directory in " + TemporaryDirectory() + ": " +
                               std::strerror(errno));
  }
  path_ = pattern;
  ::setenv("QD5293_HOME", path_.c_str(), 1);
  platform::ReloadHome();
}

PrivateHome::~PrivateHome() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qdcups
