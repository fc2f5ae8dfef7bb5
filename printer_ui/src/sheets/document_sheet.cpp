/*
 * Runs the document property sheet for the common property-sheet service, from creation to
 * destruction. Creation builds a UiInfo on the heap from the caller's header, loads the
 * description and resources, and turns the settings into page state; later calls find that record
 * through info->UserData. When the pages accept, the state is packed back into Devmode and
 * converted into the caller's output record. The record is freed when the sheet is destroyed or
 * its creation fails.
 */
#include "sheets/document_sheet.h"

#include <new>

#include "colour_preview/sample_files.h"
#include "module/caller_records.h"
#include "module/module_entry.h"
#include "module/win_ini.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "shared/devmode_conversion.h"
#include "shared/driver_services.h"
#include "shared/job_settings.h"
#include "sheets/property_sheet_pages.h"
#include "state/resource_ids.h"
#include "state/ui_info_conversion.h"

namespace {

// Releases what a sheet's UiInfo owns, and the record.
void FreeSheet(UiInfo* ui) {
  // The sample file is closed first, while the record that holds it is still alive.
  CloseSampleFile(ui, &ui->SampleSet);
  if (ui->hResource != nullptr) FreeLibrary(ui->hResource);
  DestroyEpdInfo(ui->Epd);
  // The record was built by placement new in global memory, so its destructor is called by hand
  // before the memory is returned.
  ui->~UiInfo();
  FreeGlobalMemory(ui);
}

LONG CreateSheet(PROPSHEETUI_INFO* info, const DOCUMENTPROPERTYHEADER* header) {
  if (header == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  void* memory = AllocateGlobalMemory(sizeof(UiInfo));
  if (memory == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  UiInfo* ui = new (memory) UiInfo();
  ui->hPrinter = header->hPrinter;
  // The record keeps the caller's pointers to the name and to both device modes, not copies;
  // SetResult still uses the device modes, so they must outlive the sheet.
  ui->PrinterName = header->pszPrinterName;
  ui->DevmodeIn = header->pdmIn;
  ui->DevmodeOut = header->pdmOut;
  ui->DevmodeOutBytes = header->cbOut;
  ui->CallerMode = header->fMode;
  ui->Epd = CreateEpdInfo(ui->hPrinter, ui->PrinterName, EPD_READ_ALL);
  if (ui->Epd != nullptr) {
    // Both device-mode steps need the description. The defaults go in first, and the caller's
    // input record is applied after them.
    SetDefaultDEVMODE(&ui->Devmode, ui->Epd, 1);
    ValidateSetDEVMODE(&ui->Devmode, ui->DevmodeIn, DeclaredDevmodeBytes(ui->DevmodeIn), ui->Epd);
    LoadTarvoModule(hModule, &ui->hResource, EpdModuleFileName(ui->Epd, EpdModule::ResourceModule));
  }
  // Without its description or its resources no page can be shown.
  if (ui->Epd == nullptr || ui->hResource == nullptr) {
    // The code is chosen while ui still exists; FreeSheet releases the record that the test reads.
    SetLastError(ui->Epd == nullptr ? ERROR_NOT_ENOUGH_MEMORY : ERROR_FILE_NOT_FOUND);
    FreeSheet(ui);
    return -1;
  }
  ui->WordHost = 0;
  ui->Permission = (ui->CallerMode & DM_NOPERMISSION) != 0 ? 0 : 1;
  ui->PageSet = (ui->CallerMode & DM_USER_DEFAULT) != 0 ? PAGESET_USER_DEFAULT : PAGESET_DOCUMENT;
  // Fills the page state from the finished Devmode; it must come before the pages are created on
  // that state.
  SetUiInfo(&ui->Devmode, ui);
  ui->WordHost = 0;
  if (!SetPropertiesSheet(ui, info)) {
    // The service asks nothing more of a sheet whose creation failed.
    FreeSheet(ui);
    return 0;
  }
  return 1;
}

// The sheet ended. A paper chosen in a sheet that "Microsoft Word" showed waits in WIN.INI
// for Word's next request without user interface.
LONG DestroySheet(UiInfo* ui) {
  if (ui->WordHost == 1) {
    // The paper size is read from the record, so it is written before FreeSheet.
    WriteSelectPaper(ui->Devmode.dmPublic.dmPaperSize);
    ui->WordHost = 0;
  }
  FreeSheet(ui);
  return 1;
}

// The pages accepted the settings: the caller's output record gets them in its format.
LONG SetResult(PROPSHEETUI_INFO* info, UiInfo* ui, const SETRESULT_INFO* result) {
  if (result == nullptr) return -1;
  // The output record is touched only on OK and only if the caller asked for DM_COPY or DM_UPDATE.
  // In other cases the result is still passed on below.
  if (result->Result == CPSUI_OK && (ui->CallerMode & (DM_COPY | DM_UPDATE)) != 0) {
    // The pages work on UiInfo fields, so these are packed into Devmode before it is converted for
    // the caller.
    DMStore(ui, &ui->Devmode);
    ConvertDevmodeOut(&ui->Devmode.dmPublic, sizeof ui->Devmode, ui->DevmodeIn,
                      DeclaredDevmodeBytes(ui->DevmodeIn), ui->DevmodeOut, ui->DevmodeOutBytes);
  }
  info->Result = static_cast<ULONG_PTR>(result->Result);
  return 1;
}

LONG SetHeader(UiInfo* ui, PROPSHEETUI_INFO_HEADER* header) {
  if (header == nullptr) return -1;
  header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
  header->pTitle = ui->PrinterName;
  header->hInst = ui->hResource;
  header->IconID = SHEET_ICON;
  return 1;
}

}  // namespace

LONG DocumentSheetReason(PROPSHEETUI_INFO* info, LONG_PTR parameter) {
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    return CreateSheet(info, reinterpret_cast<const DOCUMENTPROPERTYHEADER*>(info->lParamInit));
  }
  // There is no record before creation or after destruction, and those calls are answered with -1.
  auto* ui = reinterpret_cast<UiInfo*>(info->UserData);
  if (ui == nullptr) return -1;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return SetHeader(ui, reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter));
    // UserData is cleared before the record is freed, so a later call finds null and not a
    // dangling pointer.
    case PROPSHEETUI_REASON_DESTROY: info->UserData = 0; return DestroySheet(ui);
    case PROPSHEETUI_REASON_SET_RESULT:
      return SetResult(info, ui, reinterpret_cast<const SETRESULT_INFO*>(parameter));
    default: return -1;
  }
}
