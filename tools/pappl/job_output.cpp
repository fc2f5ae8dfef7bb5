/*
 * Takes a job's printer data either to PAPPL's device or to a file of the job's own. JobSink::Open
 * chooses by the printer's URI; the job writes through the sink's Output and then calls Close with
 * how it ended. For files, the sink and its writer share one JobFile, which holds the descriptor
 * and the first error, so a write that failed is still known when Close picks the final name.
 */
#include "job_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file_device_check.h"

namespace qdpappl {
namespace {

constexpr size_t kMostTitleChars = 64;

class DeviceOutput : public platform::JobOutput {
 public:
  explicit DeviceOutput(pappl_device_t* device) : device_(device) {}

  bool Write(const void* data, size_t bytes) override {
    const auto* at = static_cast<const char*>(data);
    // The device may take less than was offered, so the rest is offered again. A result of 0
    // counts as refusal, or the loop would never end.
    while (bytes > 0) {
      const ssize_t written = papplDeviceWrite(device_, at, bytes);
      if (written <= 0) {
        error_ = "the printer's device refused the printer data";
        return false;
      }
      at += written;
      bytes -= static_cast<size_t>(written);
    }
    return true;
  }

  bool Finish(std::string*) override {
    papplDeviceFlush(device_);
    return true;
  }

  // What the device has taken cannot be called back; the job's state tells it failed.
  void Discard() override {}

  std::string LastError() const override { return error_; }

 private:
  pappl_device_t* device_;
  std::string error_;
};

class DeviceSink : public JobSink {
 public:
  explicit DeviceSink(pappl_device_t* device) : device_(device) {}
  std::unique_ptr<platform::JobOutput> Output() override {
    return std::make_unique<DeviceOutput>(device_);
  }
  std::string Close(JobEnd) override {
    papplDeviceFlush(device_);
    return {};
  }

 private:
  pappl_device_t* device_;
};

// The job's file: made at the first write, renamed when the sink closes.
struct JobFile {
  std::string directory;
  int jobId = 0;
  std::string title;
  // Negative while no file is open: before the first write and again after Close.
  int fd = -1;
  // The first failure stays here and makes later writes fail at once.
  std::string error;

  std::string PartPath() const {
    // Built with kComplete however the job ends, so that Write and Close arrive at the same path.
    // Job 12 titled "a b.pdf" writes to ".12-a_b.pdf.prn.part".
    return directory + "/." + OutputFileName(jobId, title, JobEnd::kComplete) + ".part";
  }

  bool Write(const void* data, size_t bytes) {
    if (!error.empty()) return false;
    if (fd < 0) {
      // A part file left under the same name is emptied, not appended to.
      fd = ::open(PartPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return Fail("cannot make the job's output file: ");
    }
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
      const ssize_t n = ::write(fd, at, bytes);
      // A signal before any byte was written is no failure; the same bytes are tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail("writing the job's output file failed: ");
      at += n;
      bytes -= static_cast<size_t>(n);
    }
    return true;
  }

  bool Fail(const char* what) {
    error = what + std::string(std::strerror(errno));
    return false;
  }

  bool Close(JobEnd end) {
    // Nothing was written, or the file is closed already. This makes a second Close harmless, and
    // a failed open is still reported.
    if (fd < 0) return error.empty();
    // The data are flushed to disk before the rename gives them their final name. An earlier error
    // is kept, as it is the first cause.
    if (::fsync(fd) != 0 && error.empty()) Fail("writing the job's output file failed: ");
    ::close(fd);
    fd = -1;
    // A job that believes it completed must not get the plain .prn name when some of its data were
    // lost.
    if (end == JobEnd::kComplete && !error.empty()) end = JobEnd::kFailed;
    const std::string final = directory + "/" + OutputFileName(jobId, title, end);
    if (std::rename(PartPath().c_str(), final.c_str()) != 0) {
      if (error.empty()) Fail("cannot name the job's output file: ");
      ::unlink(PartPath().c_str());
    }
    return error.empty();
  }
};

class FileOutput : public platform::JobOutput {
 public:
  explicit FileOutput(std::shared_ptr<JobFile> file) : file_(std::move(file)) {}
  bool Write(const void* data, size_t bytes) override { return file_->Write(data, bytes); }
  bool Finish(std::string* error) override {
    // Only reports; the file stays open because how the job ended is not known until the sink
    // closes.
    if (file_->error.empty()) return true;
    *error = file_->error;
    return false;
  }
  void Discard() override {}
  std::string LastError() const override { return file_->error; }

