// The About page (template 3000): the logo and the driver's texts on both sheets, and on the
// document sheet the button that restores the driver's defaults on every page.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR AboutSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
void CommandAboutSheet(HWND page, UiInfo* ui, WPARAM wParam);
