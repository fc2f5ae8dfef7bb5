#include "raw_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "job_messages.h"

namespace qdpappl {

bool PrintRawJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  const char* path = papplJobGetFilename(job);
  // PAPPL still starts a job cancelled before it began, without its document.
  if (path == nullptr) return !papplJobIsCanceled(job) && FailJob(job, "the job has no document");
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailJob(job, std::string(path) + ": " + std::strerror(errno));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    if (papplJobIsCanceled(job)) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = FailJob(job, std::string(path) + ": " + std::strerror(errno));
      break;
    }
    if (papplDeviceWrite(device, buffer, static_cast<size_t>(n)) != n) {
      ok = FailJob(job, "the printer's device refused the printer data");
      break;
    }
  }
  ::close(fd);
  if (ok) papplDeviceFlush(device);
  return ok;
}

}  // namespace qdpappl
