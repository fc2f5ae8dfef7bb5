/*
 * Copies a job's file unchanged to its output while holding the printer's lane. Cancel and
 * shutdown are looked at before the file is opened; after that only a read, write or finishing
 * error ends the copy early. Either way the sink is closed and told how the copy went.
 */
#include "raw_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "job_lane.h"
#include "job_messages.h"
#include "job_output.h"
#include "shutdown.h"

namespace qdpappl {
namespace {

bool CopyRawJob(pappl_job_t* job, pappl_device_t* device) {
  const char* path = papplJobGetFilename(job);
  if (path == nullptr || papplJobIsCanceled(job)) {
    papplJobCancel(job);
    return false;
  }
  if (Stopping()) return StopJob(job, 0);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return FailJob(job, std::string("the job's data cannot be read: ") + std::strerror(errno));
  std::unique_ptr<JobSink> sink = JobSink::Open(job, device);
  std::unique_ptr<platform::JobOutput> output = sink->Output();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before it delivered data, so it is tried again.
      if (errno == EINTR) continue;
      ok = FailJob(job, std::string("the job's data cannot be read: ") + std::strerror(errno));
      break;
    }
    if (!output->Write(buffer, static_cast<size_t>(n))) {
      ok = FailJob(job, output->LastError());
      break;
    }
  }
  ::close(fd);
  std::string error;
  // Skipped after a failed copy, so that the first error's message stays the job's.
  if (ok && !output->Finish(&error)) ok = FailJob(job, error);
  const std::string closeError = sink->Close(ok ? JobEnd::kComplete : JobEnd::kFailed);
  // A closing error fails a job only if it was good until then.
  return ok && (closeError.empty() || FailJob(job, closeError));
}

}  // namespace

bool PrintRawJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  return PrintInLane(job, [&] { return CopyRawJob(job, device); });
}

}  // namespace qdpappl
