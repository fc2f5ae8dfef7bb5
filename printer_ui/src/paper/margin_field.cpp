#include "paper/margin_field.h"

#include <string>

#include "platform/text.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "state/resource_ids.h"
#include "state/ui_info.h"

namespace {

constexpr int kAllowedUnits = 64;
constexpr int kFieldUnits = 64;
constexpr LONG kLargest = 0x7FFFFFFF;

bool IsSign(WCHAR c) { return c == u'+' || c == u'-'; }

LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

// The field's text with insert put over its selection, judged by the rules.
bool Accepts(HWND edit, const UiInfo* ui, LPCWSTR insert, int length) {
  WCHAR allowed[kAllowedUnits];
  const int choices = LoadStringW(ui->hResource, MARGIN_CHARACTERS_STRING, allowed, kAllowedUnits);
  if (choices <= 0) return false;
  WCHAR text[kFieldUnits];
  GetWindowTextW(edit, text, kFieldUnits);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  WCHAR result[kFieldUnits * 2];
  if (!InsertWideString(result, sizeof result / sizeof result[0], text, static_cast<int>(start),
                        static_cast<int>(end), insert, length)) {
    return false;
  }
  return IsMarginText(result, allowed, choices, ui->Epd->Binding);
}

}  // namespace

void FormatMargin(LONG value, LPWSTR text, size_t units) {
  const std::string shown = (value > 0 ? "+" : "") + std::to_string(value);
  platform::CopyWide(text, units, platform::ToUtf16(shown));
}

LONG ReadMargin(LPCWSTR text) {
  size_t i = 0;
  const bool negative = text[0] == u'-';
  if (IsSign(text[0])) ++i;
  LONG n = 0;
  for (; text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const LONG digit = text[i] - u'0';
    if (n > (kLargest - digit) / 10) {
      n = kLargest;
      break;
    }
    n = n * 10 + digit;
  }
  return negative ? -n : n;
}

bool IsMarginText(LPCWSTR text, LPCWSTR allowed, int allowedCount, const EditRange& range) {
  if (!ConfirmWideString(text, allowed, -1, allowedCount)) return false;
  size_t length = 0;
  while (text[length] != 0) ++length;
  for (size_t i = 1; i < length; ++i) {
    if (IsSign(text[i])) return false;
  }
  if (length > 1 && text[0] == u'0') return false;
  if (length > 1 && IsSign(text[0]) && text[1] == u'0') return false;
  const LONG value = ReadMargin(text);
  return value >= range.Min && value <= range.Max;
}

LRESULT MarginEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->BindingMarginEditProc == nullptr) {
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  if (ui->MarginSpin == 1) return 0;
  switch (message) {
    case WM_CHAR: {
      if (IsPassingControlCharacter(wParam)) break;
      const WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      if (!Accepts(edit, ui, typed, 1)) return Refuse();
      break;
    }
    case WM_PASTE: {
      WCHAR pasted[kFieldUnits];
      const long length = ClipboardText(edit, pasted, kFieldUnits);
      if (length < 0) break;
      if (length >= kFieldUnits || !Accepts(edit, ui, pasted, static_cast<int>(length))) {
        return Refuse();
      }
      break;
    }
    case WM_CUT:
    case WM_COPY: {
      DWORD start = 0, end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      if (start == end) return Refuse();
      break;
    }
    default: break;
  }
  return CallWindowProcW(ui->BindingMarginEditProc, edit, message, wParam, lParam);
}
