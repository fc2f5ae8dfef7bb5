// A spool-side module for the print-job tests: it frames every write as "<n:...>", marks the
// page boundaries with "[" and "]" and ends the job with "END"; all through WritePrinter. A
// write that begins with "REFUSE" is refused.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/print_job.h"

namespace {

struct Job {
  HANDLE printer;
};

int g_refuse = 0;

void Put(Job* job, const std::string& text) {
  DWORD written = 0;
  WritePrinter(job->printer, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()),
               &written);
}

}  // namespace

QD_EXPORT void TestSpoolRefuseJobs(int refuse) { g_refuse = refuse; }

QD_EXPORT HANDLE DrvSplStartDoc(HANDLE printer, DWORD) {
  if (g_refuse) return nullptr;
  return new Job{printer};
}

QD_EXPORT BOOL DrvSplStartPage(HANDLE job) {
  Put(static_cast<Job*>(job), "[");
  return TRUE;
}

QD_EXPORT BOOL DrvSplWritePrinter(HANDLE job, LPVOID data, DWORD bytes, LPDWORD written) {
  if (bytes >= 6 && std::memcmp(data, "REFUSE", 6) == 0) {
    *written = 0;
    return FALSE;
  }
  Put(static_cast<Job*>(job),
      "<" + std::to_string(bytes) + ":" + std::string(static_cast<char*>(data), bytes) + ">");
  *written = bytes;
  return TRUE;
}

QD_EXPORT BOOL DrvSplEndPage(HANDLE job) {
  Put(static_cast<Job*>(job), "]");
  return TRUE;
}

QD_EXPORT BOOL DrvSplEndDoc(HANDLE job) {
  Put(static_cast<Job*>(job), "END");
  return TRUE;
}

QD_EXPORT void DrvSplClose(HANDLE job) { delete static_cast<Job*>(job); }

QD_EXPORT BOOL DrvSplAbort(HANDLE job) {
  Put(static_cast<Job*>(job), "ABORT");
  return TRUE;
}