 private:
  std::shared_ptr<JobFile> file_;
};

class FileSink : public JobSink {
 public:
  explicit FileSink(std::shared_ptr<JobFile> file) : file_(std::move(file)) {}
  // Names the data as failed if Close was never called; after a Close it does nothing.
  ~FileSink() override { file_->Close(JobEnd::kFailed); }
  std::unique_ptr<platform::JobOutput> Output() override {
    return std::make_unique<FileOutput>(file_);
  }
  std::string Close(JobEnd end) override {
    return file_->Close(end) ? std::string() : file_->error;
  }

 private:
  std::shared_ptr<JobFile> file_;
};

bool OpenFileDevice(pappl_device_t*, const char*, const char*) { return true; }
void CloseFileDevice(pappl_device_t*) {}
ssize_t RefuseFileDeviceWrite(pappl_device_t* device, const void*, size_t) {
  papplDeviceError(device, "the printer's file device takes no data but its jobs' files");
  return -1;
}

}  // namespace

// PAPPL 1.3 adds its built-in schemes only while it has none; its functions for the network
// and USB schemes are exported, though not in its headers.
extern "C" void _papplDeviceAddNetworkSchemes(void);
extern "C" void _papplDeviceAddUSBScheme(void);

void UseApplicationFileDevices() {
  // Once this scheme is registered PAPPL no longer adds its own, so without the two calls below
  // network and USB printers could not be opened.
  papplDeviceAddScheme("file", PAPPL_DEVTYPE_FILE, nullptr, OpenFileDevice, CloseFileDevice,
                       nullptr, RefuseFileDeviceWrite, nullptr, nullptr);
  _papplDeviceAddNetworkSchemes();
  _papplDeviceAddUSBScheme();
}

std::string OutputFileName(int jobId, const std::string& title, JobEnd end) {
  const size_t slash = title.find_last_of('/');
  std::string name = slash == std::string::npos ? title : title.substr(slash + 1);
  // Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores, and the cut to
  // length below cannot split a character.
  for (char& c : name) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    if (!kept) c = '_';
  }
  // A title of dots alone becomes empty, and the file is then named by the job ID only.
  name.erase(0, name.find_first_not_of('.'));
  if (name.size() > kMostTitleChars) name.resize(kMostTitleChars);
  std::string file = std::to_string(jobId);
  if (!name.empty()) file += "-" + name;
  switch (end) {
    case JobEnd::kComplete: return file + ".prn";
    case JobEnd::kCanceled: return file + ".canceled.prn";
    case JobEnd::kFailed: return file + ".failed.prn";
  }
  return file + ".prn";
}

std::unique_ptr<JobSink> JobSink::Open(pappl_job_t* job, pappl_device_t* device) {
  const char* uri = papplPrinterGetDeviceURI(papplJobGetPrinter(job));
  const std::string directory = FileDevicePath(uri != nullptr ? uri : "");
  // An empty path also stands for a file: URI that FileDevicePath does not accept; such a
  // printer's data go to PAPPL's device.
  if (directory.empty()) return std::make_unique<DeviceSink>(device);
  auto file = std::make_shared<JobFile>();
  file->directory = directory;
  file->jobId = papplJobGetID(job);
  const char* name = papplJobGetName(job);
  file->title = name != nullptr ? name : "";
  return std::make_unique<FileSink>(std::move(file));
}

}  // namespace qdpappl
