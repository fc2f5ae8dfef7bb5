// Where one job's printer data goes. A printer with a file: device gets a file of the job's
// own in the device's directory, written by the application: "ID-TITLE.prn" once the job
// completed, "ID-TITLE.canceled.prn" or "ID-TITLE.failed.prn" for a job that was cancelled
// or failed after it had produced data (the stream then ends cleanly where the job stopped, or
// where the failure broke it off), and no file at all for a job without data. While the job
// runs its data is in ".ID-TITLE.prn.part". Other printers get the data on PAPPL's device.
#pragma once

#include <pappl/pappl.h>

#include <memory>
#include <string>

#include "platform/print_job.h"

namespace qdpappl {

// Takes the file: scheme from PAPPL before any device is opened (call it before the system is
// made): PAPPL's own file device would make a file named after the job's title for every job
// when it opens the device, before the job has data. The application's file device opens
// without touching the disk, and refuses writes: the jobs write their own files.
void UseApplicationFileDevices();

enum class JobEnd { kComplete, kCanceled, kFailed };

// The file name of a job's data in a file device's directory: the title cut to its last
// path part, with letters, digits, '.', '-' and '_' kept and every other character made '_',
// at most 64 characters and without leading dots.
std::string OutputFileName(int jobId, const std::string& title, JobEnd end);

class JobSink {
 public:
  // The device stays PAPPL's and is used only for a printer that is not a file device.
  static std::unique_ptr<JobSink> Open(pappl_job_t* job, pappl_device_t* device);
  virtual ~JobSink() = default;
  // The writer the driver set (or a raw job) writes through; one per sink.
  virtual std::unique_ptr<platform::JobOutput> Output() = 0;
  // The job's data are all written: makes them final as `end` says; why that failed, or
  // empty. Without it the job counts as failed.
  virtual std::string Close(JobEnd end) = 0;
};

}  // namespace qdpappl
