// The key filters of the custom size dialog's width and length fields: the characters of
// string 9002, never its first one (the point) in first place, and no more digits than the
// unit shows: three before the point and one after it in millimetres, two and two in inches.
// Refused keystrokes and pastes beep and are dropped.
#pragma once

#include "platform/winuser.h"

LRESULT WidthEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT LengthEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// True when a size text keeps to the digits the unit allows (millimetres or inches): the
// characters before the first point, and those after it other than points.
bool SizeTextFits(LPCWSTR text, bool millimetres);
