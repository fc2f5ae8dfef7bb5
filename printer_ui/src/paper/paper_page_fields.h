// The key filters of the paper page's two fields. Refused keystrokes and pastes beep and are
// dropped; the field keeps its text.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// Copies: only the characters of string 9001, never its first character in first place, and
// the text that results must read as a number of copies the device allows.
LRESULT EditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
// The paper-change message: at most 4 of the characters of string 9000.
LRESULT PaperChangeEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// True when text, inserted over the copies field's selection, is accepted by its filter.
bool AcceptsCopiesInsert(HWND edit, const UiInfo* ui, LPCWSTR text, int length);
