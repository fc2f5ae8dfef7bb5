// The spooler's own library ("spoolss"), in the system directory. Printer interfaces find its
// two entries by name to leave and re-enter their client's context around work that the
// spooler does on its own behalf.
#include "platform/kernel32.h"
#include "platform/spooler_context.h"

// Returns the token that ImpersonatePrinterClient takes to return to the client's context.
QD_EXPORT HANDLE RevertToPrinterSelf() { return platform::EnterSpoolerContext(); }

QD_EXPORT BOOL ImpersonatePrinterClient(HANDLE token) {
  if (!platform::LeaveSpoolerContext(token)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
