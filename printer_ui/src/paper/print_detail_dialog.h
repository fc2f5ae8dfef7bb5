// The print detail dialog (template 3500), opened from the paper page: binding edge and
// margin, the page orders of two and four pages a sheet, and the frame lines around them.
// It edits UiInfo in place; its caller keeps the fields Binding through MarginSpin and puts
// them back when the dialog does not end with OK. On OK the pages-per-sheet choice moves to
// the order chosen, so that the paper page's layout list (one page and the two chosen
// orders) still holds it.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// Shows the dialog modally over parent: IDOK or IDCANCEL (-1 when it cannot be shown).
INT_PTR ShowPrintDetailDialog(HWND parent, UiInfo* info);

INT_PTR PrintDetailProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void InitPrintDetailDlg(HWND dialog, UiInfo* ui);
void SavePrintDetailDlg(HWND dialog, UiInfo* ui);
void CommandPrintDetailDlg(HWND dialog, UiInfo* ui, WPARAM wParam);
// The frame's line type follows its switch; the order buttons show the chosen orders.
void MenulinkPrintDetail(HWND dialog, UiInfo* ui);
void SetLayout2Icon(HWND dialog, const UiInfo* ui);
// The four-page pictures of the orientation (landscape or portrait).
void SetLayout4Icon(HWND dialog, const UiInfo* ui);
// Binding, margin, orders and frame from the driver's default job settings.
void PrintDetailSetDefault(UiInfo* ui);
