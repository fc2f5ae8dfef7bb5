#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/printer_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

}  // namespace

bool ResolveOutputFile(const std::string& path, OutputFile* file, std::string* error) {
  fs::path at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        *error = at.string() + ": " + std::strerror(errno);
        return false;
      }
      *file = {at.string(), true};
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *file = {at.string(), S_ISREG(st.st_mode)};
      return true;
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) {
      *error = at.string() + ": " + ec.message();
      return false;
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  *error = path + ": " + std::strerror(ELOOP);
  return false;
}

bool WriteOutputFile(const std::string& path, const void* data, size_t bytes, std::string* error) {
  OutputFile file;
  if (!ResolveOutputFile(path, &file, error)) return false;
  if (file.replace) return WriteFileAtomically(file.path, data, bytes, error);
  const int fd = ::open(file.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  bool ok = fd >= 0;
  const char* p = static_cast<const char*>(data);
  while (ok && bytes > 0) {
    const ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      bytes -= static_cast<size_t>(n);
    }
  }
  if (!ok) *error = file.path + ": " + std::strerror(errno);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    *error = file.path + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace platform
