/*
 * Runs the device property sheet for the common property-sheet service, one call per reason.
 * Creation loads the printer's description and the resource module into globalprintdata and adds
 * the pages; the header request then uses the loaded module for the icon, and destruction releases
 * both. Creation must therefore come before the other steps.
 */
#include "sheets/device_sheet.h"

#include "module/entry_points.h"
#include "module/module_entry.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "shared/driver_services.h"
#include "sheets/property_sheet_pages.h"
#include "state/resource_ids.h"

UiInfo globalprintdata;

namespace {

// Also cleans up when CreateSheet fails. The module handle is cleared after it is freed, so a
// second call does not free it again.
void ReleaseSheet() {
  if (globalprintdata.hResource != nullptr) FreeLibrary(globalprintdata.hResource);
  globalprintdata.hResource = nullptr;
  DestroyEpdInfo(globalprintdata.Epd);
  globalprintdata.Epd = nullptr;
}

LONG CreateSheet(PROPSHEETUI_INFO* info, const DEVICEPROPERTYHEADER* header) {
  UiInfo& ui = globalprintdata;
  ui.hPrinter = header->hPrinter;
  ui.PrinterName = nullptr;
  ui.Epd = CreateEpdInfo(ui.hPrinter, nullptr, EPD_READ_ALL);
  if (ui.Epd != nullptr) {
    LoadTarvoModule(hModule, &ui.hResource, EpdModuleFileName(ui.Epd, EpdModule::ResourceModule));
  }
  if (ui.Epd == nullptr || ui.hResource == nullptr) {
    // The error code is chosen before ReleaseSheet, which sets Epd to null and would make both
    // failures look like a missing description.
    SetLastError(ui.Epd == nullptr ? ERROR_NOT_ENOUGH_MEMORY : ERROR_FILE_NOT_FOUND);
    ReleaseSheet();
    return -1;
  }
  // Permission is stored in the positive sense: DPS_NOPERMISSION set gives 0, clear gives 1.
  ui.Permission = (header->Flags & DPS_NOPERMISSION) != 0 ? 0 : 1;
  ui.PageSet = PAGESET_ABOUT_ONLY;
  if (!SetPropertiesSheet(&ui, info)) {
    ReleaseSheet();
    return 0;
  }
  return 1;
}

// The title is the printer's name, as on the document sheet; the device sheet's record keeps
// no name of its own.
LONG SetHeader(const DEVICEPROPERTYHEADER* device, PROPSHEETUI_INFO_HEADER* header) {
  if (header == nullptr) return -1;
  header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
  header->pTitle = device->pszPrinterName;
  header->hInst = globalprintdata.hResource;
  header->IconID = SHEET_ICON;
  return 1;
}

}  // namespace

LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LONG_PTR parameter) {
  // The property header is read from lParamInit at every reason, not just at creation, so without
  // it each call answers -1.
  const auto* header =
      info != nullptr ? reinterpret_cast<const DEVICEPROPERTYHEADER*>(info->lParamInit) : nullptr;
  if (header == nullptr) return -1;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: return CreateSheet(info, header);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return SetHeader(header, reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter));
    case PROPSHEETUI_REASON_DESTROY: ReleaseSheet(); return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
      const auto* result = reinterpret_cast<const SETRESULT_INFO*>(parameter);
      if (result == nullptr) return -1;
      info->Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    default: return -1;
  }
}
