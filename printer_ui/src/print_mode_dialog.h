// The print mode dialog (template 4000): the resolution, and the device halftone data handed
// to the system's halftone adjustment. It edits UiInfo in place; its caller saves the fields
// it may change and puts them back unless it ends with OK.
#pragma once

#include "platform/winuser.h"
#include "ui_info.h"

// Shows the dialog modally over parent; IDOK or IDCANCEL (-1 when it cannot be shown).
INT_PTR ShowPrintModeDialog(HWND parent, UiInfo* info);
