/*
 * Filters the messages of two edit controls before the controls' own window procedures see them.
 * For the copies field, the text that a keystroke or paste would leave is built first and judged
 * as a whole; what passes goes on to the procedure stored in UiInfo, and what fails ends in
 * Refuse. The paper-change field leaves that decision to the shared text filter. While no earlier
 * procedure is stored, both fall back to DefWindowProcW.
 */
#include "paper/paper_page_fields.h"

#include <iterator>

#include "paper/paper_page_controls.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "state/resource_ids.h"

namespace {

constexpr int kAllowedUnits = 64;
constexpr int kPasteUnits = 256;
constexpr int kFieldUnits = 64;

// Returning 0 without calling the control's own procedure is what drops the message.
LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

bool HasSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end;
}

// True when text is a number within range (digits only, at least one).
bool IsCopiesNumber(LPCWSTR text, const EditRange& range) {
  if (text[0] == 0) return false;
  LONGLONG value = 0;
  for (const WCHAR* c = text; *c != 0; ++c) {
    if (*c < u'0' || *c > u'9') return false;
    value = value * 10 + (*c - u'0');
    // Checking after each digit stops a long text before value can overflow. With a Max of 99,
    // "1000" already fails at its third digit.
    if (value > range.Max) return false;
  }
  return value >= range.Min;
}

}  // namespace

bool AcceptsCopiesInsert(HWND edit, const UiInfo* ui, LPCWSTR text, int length) {
  WCHAR allowed[kAllowedUnits];
  const int choices = LoadStringW(ui->hResource, COPIES_CHARACTERS_STRING, allowed, kAllowedUnits);
  if (choices <= 0 || !ConfirmWideString(text, allowed, length, choices)) return false;
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start == 0 && length > 0 && text[0] == allowed[0]) return false;
  WCHAR field[kFieldUnits];
  // A longer text would be cut off by the copy below, and the check would then judge a number the
  // field does not hold.
  if (GetWindowTextLengthW(edit) >= kFieldUnits) return false;
  GetWindowTextW(edit, field, kFieldUnits);
  // Room for the worst case: 63 units of field text, 255 pasted ones and the terminator make 319
  // of 320.
  WCHAR result[kFieldUnits + kPasteUnits];
  if (!InsertWideString(result, std::size(result), field, static_cast<int>(start),
                        static_cast<int>(end), text, length)) {
    return false;
  }
  return IsCopiesNumber(result, ui->Epd->Copies);
}

LRESULT EditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->CopiesEditProc == nullptr) {
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  switch (message) {
    case WM_CHAR: {
      if (IsPassingControlCharacter(wParam)) break;
      const WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      if (!AcceptsCopiesInsert(edit, ui, typed, 1)) return Refuse();
      break;
    }
    case WM_CUT:
    case WM_COPY:
      if (!HasSelection(edit)) return Refuse();
      break;
    case WM_PASTE: {
      WCHAR pasted[kPasteUnits];
      const long length = ClipboardText(edit, pasted, kPasteUnits);
      if (length < 0) break;  // nothing to paste
      // A text too long for the buffer is refused outright, not judged by the part that fits.
      if (length >= kPasteUnits ||
          !AcceptsCopiesInsert(edit, ui, pasted, static_cast<int>(length))) {
        return Refuse();
      }
      break;
    }
    default: break;
  }
  return CallWindowProcW(ui->CopiesEditProc, edit, message, wParam, lParam);
}

LRESULT PaperChangeEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->PaperChangeEditProc == nullptr) {
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  const TextFieldRules rules{ui->hResource, MESSAGE_CHARACTERS_STRING, PAPER_CHANGE_CHARACTERS};
  return FilterTextField(edit, message, wParam, lParam, ui->PaperChangeEditProc, rules);
}
