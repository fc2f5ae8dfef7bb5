// Conversion of job settings records between the driver's versions, and the driver's default
// record.
#include "module/caller_records.h"
#include "module/entry_points.h"
#include "module/printer_driver_info.h"
#include "module/read_only_attribute.h"
#include "platform/kernel32.h"
#include "platform/winspool.h"
#include "shared/devmode_conversion.h"
#include "shared/driver_services.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace {

// The default record built from the EPD file and the registration files (never the
// printer's stored one) into a destination known to hold a whole record.
BOOL WriteDriverDefault(LPWSTR printerName, DEVMODEW* destination) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName, &printer, nullptr)) return FALSE;
  BOOL done = FALSE;
  if (void* driver = MyGetPrinterDriver(printer, 2)) {
    if (EpdInfo* model = CreateEpdInfo(printer, printerName, EPD_READ_ALL)) {
      SetDefaultDEVMODE(reinterpret_cast<DriverDevmode*>(destination), model, 0);
      ClearReadOnlyAttribute(printer, EpdModuleFileName(model, EpdModule::RegistStampModule));
      ClearReadOnlyAttribute(printer, EpdModuleFileName(model, EpdModule::RegistColorModule));
      DestroyEpdInfo(model);
      done = TRUE;
    } else {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    FreeGlobalMemory(driver);
  }
  ClosePrinter(printer);
  return done;
}

}  // namespace

BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* source, DEVMODEW* destination, LONG* size,
                       DWORD mode) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD bytes = *size > 0 ? static_cast<DWORD>(*size) : 0;
  const LONG result = CommonDrvConvertDevmode(printerName, source, DeclaredDevmodeBytes(source),
                                              destination, &bytes, mode, &psDriverVersions);
  *size = static_cast<LONG>(bytes);
  if (result == 1) return TRUE;
  if (result == 2 && mode == CDM_DRIVER_DEFAULT)
    return WriteDriverDefault(printerName, destination);
  // A mode this driver does not know writes nothing.
  if (result == 2) SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
