// Printer events: a printer of the set is installed, refreshed from its server, or deleted.
#include "module/entry_points.h"
#include "module/win_ini.h"
#include "platform/kernel32.h"
#include "platform/printer_interface.h"
#include "platform/winspool.h"
#include "shared/driver_services.h"
#include "shared/epd.h"
#include "shared/job_settings.h"

namespace {

// The printer data value by which the spooler finds the printer's spool-side module.
WCHAR kSpoolModuleValue[] = u"SPLUserModePrinterDriver";

PRINTER_DEFAULTSW PrinterDefault = {nullptr, nullptr, PRINTER_ALL_ACCESS};

// Builds the printer's default settings once (through the registration-file readers, which
// leave both files writable) and names the spool-side module of the EPD file to the spooler.
// A printer that cannot be opened, or changed, is left as it is.
void InitializePrinter(LPWSTR printerName, PRINTER_DEFAULTSW* access) {
  WriteDuplexMemoryDisplayOn();
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName, &printer, access)) return;
  if (EpdInfo* model = CreateEpdInfo(printer, printerName, EPD_READ_ALL)) {
    DriverDevmode defaults{};
    SetDefaultDEVMODE(&defaults, model, 0);
    WCHAR module[EPD_MODULE_NAME_UNITS] = {};
    const WCHAR* name = EpdModuleFileName(model, EpdModule::UserModePrinterDriver);
    DWORD units = 0;
    for (; units + 1 < EPD_MODULE_NAME_UNITS && name[units] != 0; ++units) {
      module[units] = name[units];
    }
    if (units > 0) {
      SetPrinterDataW(printer, kSpoolModuleValue, REG_SZ, reinterpret_cast<LPBYTE>(module),
                      units * sizeof(WCHAR));
    }
    DestroyEpdInfo(model);
  }
  ClosePrinter(printer);
}

// The cache refresh runs in the spooler's own context, entered and left through the spooler
// library's entries.
BOOL RefreshPrinter(LPWSTR printerName) {
  constexpr WCHAR kSeparator[] = u"/";
  WCHAR path[FILE_NAME_UNITS] = {};
  UINT n = GetSystemDirectoryW(path, FILE_NAME_UNITS);
  size_t name = 0;
  while (SPOOLER_LIBRARY_FILE[name] != 0) ++name;
  if (n == 0 || n + 1 + name + 1 > FILE_NAME_UNITS) return 0;
  path[n] = kSeparator[0];
  for (size_t i = 0; i <= name; ++i) path[n + 1 + i] = SPOOLER_LIBRARY_FILE[i];

  HMODULE spooler = LoadLibraryW(path);
  if (spooler == nullptr) return 0;
  auto revert =
      reinterpret_cast<PFN_RevertToPrinterSelf>(GetProcAddress(spooler, "RevertToPrinterSelf"));
  auto impersonate = reinterpret_cast<PFN_ImpersonatePrinterClient>(
      GetProcAddress(spooler, "ImpersonatePrinterClient"));
  if (revert == nullptr || impersonate == nullptr) {
    FreeLibrary(spooler);
    return 0;
  }
  HANDLE token = revert();
  InitializePrinter(printerName, nullptr);
  if (token != nullptr) impersonate(token);
  FreeLibrary(spooler);
  return 1;
}

}  // namespace

BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD, LONG_PTR) {
  switch (event) {
    case PRINTER_EVENT_INITIALIZE: InitializePrinter(printerName, &PrinterDefault); return 1;
    case PRINTER_EVENT_CACHE_REFRESH: return RefreshPrinter(printerName);
    case PRINTER_EVENT_DELETE: WriteDuplexMemoryDisplayOn(); return 1;
    default: return 1;
  }
}
