// EngCheckAbort: a surface belongs to a device, the device to a printer, and the printer's
// running job carries the cancelled flag.
#include "engine_internal.h"
#include "platform/print_job.h"
#include "platform/winddi.h"

BOOL EngCheckAbort(SURFOBJ* pso) {
  if (pso == nullptr || engine::SurfaceObjectOf(pso->hsurf) != pso) return FALSE;
  HANDLE printer = platform::PrinterOfDevice(pso->hdev);
  if (printer == nullptr) return FALSE;
  HANDLE job = platform::PrintJobOfPrinter(printer);
  return job != nullptr && platform::PrintJobCancelled(job) ? TRUE : FALSE;
}
