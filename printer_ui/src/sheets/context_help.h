// Context help of every page and dialog: the table of (control id, help context id) pairs
// that the help file is opened with, and the routine that opens it.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// Pairs (control id, context id), ended by (0, 0). One table for every dialog: a control id
// means the same control wherever it appears.
extern const DWORD* const dwContextHelpIDTable;

// Opens the help file (the EPD file's HelpModule, beside the printer driver's data file) on
// window with the help command (HELP_WM_HELP for a control's pop-up help, HELP_CONTEXTMENU
// for the context menu) and the table.
void ShowHelp(HWND window, const UiInfo* ui, UINT command, const DWORD* table);

// A dialog procedure's answer to WM_HELP and WM_CONTEXTMENU: help on the control the request
// names. TRUE when the message was one of them.
BOOL AnswerHelpRequest(const UiInfo* ui, UINT message, WPARAM wParam, LPARAM lParam);
