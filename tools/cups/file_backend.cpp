// qdfile: a CUPS backend that writes a job's printer data to a file, for the integration
// test's queue. Device URI "qdfile:/absolute/path". The data are written beside the file and
// renamed over it when complete, so a reader never sees half a job. Without arguments it lists
// its device class, as CUPS asks backends to.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kBackendOk = 0;
constexpr int kBackendFailed = 1;

int Fail(const std::string& message) {
  std::fprintf(stderr, "ERROR: %s\n", message.c_str());
  return kBackendFailed;
}

bool WriteAll(int fd, const char* data, size_t bytes) {
  while (bytes > 0) {
    const ssize_t n = ::write(fd, data, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    std::printf("file qdfile \"Unknown\" \"QD5293 test file backend\"\n");
    return kBackendOk;
  }
  if (argc < 6 || argc > 7) {
    return Fail("usage: qdfile job-id user title copies options [file]");
  }
  const char* uri = std::getenv("DEVICE_URI");
  const std::string prefix = "qdfile:";
  if (uri == nullptr || std::strncmp(uri, prefix.c_str(), prefix.size()) != 0 ||
      uri[prefix.size()] != '/') {
    return Fail("the device URI must be qdfile:/absolute/path");
  }
  const std::string path = uri + prefix.size();
  int in = STDIN_FILENO;
  if (argc == 7 && (in = ::open(argv[6], O_RDONLY | O_CLOEXEC)) < 0) {
    return Fail(std::string("cannot open ") + argv[6] + ": " + std::strerror(errno));
  }
  const std::string partial = path + ".partial";
  const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return Fail("cannot write " + partial + ": " + std::strerror(errno));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(out);
      ::unlink(partial.c_str());
      return Fail(std::string("cannot read the job: ") + std::strerror(errno));
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
      ::close(out);
      ::unlink(partial.c_str());
      return Fail("cannot write " + partial + ": " + std::strerror(errno));
    }
  }
  if (::fsync(out) != 0 || ::close(out) != 0 || ::rename(partial.c_str(), path.c_str()) != 0) {
    ::unlink(partial.c_str());
    return Fail("cannot complete " + path + ": " + std::strerror(errno));
  }
  return kBackendOk;
}
