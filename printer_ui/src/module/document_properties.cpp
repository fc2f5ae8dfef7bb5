// Job settings asked for without user interface: the size of the record, or the settings of
// the printer (its stored defaults, else the driver's) settled against the caller's record
// and written in the caller's format. With sheet information the call is a step of the
// document sheet (document_sheet.h).
#include <cstddef>

#include "module/caller_records.h"
#include "module/entry_points.h"
#include "module/win_ini.h"
#include "platform/kernel32.h"
#include "platform/winddiui.h"
#include "shared/devmode_conversion.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "sheets/document_sheet.h"

namespace {

constexpr SHORT kPaperLetter = 1;
constexpr SHORT kPaperA4 = 9;
constexpr DWORD kPaperSizeEnd = offsetof(DEVMODEW, dmPaperSize) + sizeof(SHORT);

bool WriteSettings(const DOCUMENTPROPERTYHEADER& header, DWORD outputBytes) {
  EpdInfo* model = CreateEpdInfo(header.hPrinter, header.pszPrinterName, EPD_READ_ALL);
  if (model == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  const DWORD inputBytes = DeclaredDevmodeBytes(header.pdmIn);
  DriverDevmode settings{};
  SetDefaultDEVMODE(&settings, model, 1);
  ValidateSetDEVMODE(&settings, header.pdmIn, inputBytes, model);
  bool written = true;
  if ((header.fMode & (DM_COPY | DM_UPDATE)) != 0) {
    written = ConvertDevmodeOut(&settings.dmPublic, sizeof settings, header.pdmIn, inputBytes,
                                header.pdmOut, outputBytes);
  }
  DestroyEpdInfo(model);
  return written;
}

// A paper size chosen in a sheet that "Microsoft Word" showed reaches Word through its next
// request without user interface, as long as that request starts from one of the usual
// defaults (A4 or Letter). The choice is used once.
void CarrySelectedPaper(const DOCUMENTPROPERTYHEADER& header, DWORD outputBytes) {
  const SHORT chosen = ReadSelectPaper();
  if (chosen == 0) return;
  const DEVMODEW* input = header.pdmIn;
  const bool fromDefault =
      input == nullptr || (input->dmSize >= kPaperSizeEnd &&
                           (input->dmPaperSize == kPaperA4 || input->dmPaperSize == kPaperLetter));
  if (fromDefault && outputBytes >= kPaperSizeEnd) {
    header.pdmOut->dmPaperSize = chosen;
  }
  WriteSelectPaper(0);
}

}  // namespace

LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LONG_PTR parameter) {
  if (info != nullptr) return DocumentSheetReason(info, parameter);
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(parameter);
  if (header == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // cbOut is the size of the caller's output buffer on entry, the record's size on return.
  const DWORD outputBytes = header->cbOut;
  header->cbOut = DRIVER_DEVMODE_SIZE;
  if (header->fMode == 0 || header->pdmOut == nullptr) return DRIVER_DEVMODE_SIZE;
  if (!WriteSettings(*header, outputBytes)) return -1;
  CarrySelectedPaper(*header, outputBytes);
  return 1;
}
