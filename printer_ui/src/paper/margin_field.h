// The binding-margin field of the print detail dialog: the margin shown with its sign ("+5",
// "0", "-5"), read back with an optional sign, and the rules of what may be typed into it.
#pragma once

#include <cstddef>

#include "platform/winuser.h"
#include "shared/epd.h"

// "+%d" above 0, "%d" otherwise, terminated within units.
void FormatMargin(LONG value, LPWSTR text, size_t units);
// The text as a number with an optional leading "+" or "-" ("", "+" and "-" read 0), taken
// up to the first character that is not a digit; numbers too large read as the largest.
LONG ReadMargin(LPCWSTR text);
// Whether the field may hold text: only allowed characters, a sign only first, no leading
// "0" unless it is all there is, no "0" after a sign, and a value inside range.
bool IsMarginText(LPCWSTR text, LPCWSTR allowed, int allowedCount, const EditRange& range);

// Subclass procedure of the margin field. While the spin button is changing the margin
// (UiInfo's MarginSpin is 1) it passes nothing on, so that the number the up-down control
// writes does not replace the signed text.
LRESULT MarginEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// The characters allowed in the margin field.
inline constexpr UINT MARGIN_CHARACTERS_STRING = 9003;
