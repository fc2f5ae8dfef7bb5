// The custom paper size dialog (template 4500): width and length in millimetres or inches,
// kept in UiInfo in both units at once (hundredths of a millimetre and of an inch), checked
// against the device's limits at every change. A value the user did not touch keeps its exact
// other unit when the dialog ends with OK. It edits UiInfo in place; the paper page saves the
// custom size first and puts it back when the dialog is cancelled.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR CustomSizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void InitCustomSizeDlg(HWND dialog, UiInfo* ui);
// Reads both fields in the unit chosen and stores the four values (each clamped into its
// limits) and the unit. With validate, 0 when a value entered lies outside its limits.
BOOL SaveCustomSizeDlg(HWND dialog, UiInfo* ui, BOOL validate);
void CommandCustomSizeDlg(HWND dialog, UiInfo* ui, WPARAM wParam);
// Units, limits and the shape picture of the unit chosen; with rewrite also both fields.
void MenulinkCustomSize(HWND dialog, UiInfo* ui, BOOL rewrite);

// Shows the dialog modally over parent: IDOK or IDCANCEL (-1 when it cannot be shown).
INT_PTR ShowCustomSizeDialog(HWND parent, UiInfo* ui);
