// Print jobs: routing the graphics driver's writes through the printer's spool-side module
// (or straight to the output) and the module's WritePrinter calls to the job's output.
#include "platform/print_job.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "printer_handle.h"

namespace platform {
namespace {

// Runs print jobs from a graphics driver to an output, with an optional spool-side module between
// them. StartPrintJob loads the module, if the printer data names one, and registers the job by
// its own address and by its printer handles. EngWritePrinter passes the driver's bytes to the
// module or, without one, to the output; the module's bytes return through WritePrinter on a
// handle of its own. EndPrintJob and AbortPrintJob close the module's job, finish or discard the
// output and free the rest through Release. g_mutex guards the lookup tables, not the fields of a
// job.
struct SpoolModule {
  HMODULE library = nullptr;
  DrvSplStartDocProc startDoc = nullptr;
  DrvSplStartPageProc startPage = nullptr;
  DrvSplWritePrinterProc writePrinter = nullptr;
  DrvSplEndPageProc endPage = nullptr;
  DrvSplEndDocProc endDoc = nullptr;
  DrvSplCloseProc close = nullptr;
  DrvSplAbortProc abort = nullptr;
};

struct PrintJob {
  HANDLE printer = nullptr;        // the graphics driver's handle
  HANDLE modulePrinter = nullptr;  // the handle given to the spool-side module
  std::unique_ptr<JobOutput> output;
  SpoolModule module;
  HANDLE moduleJob = nullptr;
  std::atomic<bool> cancelled{false};
  bool writeFailed = false;
  bool ended = false;
  // Writes of the job's data that the spool-side module refused, and where the first was.
  DWORD refusedWrites = 0;
  uint64_t firstRefusedAt = 0;
  DWORD firstRefusedBytes = 0;
  uint64_t bytesOffered = 0;
};

std::mutex g_mutex;
std::set<PrintJob*> g_jobs;
std::map<HANDLE, PrintJob*> g_jobOfPrinter;  // both handles of each job
std::atomic<DWORD> g_nextJobId{1};

// Compares the address with the registered jobs before anyone follows it, so the handle of an
// ended job gives null.
PrintJob* AsJob(HANDLE h) {
  std::lock_guard lock(g_mutex);
  auto* job = static_cast<PrintJob*>(h);
  return g_jobs.count(job) != 0 ? job : nullptr;
}

PrintJob* JobOf(HANDLE printer) {
  std::lock_guard lock(g_mutex);
  auto it = g_jobOfPrinter.find(printer);
  return it == g_jobOfPrinter.end() ? nullptr : it->second;
}

// The module's name as the printer data holds it (REG_SZ, UTF-16), or empty.
std::u16string SpoolModuleName(HANDLE printer) {
  std::u16string valueName = u"SPLUserModePrinterDriver";
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, valueName.data(), &type, nullptr, 0, &needed) != ERROR_MORE_DATA ||
      needed < 2) {
    return {};
  }
  std::u16string text(needed / 2, u'\0');
  if (GetPrinterDataW(printer, valueName.data(), &type, reinterpret_cast<LPBYTE>(text.data()),
                      needed, &needed) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

// The module is a file of the printer's driver directory: a plain file name, never a path.
bool IsPlainFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    // A slash would lead out of the driver directory, and a zero would end the name early once it
    // is passed on as a C string.
    if (c == u'/' || c == 0) return false;
  }
  return true;
}

template <typename T>
bool Bind(HMODULE library, const char* name, T* slot) {
  *slot = reinterpret_cast<T>(GetProcAddress(library, name));
  return *slot != nullptr;
}

bool LoadSpoolModule(PrinterObject* printer, const std::u16string& name, SpoolModule* m,
                     std::string* error) {
  if (!IsPlainFileName(name)) {
    *error = "the printer's spool-side module \"" + ToUtf8(name) + "\" is not a file name";
    return false;
  }
  std::string path = printer->record.driverDirectory + "/" + ToUtf8(name);
  std::u16string widePath = ToUtf16(path);
  m->library = LoadLibraryW(widePath.c_str());
  if (m->library == nullptr) {
    *error = "cannot load the spool-side module " + path;
    return false;
  }
  // All seven hooks are required, so later calls use them without a null check. Binding stops at
  // the first one that is missing.
  bool bound = Bind(m->library, "DrvSplStartDoc", &m->startDoc) &&
               Bind(m->library, "DrvSplStartPage", &m->startPage) &&
               Bind(m->library, "DrvSplWritePrinter", &m->writePrinter) &&
               Bind(m->library, "DrvSplEndPage", &m->endPage) &&
               Bind(m->library, "DrvSplEndDoc", &m->endDoc) &&
               Bind(m->library, "DrvSplClose", &m->close) &&
               Bind(m->library, "DrvSplAbort", &m->abort);
  if (!bound) {
    *error = "the spool-side module " + path + " lacks a DrvSpl... hook";
    FreeLibrary(m->library);
    // Cleared so that a caller does not free the library a second time.
    m->library = nullptr;
    return false;
  }
  return true;
}

void Forget(PrintJob* job) {
  std::lock_guard lock(g_mutex);
  g_jobs.erase(job);
  g_jobOfPrinter.erase(job->printer);
  if (job->modulePrinter != nullptr) g_jobOfPrinter.erase(job->modulePrinter);
}

// The job is taken out of the tables first, so that no new lookup finds it while it is being
// freed. Callers must close the module's job beforehand, because its hooks may be unmapped with
// the library.
void Release(PrintJob* job) {
  Forget(job);
  if (job->module.library != nullptr) FreeLibrary(job->module.library);
  if (job->modulePrinter != nullptr) ClosePrinter(job->modulePrinter);
  delete job;
}

