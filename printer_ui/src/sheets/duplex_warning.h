// The duplex-memory warning (template 9100): printing both sides at 600 dpi needs the
// printer's memory expansion. Its check box switches the warning off for every later sheet
// of every application ([Duplex Memory] Display "Off" in WIN.INI).
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR DupWarningProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void InitDupWarningDlg(HWND dialog, UiInfo* ui);
void SaveDupWarning(HWND dialog, UiInfo* ui);
void CommandDupWarningDlg(HWND dialog, UiInfo* ui, WPARAM wParam);

// Shows the warning modally over parent's window; IDOK or IDCANCEL (-1 when it cannot be
// shown).
INT_PTR ShowDuplexMemoryWarning(HWND parent, UiInfo* ui);
