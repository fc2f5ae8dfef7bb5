#include "paper/custom_size_fields.h"

#include <iterator>

#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "state/resource_ids.h"

namespace {

// The characters allowed in the size fields; the first of them may not lead.
constexpr UINT kSizeCharactersString = 9002;
constexpr int kAllowedUnits = 64;
constexpr int kPasteUnits = 256;
constexpr int kFieldUnits = 64;

LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

struct Selection {
  DWORD start = 0;
  DWORD end = 0;
};

Selection SelectionOf(HWND edit) {
  Selection s;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s.start),
               reinterpret_cast<LPARAM>(&s.end));
  return s;
}

// True when text, inserted over the field's selection, is accepted.
bool AcceptsInsert(HWND edit, const UiInfo* ui, LPCWSTR text, int length) {
  WCHAR allowed[kAllowedUnits];
  const int choices = LoadStringW(ui->hResource, kSizeCharactersString, allowed, kAllowedUnits);
  if (choices <= 0 || !ConfirmWideString(text, allowed, length, choices)) return false;
  const Selection selection = SelectionOf(edit);
  if (selection.start == 0 && length > 0 && text[0] == allowed[0]) return false;
  if (GetWindowTextLengthW(edit) >= kFieldUnits) return false;
  WCHAR field[kFieldUnits];
  GetWindowTextW(edit, field, kFieldUnits);
  WCHAR result[kFieldUnits + kPasteUnits];
  if (!InsertWideString(result, std::size(result), field, static_cast<int>(selection.start),
                        static_cast<int>(selection.end), text, length)) {
    return false;
  }
  return SizeTextFits(result, ui->SizeUnit == 1);
}

LRESULT FilterSizeField(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                        WNDPROC UiInfo::*previous) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->*previous == nullptr)
    return DefWindowProcW(edit, message, wParam, lParam);
  switch (message) {
    case WM_CHAR: {
      if (IsPassingControlCharacter(wParam)) break;
      const WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      if (!AcceptsInsert(edit, ui, typed, 1)) return Refuse();
      break;
    }
    case WM_CUT:
    case WM_COPY: {
      const Selection selection = SelectionOf(edit);
      if (selection.start == selection.end) return Refuse();
      break;
    }
    case WM_PASTE: {
      WCHAR pasted[kPasteUnits];
      const long length = ClipboardText(edit, pasted, kPasteUnits);
      if (length < 0) break;  // nothing to paste
      if (length >= kPasteUnits || !AcceptsInsert(edit, ui, pasted, static_cast<int>(length))) {
        return Refuse();
      }
      break;
    }
    default: break;
  }
  return CallWindowProcW(ui->*previous, edit, message, wParam, lParam);
}

}  // namespace

bool SizeTextFits(LPCWSTR text, bool millimetres) {
  int before = 0;
  int after = 0;
  bool point = false;
  for (const WCHAR* c = text; *c != 0; ++c) {
    if (!point && *c == u'.') {
      point = true;
    } else if (!point) {
      ++before;
    } else if (*c != u'.') {
      ++after;
    }
  }
  return millimetres ? before <= 3 && after <= 1 : before <= 2 && after <= 2;
}

LRESULT WidthEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  return FilterSizeField(edit, message, wParam, lParam, &UiInfo::CustomWidthEditProc);
}

LRESULT LengthEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  return FilterSizeField(edit, message, wParam, lParam, &UiInfo::CustomLengthEditProc);
}
