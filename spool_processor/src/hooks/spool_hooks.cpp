// The spooler's hooks of the spool-side processor. The spooler calls them for every job of a
// printer whose "SPLUserModePrinterDriver" value names this module: DrvSplStartDoc, then per
// page DrvSplStartPage, the graphics driver's writes through DrvSplWritePrinter and
// DrvSplEndPage, then DrvSplEndDoc and DrvSplClose; DrvSplAbort at any time.
#include "hooks/module_state.h"
#include "hooks/output_buffer.h"
#include "hooks/record_dispatch.h"
#include "hooks/spl_context.h"
#include "platform/print_job.h"

// Takes the job lock, which this job holds until its DrvSplClose, and builds the job's
// context. Without a device description, the command module and its seven functions, or a
// buffer, there is no job: the result is null and the lock is left.
QD_EXPORT HANDLE DrvSplStartDoc(HANDLE printer, DWORD jobId) {
  EnterCriticalSection(&UmpdSection);
  SplContext* context = CreateSplContext(printer, jobId);
  if (context == nullptr) LeaveCriticalSection(&UmpdSection);
  return context;
}

QD_EXPORT BOOL DrvSplStartPage(HANDLE job) {
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  context->stateFlags |= SPL_PAGE_STARTED;
  ++context->paper.PageCounter;
  return TRUE;
}

// Once the job is aborted every write is taken as written and dropped.
QD_EXPORT BOOL DrvSplWritePrinter(HANDLE job, LPVOID data, DWORD bytes, LPDWORD written) {
  if (written != nullptr) *written = 0;
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr || (data == nullptr && bytes != 0)) return FALSE;
  if ((context->stateFlags & SPL_ABORTED) != 0) {
    if (written != nullptr) *written = bytes;
    return TRUE;
  }
  return ProcessSpoolWrite(context, static_cast<const BYTE*>(data), bytes, written);
}

QD_EXPORT BOOL DrvSplEndPage(HANDLE job) {
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  context->paper.BandIndex = 0;
  context->stateFlags &= ~SPL_RESET_PENDING;
  context->stateFlags |= SPL_PAGE_ENDED;
  return TRUE;
}

// Hands the pending output to the printer: the result of that WritePrinter, FALSE when
// nothing was pending.
QD_EXPORT BOOL DrvSplEndDoc(HANDLE job) {
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  context->stateFlags &= ~SPL_DOCUMENT_OPEN;
  context->stateFlags |= SPL_DOCUMENT_ENDED;
  DWORD handedOver = 0;
  return FlushPrinterBuffer(context, &handedOver);
}

// Frees the job and leaves the job lock, so that the next job may start.
QD_EXPORT void DrvSplClose(HANDLE job) {
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr) return;
  DestroySplContext(context);
  LeaveCriticalSection(&UmpdSection);
}

// No command is sent and nothing is flushed: the spooler discards the job.
QD_EXPORT BOOL DrvSplAbort(HANDLE job) {
  SplContext* context = SplContextFromHandle(job);
  if (context == nullptr) return FALSE;
  context->stateFlags |= SPL_ABORTED;
  return TRUE;
}
