// The font-size field of the stamp dialog: digits only, no leading zero, never a size above
// the device's largest; on leaving it the size is held to the device's range.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "stamp/stamp_dialog.h"
#include "state/resource_ids.h"

namespace {

constexpr int kAllowedUnits = 64;
constexpr int kPasteUnits = 64;
constexpr int kFieldUnits = 16;
constexpr int kLeastFieldLength = 2;

LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

// The field's leading digits as a number (0 for none); a number too large for a LONG reads
// as the largest one.
LONG NumberOf(const WCHAR* text) {
  constexpr LONG kLargest = 0x7FFFFFFF;
  LONG n = 0;
  for (size_t i = 0; text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const LONG digit = text[i] - u'0';
    if (n > (kLargest - digit) / 10) return kLargest;
    n = n * 10 + digit;
  }
  return n;
}

// Whether inserting text over the selection leaves a size the field may hold. The edit
// control cuts an insert to its text limit itself; what it would keep is judged.
bool Accepts(HWND edit, const UiInfo* ui, const WCHAR* insert, int length) {
  WCHAR allowed[kAllowedUnits];
  const int choices =
      LoadStringW(ui->hResource, FONT_SIZE_CHARACTERS_STRING, allowed, kAllowedUnits);
  if (choices <= 0 || !ConfirmWideString(insert, allowed, length, choices)) return false;
  WCHAR text[kFieldUnits + 1];
  const int held = GetWindowTextW(edit, text, kFieldUnits + 1);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const int limit = static_cast<int>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  const int kept = held - static_cast<int>(end - start);
  const int taken = std::max(0, std::min(length, limit - kept));
  if (taken == 0) return true;                              // the control drops it
  if (start == 0 && insert[0] == allowed[0]) return false;  // no leading zero
  WCHAR result[kFieldUnits * 2 + 2];
  if (!InsertWideString(result, sizeof result / sizeof result[0], text, static_cast<int>(start),
                        static_cast<int>(end), insert, taken)) {
    return false;
  }
  return NumberOf(result) <= ui->Epd->FontSize.Max;
}

// The size written back into the device's range when the field is left.
void ClampField(HWND edit, const UiInfo* ui) {
  WCHAR text[kFieldUnits + 1];
  GetWindowTextW(edit, text, kFieldUnits + 1);
  const LONG low = ui->Epd->FontSize.Min;
  const LONG size = std::clamp(NumberOf(text), low, std::max(low, ui->Epd->FontSize.Max));
  SetWindowTextW(edit, platform::ToUtf16(std::to_string(size)).c_str());
}

}  // namespace

int FontSizeFieldLength(const EpdInfo* model) {
  int digits = 1;
  for (LONG most = std::max<LONG>(model->FontSize.Max, 0); most >= 10; most /= 10) ++digits;
  return std::max(digits, kLeastFieldLength);
}

LRESULT FontSizeEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->StampFontSizeEditProc == nullptr) {
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  switch (message) {
    case WM_CHAR: {
      if (IsPassingControlCharacter(wParam)) break;
      const WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      if (!Accepts(edit, ui, typed, 1)) return Refuse();
      break;
    }
    case WM_PASTE: {
      WCHAR pasted[kPasteUnits];
      const long length = ClipboardText(edit, pasted, kPasteUnits);
      if (length < 0) break;
      if (length >= kPasteUnits ||
          (length > 0 && !Accepts(edit, ui, pasted, static_cast<int>(length)))) {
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
    case WM_KILLFOCUS: ClampField(edit, ui); break;
    default: break;
  }
  return CallWindowProcW(ui->StampFontSizeEditProc, edit, message, wParam, lParam);
}
