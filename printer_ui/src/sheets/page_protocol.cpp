/*
 * Ties each page or dialog window to its UiInfo and answers the sheet's notifications with fill
 * and store routines that the page supplies. The record pointer is attached once at WM_INITDIALOG
 * and read back from the window for later messages. Ordinary pages store on apply and may be told
 * through ReinitFlags to fill again instead; detail pages also store when they are left.
 */
#include "sheets/page_protocol.h"

#include "platform/compstui.h"

UiInfo* AttachPageUiInfo(HWND page, LPARAM initParameter) {
  const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(initParameter);
  // A page receives its PROPSHEETPAGEW, not the record itself, so one more step is needed than for
  // a dialog. A null description attaches a null record.
  return AttachDialogUiInfo(page, description != nullptr ? description->lParam : 0);
}

UiInfo* AttachDialogUiInfo(HWND dialog, LPARAM initParameter) {
  SetWindowLongPtrW(dialog, DWLP_USER, initParameter);
  return reinterpret_cast<UiInfo*>(initParameter);
}

UiInfo* DialogUiInfo(HWND dialog) {
  return reinterpret_cast<UiInfo*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Works only for a direct child of the dialog, as it looks one parent up.
UiInfo* EditUiInfo(HWND edit) { return DialogUiInfo(GetParent(edit)); }

void ReportSheetResult(const UiInfo* ui) {
  // The callback is optional: without one the report is silently skipped.
  if (ui->pfnComPropSheet == nullptr) return;
  ui->pfnComPropSheet(ui->hComPropSheet, CPSFUNC_SET_RESULT,
                      reinterpret_cast<LPARAM>(ui->hLastPage), CPSUI_OK);
}

INT_PTR AnswerNotify(HWND dialog, LONG_PTR answer) {
  // For WM_NOTIFY the dialog procedure's TRUE only says that the message was handled; the sheet
  // reads the actual answer from DWLP_MSGRESULT.
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, answer);
  return TRUE;
}

INT_PTR AnswerDetailPageNotify(HWND page, UiInfo* ui, const NMHDR* notify,
                               void (*fill)(HWND page, UiInfo* ui),
                               void (*store)(HWND page, UiInfo* ui)) {
  if (notify == nullptr) return FALSE;
  switch (notify->code) {
    case PSN_SETACTIVE: fill(page, ui); return AnswerNotify(page, 0);
    case PSN_KILLACTIVE: store(page, ui); return AnswerNotify(page, 0);
    case PSN_APPLY:
      SendMessageW(GetParent(page), PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
      store(page, ui);
      return AnswerNotify(page, 0);
    default: return FALSE;
  }
}

INT_PTR AnswerPageNotify(HWND page, UiInfo* ui, const NMHDR* notify, DWORD reinitBit,
                         const PageRoutines& routines) {
  if (ui == nullptr || notify == nullptr) return FALSE;
  switch (notify->code) {
    case PSN_SETACTIVE:
      routines.fill(page, ui);
      // Clears only this page's bit: flags 6 with bit 2 leave 4, so other pages still fill again.
      ui->ReinitFlags &= ~reinitBit;
      return AnswerNotify(page, 0);
    case PSN_APPLY:
      // The controls hold outdated values when the bit is set; storing them would overwrite the
      // replaced settings, so the page is filled instead and nothing is reported.
      if ((ui->ReinitFlags & reinitBit) != 0) {
        routines.fill(page, ui);
        ui->ReinitFlags &= ~reinitBit;
      } else {
        routines.store(page, ui);
        // Reported after the store, so UiInfo already holds this page's values when the service is
        // told.
        ReportSheetResult(ui);
        if (routines.afterStore != nullptr) routines.afterStore(page, ui);
      }
      return AnswerNotify(page, 0);
    default: return FALSE;
  }
}
