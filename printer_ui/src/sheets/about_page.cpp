#include "sheets/about_page.h"

#include "module/win_ini.h"
#include "shared/job_settings.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/logo.h"
#include "sheets/page_protocol.h"
#include "state/resource_ids.h"
#include "state/ui_info_conversion.h"

namespace {

enum : int {
  kRestoreDefaults = 3001,
  kLogo = 3002,
  kLastControl = 3007,
};

constexpr DWORD kEveryPage = REINIT_PAPER_PAGE | REINIT_COLOR_PAGE | REINIT_STAMP_DIALOG |
                             REINIT_OPTION_PAGE | REINIT_ABOUT_PAGE;

// The driver's own defaults (never the printer's stored ones) on every page: the settings are
// rebuilt, and an apply makes every page that exists re-read them instead of storing what it
// shows. The duplex-memory warning is shown again.
void RestoreDefaults(HWND page, UiInfo* ui) {
  WriteDuplexMemoryDisplayOn();
  SetDefaultDEVMODE(&ui->Devmode, ui->Epd, 0);
  SetUiInfo(&ui->Devmode, ui);
  ui->ReinitFlags = kEveryPage;
  SendMessageW(GetParent(page), PSM_APPLY, 0, 0);
}

INT_PTR AnswerAboutNotify(HWND page, UiInfo* ui, const NMHDR* notify) {
  LONG_PTR answer = 0;
  if (notify->code == PSN_APPLY) {
    if ((ui->ReinitFlags & REINIT_ABOUT_PAGE) != 0) {
      ui->ReinitFlags &= ~REINIT_ABOUT_PAGE;
    } else {
      ReportSheetResult(ui);
    }
  } else if (notify->code == PSN_KILLACTIVE) {
    // Not left while its own restore is still being applied.
    answer = (ui->ReinitFlags & REINIT_ABOUT_PAGE) != 0 ? 1 : 0;
  }
  return AnswerNotify(page, answer);
}

}  // namespace

void CommandAboutSheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (LOWORD(wParam) == kRestoreDefaults && HIWORD(wParam) == BN_CLICKED) {
    RestoreDefaults(page, ui);
  }
}

INT_PTR AboutSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachPageUiInfo(page, lParam);
    if (!ui->Permission) DisableControl(page, kRestoreDefaults, kLastControl);
    if ((ui->PageSet & PAGESET_ABOUT_ONLY) != 0) {
      if (HWND button = GetDlgItem(page, kRestoreDefaults)) ShowWindow(button, SW_HIDE);
    }
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandAboutSheet(page, ui, wParam); return TRUE;
    case WM_NOTIFY: return AnswerAboutNotify(page, ui, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM:
      if (wParam != kLogo) return FALSE;
      DrawLogo(ui, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), ABOUT_LOGO_BITMAP);
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}