// After the first failure nothing more reaches the output, so no later data can follow a gap.
bool AppendOutput(PrintJob* job, const void* data, DWORD bytes) {
  if (job->writeFailed) return false;
  if (!job->output->Write(data, bytes)) job->writeFailed = true;
  return !job->writeFailed;
}

}  // namespace

HANDLE StartPrintJob(HANDLE printer, std::unique_ptr<JobOutput> output, const JobOptions& options,
                     std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  PrinterObject* object = PrinterFromHandle(printer);
  if (object == nullptr || output == nullptr) {
    *error = "no printer for the job";
    return nullptr;
  }
  if (JobOf(printer) != nullptr) {
    *error = "the printer handle already has a job running";
    return nullptr;
  }
  auto* job = new PrintJob;
  job->printer = printer;
  job->output = std::move(output);
  std::u16string moduleName =
      options.bypassSpoolModule ? std::u16string() : SpoolModuleName(printer);
  if (!moduleName.empty()) {
    if (!LoadSpoolModule(object, moduleName, &job->module, error)) {
      delete job;
      return nullptr;
    }
    job->modulePrinter = DuplicatePrinterHandle(printer);
  }
  {
    std::lock_guard lock(g_mutex);
    g_jobs.insert(job);
    g_jobOfPrinter[printer] = job;
    if (job->modulePrinter != nullptr) g_jobOfPrinter[job->modulePrinter] = job;
  }
  if (job->module.library != nullptr) {
    job->moduleJob = job->module.startDoc(job->modulePrinter, g_nextJobId++);
    if (job->moduleJob == nullptr) {
      *error = "the spool-side module refused the job";
      job->output->Discard();
      Release(job);
      return nullptr;
    }
  }
  return job;
}

void StartJobPage(HANDLE h) {
  PrintJob* job = AsJob(h);
  // Without a module a page boundary has no effect on the output.
  if (job != nullptr && job->moduleJob != nullptr) job->module.startPage(job->moduleJob);
}

void EndJobPage(HANDLE h) {
  PrintJob* job = AsJob(h);
  if (job != nullptr && job->moduleJob != nullptr) job->module.endPage(job->moduleJob);
}

bool EndPrintJob(HANDLE h, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  PrintJob* job = AsJob(h);
  if (job == nullptr) {
    *error = "no such print job";
    return false;
  }
  if (job->moduleJob != nullptr) {
    job->module.endDoc(job->moduleJob);
    job->module.close(job->moduleJob);
    job->moduleJob = nullptr;
  }
  bool ok = false;
  if (job->refusedWrites != 0) {
    *error = "the spool-side module refused " + std::to_string(job->refusedWrites) +
             " of the job's writes (the first: " + std::to_string(job->firstRefusedBytes) +
             " bytes at byte " + std::to_string(job->firstRefusedAt) +
             " of the job's data); nothing of the job is printed";
    // What the module made of the rest is not the job's whole data either.
    job->output->Discard();
  } else if (job->writeFailed) {
    *error = "writing the printer data failed: " + job->output->LastError();
    job->output->Discard();
  } else {
    ok = job->output->Finish(error);
  }
  Release(job);
  return ok;
}

void AbortPrintJob(HANDLE h) {
  PrintJob* job = AsJob(h);
  if (job == nullptr) return;
  if (job->moduleJob != nullptr) {
    // The module gets abort in place of endDoc, but its job still has to be closed.
    job->module.abort(job->moduleJob);
    job->module.close(job->moduleJob);
    job->moduleJob = nullptr;
  }
  job->output->Discard();
  Release(job);
}

void CancelPrintJob(HANDLE h) {
  if (PrintJob* job = AsJob(h)) job->cancelled = true;
}

bool PrintJobCancelled(HANDLE h) {
  PrintJob* job = AsJob(h);
  return job != nullptr && job->cancelled.load();
}

HANDLE PrintJobOfPrinter(HANDLE printer) { return JobOf(printer); }

bool PrintJobHasSpoolModule(HANDLE h) {
  PrintJob* job = AsJob(h);
  return job != nullptr && job->module.library != nullptr;
}

}  // namespace platform

using platform::JobOf;
using platform::PrintJob;

BOOL EngWritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written) {
  if (written != nullptr) *written = 0;
  PrintJob* job = JobOf(printer);
  if (job == nullptr || job->printer != printer || (data == nullptr && bytes > 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (job->moduleJob != nullptr) {
    DWORD reported = 0;
    BOOL ok = job->module.writePrinter(job->moduleJob, data, bytes, &reported);
    if (!ok && job->refusedWrites++ == 0) {
      job->firstRefusedAt = job->bytesOffered;
      job->firstRefusedBytes = bytes;
    }
    job->bytesOffered += bytes;
    if (written != nullptr) *written = ok ? bytes : 0;
    return ok;
  }
  if (!platform::AppendOutput(job, data, bytes)) return FALSE;
  if (written != nullptr) *written = bytes;
  return TRUE;
}

// Goes straight to the output and accepts either handle of the job. This is the way out for the
// module's finished data.
BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written) {
  if (written != nullptr) *written = 0;
  PrintJob* job = JobOf(printer);
  if (job == nullptr || (data == nullptr && bytes > 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!platform::AppendOutput(job, data, bytes)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (written != nullptr) *written = bytes;
  return TRUE;
}
