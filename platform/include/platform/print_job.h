// Print jobs of the spooler. While a job runs on a printer handle, the graphics driver's
// EngWritePrinter calls on that handle are the job's data: each call goes, as it is, to the
// spool-side module named by the printer's "SPLUserModePrinterDriver" value (through its
// DrvSplWritePrinter hook), or straight to the job's output when the printer has no such
// module. The module writes the printer data with WritePrinter on the handle it was given.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace platform {

// Where a job's printer data goes.
class JobOutput {
 public:
  virtual ~JobOutput() = default;
  virtual bool Write(const void* data, size_t bytes) = 0;
  // The job completed: make the output final. False (with a message) when that fails.
  virtual bool Finish(std::string* error) = 0;
  // The job failed or was cancelled: nothing is presented as complete.
  virtual void Discard() = 0;
  // What went wrong in the last failed Write.
  virtual std::string LastError() const = 0;
};

// A file named by the user (platform/output_file.h): a regular file is written beside its
// path and renamed over it when the job finishes, a FIFO or a device straight into, and a
// symbolic link is followed.
QD_PLATFORM_API std::unique_ptr<JobOutput> FileJobOutput(const std::string& path);
// An open descriptor such as standard output; it stays open.
QD_PLATFORM_API std::unique_ptr<JobOutput> DescriptorJobOutput(int fd);

struct JobOptions {
  // Write the graphics driver's record stream as it is, even when the printer names a
  // spool-side module (for inspecting the stream).
  bool bypassSpoolModule = false;
};

// Starts a job on an open printer handle; null (with a message) when the printer's spool-side
// module cannot be loaded or refuses the job. One job at a time per printer handle.
QD_PLATFORM_API HANDLE StartPrintJob(HANDLE printer, std::unique_ptr<JobOutput> output,
                                     const JobOptions& options, std::string* error);
// Page boundaries as the application reports them (DrvSplStartPage / DrvSplEndPage).
QD_PLATFORM_API void StartJobPage(HANDLE job);
QD_PLATFORM_API void EndJobPage(HANDLE job);
// Ends the job (DrvSplEndDoc, DrvSplClose) and finishes its output. False with a message when
// any write failed or the spool-side module refused any of the job's writes; the output is then
// discarded.
QD_PLATFORM_API bool EndPrintJob(HANDLE job, std::string* error);
// Abandons the job (DrvSplAbort, DrvSplClose); the output is discarded.
QD_PLATFORM_API void AbortPrintJob(HANDLE job);
// Marks the job cancelled; safe from any thread. The graphics engine reports it through
// EngCheckAbort and the job is then aborted by its owner.
QD_PLATFORM_API void CancelPrintJob(HANDLE job);
QD_PLATFORM_API bool PrintJobCancelled(HANDLE job);
// The job running on a printer handle, or null.
QD_PLATFORM_API HANDLE PrintJobOfPrinter(HANDLE printer);
// Whether the job's data goes through a spool-side module.
QD_PLATFORM_API bool PrintJobHasSpoolModule(HANDLE job);

}  // namespace platform

extern "C" {

// The spooler's printer-write service for the spool-side module: appends bytes to the job's
// printer data and reports the count written.
QD_PLATFORM_API BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written);
// The graphics engine's printer-write service for the graphics driver: one job write per call.
QD_PLATFORM_API BOOL EngWritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written);

}  // extern "C"

// The spool-side module's hooks, found by these names in the module.
using DrvSplStartDocProc = HANDLE (*)(HANDLE printer, DWORD jobId);
using DrvSplStartPageProc = BOOL (*)(HANDLE job);
using DrvSplWritePrinterProc = BOOL (*)(HANDLE job, LPVOID data, DWORD bytes, LPDWORD written);
using DrvSplEndPageProc = BOOL (*)(HANDLE job);
using DrvSplEndDocProc = BOOL (*)(HANDLE job);
using DrvSplCloseProc = void (*)(HANDLE job);
using DrvSplAbortProc = BOOL (*)(HANDLE job);
