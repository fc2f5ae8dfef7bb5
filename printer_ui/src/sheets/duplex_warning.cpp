/*
 * Shows a modal warning with a "do not show again" box and keeps the answer. The dialog gets its
 * UiInfo through the creation parameter, and OK stores the box both in that record and, when
 * checked, in WIN.INI. Cancel closes the dialog without storing anything.
 */
#include "sheets/duplex_warning.h"

#include "module/win_ini.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "state/resource_ids.h"

namespace {

constexpr int kDoNotShowAgain = 9103;

}  // namespace

void InitDupWarningDlg(HWND dialog, UiInfo* ui) {
  SetCheckButton(dialog, kDoNotShowAgain, 0);
  // A range of one id: only the check box is disabled, so the dialog can still be closed.
  if (!ui->Permission) DisableControl(dialog, kDoNotShowAgain, kDoNotShowAgain);
}

void SaveDupWarning(HWND dialog, UiInfo* ui) {
  if (!ui->Permission) return;
  if (GetCheckButton(dialog, kDoNotShowAgain) == 1) {
    ui->DuplexMemoryDisplay = 0;
    // WIN.INI is written only when the box is checked; a clear box just sets the field for this
    // record.
    WriteDuplexMemoryDisplayOff();
  } else {
    ui->DuplexMemoryDisplay = 1;
  }
}

void CommandDupWarningDlg(HWND dialog, UiInfo* ui, WPARAM wParam) {
  // Enter and Esc also arrive as IDOK and IDCANCEL with BN_CLICKED, so the keyboard takes the same
  // path as the buttons.
  if (HIWORD(wParam) != BN_CLICKED) return;
  switch (LOWORD(wParam)) {
    case IDOK:
      SaveDupWarning(dialog, ui);
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: break;
  }
}

INT_PTR DupWarningProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitDupWarningDlg(dialog, AttachDialogUiInfo(dialog, lParam));
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  // Messages that arrive before WM_INITDIALOG find no record and are left to the default handling.
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandDupWarningDlg(dialog, ui, wParam); return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}

INT_PTR ShowDuplexMemoryWarning(HWND parent, UiInfo* ui) {
  return DialogBoxParamW(ui->hResource, MAKEINTRESOURCEW(DUPLEX_WARNING_TEMPLATE), parent,
                         DupWarningProc, reinterpret_cast<LPARAM>(ui));
}
