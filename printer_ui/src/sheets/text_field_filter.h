// The key filter of the short message fields (the user-information message, the paper-change
// message): a subclassed edit control takes only characters of a resource string and at most
// a number of them, by typing and by pasting. Refused keystrokes and pastes beep and are
// dropped.
#pragma once

#include <cstddef>

#include "platform/winuser.h"

struct TextFieldRules {
  HINSTANCE resources;
  UINT allowedString;  // resource string of the allowed characters
  int mostCharacters;
};

// The subclass procedure's work: filters the message, hands what passes to previous.
LRESULT FilterTextField(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                        const TextFieldRules& rules);

// The length of the clipboard's Unicode text, copied terminated into text when it is shorter
// than units; -1 when the clipboard holds no Unicode text.
long ClipboardText(HWND owner, LPWSTR text, size_t units);

// Control characters that reach an edit control unfiltered: copy, backspace, paste, cut and
// undo (the edit control turns them into its clipboard and undo messages, which are filtered
// in their turn).
bool IsPassingControlCharacter(WPARAM code);
