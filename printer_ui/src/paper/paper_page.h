// The paper page of the document sheet (template 1000): paper size, print paper, source,
// media, orientation, pages per sheet, copies, duplex and the paper-change message, with the
// scaling, the orientation/layout picture and a summary of the other pages' settings. Its
// links keep the choices consistent after every change; the custom size, print detail and
// print mode dialogs open from it, and what they change is put back when they are cancelled.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR PaperSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

void InitPaperSheet(HWND page, UiInfo* ui);
void SavePaperSheet(HWND page, UiInfo* ui);
void CommandPaperSheet(HWND page, UiInfo* ui, WPARAM wParam);
