/*
 * Fetches the driver record in two calls, handing the caller a block only when the second
 * succeeds.
 */
#include "module/printer_driver_info.h"

#include "platform/winspool.h"
#include "shared/driver_services.h"

void* MyGetPrinterDriver(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  // This call only obtains the size, so its own result is ignored.
  GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  auto* info = static_cast<BYTE*>(AllocateGlobalMemory(needed));
  if (info == nullptr) return nullptr;
  if (!GetPrinterDriverW(printer, nullptr, level, info, needed, &needed)) {
    FreeGlobalMemory(info);
    return nullptr;
  }
  return info;
}
