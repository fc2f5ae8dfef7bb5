// The print detail dialog (template 3500): binding edge and margin, the page orders of two
// and four pages per sheet, and the frame lines around them. It edits UiInfo in place; its
// caller saves the fields it may change and puts them back unless it ends with OK.
#pragma once

#include "platform/winuser.h"
#include "ui_info.h"

// Shows the dialog modally over parent; IDOK or IDCANCEL (-1 when it cannot be shown).
INT_PTR ShowPrintDetailDialog(HWND parent, UiInfo* info);
