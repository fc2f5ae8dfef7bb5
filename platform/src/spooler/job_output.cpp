// Outputs of print jobs: a file made final only when the job completes, or a descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_file.h"
#include "platform/print_job.h"

namespace platform {
namespace {

// Carries the bytes of a print job to a file or to an open descriptor. Both outputs write through
// WriteAll, which continues after partial or interrupted writes, and both remember the first
// failure and refuse every write after it. The file output collects the job in a temporary file,
// opened by the first Write, and Finish renames it to the final path. The descriptor output sends
// bytes on at once and does not close the descriptor.
bool WriteAll(int fd, const void* data, size_t bytes, std::string* error) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = std::strerror(errno);
      return false;
    }
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

// A file named by the user (platform/output_file.h): a regular file is written beside its
// path and renamed over it when the job finishes; a FIFO or a device is written straight into.
class FileOutput : public JobOutput {
 public:
  explicit FileOutput(const std::string& path) {
    if (!ResolveOutputFile(path, &file_, &error_)) failed_ = true;
    if (file_.replace) temporary_ = file_.path + ".part." + std::to_string(::getpid());
  }
  ~FileOutput() override { Discard(); }

  bool Write(const void* data, size_t bytes) override {
    if (fd_ < 0 && !failed_) {
      fd_ = file_.replace
                ? ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                : ::open(file_.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) {
        error_ = (file_.replace ? temporary_ : file_.path) + ": " + std::strerror(errno);
        failed_ = true;
      }
    }
    if (failed_) return false;
    if (!WriteAll(fd_, data, bytes, &error_)) {
      error_ = file_.path + ": " + error_;
      failed_ = true;
    }
    return !failed_;
  }

  bool Finish(std::string* error) override {
    if (!failed_ && fd_ < 0) Write("", 0);  // an empty job still makes its file
    if (failed_) {
      *error = error_;
      Discard();
      return false;
    }
    // A FIFO or a device has nothing to flush to a disk.
    if ((file_.replace && ::fsync(fd_) != 0) || ::close(fd_) != 0) {
      *error = file_.path + ": " + std::strerror(errno);
      fd_ = -1;
      Discard();
      return false;
    }
    fd_ = -1;
    if (file_.replace && ::rename(temporary_.c_str(), file_.path.c_str()) != 0) {
      *error = file_.path + ": " + std::strerror(errno);
      Discard();
      return false;
    }
    finished_ = true;
    return true;
  }

  void Discard() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!finished_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  }

  std::string LastError() const override { return error_; }

 private:
  OutputFile file_{};
  std::string temporary_;  // empty when the file is written straight into
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
  std::string error_;
};

class DescriptorOutput : public JobOutput {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}
  bool Write(const void* data, size_t bytes) override {
    if (failed_) return false;
    if (!WriteAll(fd_, data, bytes, &error_)) failed_ = true;
    return !failed_;
  }
  bool Finish(std::string* error) override {
    if (failed_) *error = "writing the printer data failed: " + error_;
    return !failed_;
  }
  // Bytes already sent cannot be taken back, and the descriptor stays with whoever supplied it.
  void Discard() override {}
  std::string LastError() const override { return error_; }

 private:
  int fd_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<JobOutput> FileJobOutput(const std::string& path) {
  return std::make_unique<FileOutput>(path);
}

std::unique_ptr<JobOutput> DescriptorJobOutput(int fd) {
  return std::make_unique<DescriptorOutput>(fd);
}

}  // namespace platform
