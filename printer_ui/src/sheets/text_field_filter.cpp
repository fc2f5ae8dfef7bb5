#include "sheets/text_field_filter.h"

#include "platform/kernel32.h"
#include "sheets/control_routines.h"
#include "state/resource_ids.h"

namespace {

// Longest list of allowed characters, and longest paste, that the filter reads.
constexpr int kAllowedUnits = 256;
constexpr int kPasteUnits = 256;

LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

struct FieldState {
  int length;
  int selectionStart;
  int selectionEnd;
};

FieldState StateOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {GetWindowTextLengthW(edit), static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace

bool IsPassingControlCharacter(WPARAM code) {
  return code == 3 || code == 8 || code == 22 || code == 24 || code == 26;
}

long ClipboardText(HWND owner, LPWSTR text, size_t units) {
  if (!OpenClipboard(owner)) return -1;
  long length = -1;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const size_t most = GlobalSize(block) / sizeof(WCHAR);
    if (const auto* data = static_cast<const WCHAR*>(GlobalLock(block))) {
      size_t n = 0;
      while (n < most && data[n] != 0) ++n;
      length = static_cast<long>(n);
      if (n < units) {
        for (size_t i = 0; i < n; ++i) text[i] = data[i];
        text[n] = 0;
      }
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return length;
}

LRESULT FilterTextField(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                        const TextFieldRules& rules) {
  switch (message) {
    case WM_CHAR: {
      if (IsPassingControlCharacter(wParam)) break;
      WCHAR allowed[kAllowedUnits];
      const int choices = LoadStringW(rules.resources, rules.allowedString, allowed, kAllowedUnits);
      const WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      const FieldState field = StateOf(edit);
      const bool selection = field.selectionStart != field.selectionEnd;
      const int result = field.length - (field.selectionEnd - field.selectionStart) + 1;
      if ((field.length >= rules.mostCharacters && !selection) ||
          !ConfirmWideString(typed, allowed, 1, choices) || result > rules.mostCharacters) {
        return Refuse();
      }
      break;
    }
    case WM_CUT:
    case WM_COPY: {
      const FieldState field = StateOf(edit);
      if (field.selectionStart == field.selectionEnd) return Refuse();
      break;
    }
    case WM_PASTE: {
      WCHAR pasted[kPasteUnits];
      const long length = ClipboardText(edit, pasted, kPasteUnits);
      if (length < 0) break;  // nothing to paste
      const FieldState field = StateOf(edit);
      const long result = field.length - (field.selectionEnd - field.selectionStart) + length;
      if (length >= kPasteUnits || result > rules.mostCharacters) return Refuse();
      WCHAR allowed[kAllowedUnits];
      const int choices = LoadStringW(rules.resources, rules.allowedString, allowed, kAllowedUnits);
      if (!ConfirmWideString(pasted, allowed, static_cast<int>(length), choices)) return Refuse();
      break;
    }
    default: break;
  }
  return CallWindowProcW(previous, edit, message, wParam, lParam);
}
