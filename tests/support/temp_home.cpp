/*
 * Creates uniquely named temporary directories and deletes them with their owner; TempHome also
 * redirects QD5293_HOME and restores it afterwards.
 */
#include "temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/home.h"

namespace qdtest {

namespace {
std::string MakeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qd5293-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}
}  // namespace

TempHome::TempHome() : path_(MakeTempDirectory()) {
  if (const char* p = std::getenv("QD5293_HOME")) {
    previous_ = p;
    // Tells a variable set to nothing from one not set.
    hadPrevious_ = true;
  }
  setenv("QD5293_HOME", path_.c_str(), 1);
  platform::ReloadHome();
}

TempHome::~TempHome() {
  if (hadPrevious_) {
    setenv("QD5293_HOME", previous_.c_str(), 1);
  } else {
    unsetenv("QD5293_HOME");
  }
  // Leaves the directory before deleting it.
  platform::ReloadHome();
  std::error_code ec;
  // The error_code form keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ec);
}

TempDir::TempDir() : path_(MakeTempDirectory()) {}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qdtest
