/*
 * Reads a file into a vector in chunks of up to 64 KB, either whole with an error above the limit,
 * or just its first bytes. The descriptor is closed on each path out once it is open.
 */
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace docinput {

bool ReadFileBytes(const std::string& path, size_t limit, bool wholeFile,
                   std::vector<uint8_t>* bytes, InputError* error) {
  bytes->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, path + ": cannot open: " + std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    // close may overwrite errno, so it is saved for the message.
    const int saved = errno;
    ::close(fd);
    return Fail(error, path + ": cannot read: " + std::strerror(saved));
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return Fail(error, path + ": is a directory");
  }
  // Only a regular file's size is checked up front; growing files and pipes are caught by the
  // count after the loop.
  if (wholeFile && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > limit) {
    ::close(fd);
    return Fail(error, path + ": the file is too large (" + std::to_string(status.st_size) +
                           " bytes; at most " + std::to_string(limit) + ")");
  }
  uint8_t chunk[65536];
  for (;;) {
    // Asking for one byte past the limit tells a full file from a larger one: with a limit of
    // 1024, reading stops at 1025 bytes.
    const size_t want = std::min(sizeof chunk, limit + 1 - bytes->size());
    if (want == 0) break;
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return Fail(error, path + ": cannot read: " + std::strerror(saved));
    }
    if (got == 0) break;
    bytes->insert(bytes->end(), chunk, chunk + got);
  }
  ::close(fd);
  if (bytes->size() > limit) {
    if (!wholeFile) {
      bytes->resize(limit);
      return true;
    }
    return Fail(error,
                path + ": the file is too large (more than " + std::to_string(limit) + " bytes)");
  }
  return true;
}

}  // namespace docinput
