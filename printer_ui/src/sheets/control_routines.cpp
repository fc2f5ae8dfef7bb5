/*
 * Checks and splices wide text for edit fields, and wraps the window messages that fill, read,
 * enable and redraw dialog controls. The routines share no state: each finds its control again
 * from the dialog handle and id. Combo boxes carry their values as item data, so InsertComboBox
 * and GetComboBoxItem agree on a selection by value, not by label or position.
 */
#include "sheets/control_routines.h"

#include "platform/commctrl.h"

namespace {

size_t Length(LPCWSTR text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

// Stops at the first character that has no exact match in allowed: "12a" against "0123456789"
// fails at index 2. Empty text passes, as nothing in it can fail. An explicit length is used as
// given, without looking for a terminator, so it must lie within the buffer.
BOOL ConfirmWideString(LPCWSTR text, LPCWSTR allowed, int textLength, int allowedCount) {
  if (text == nullptr || allowed == nullptr) return 0;
  const size_t count = textLength < 0 ? Length(text) : static_cast<size_t>(textLength);
  const size_t choices = allowedCount < 0 ? Length(allowed) : static_cast<size_t>(allowedCount);
  for (size_t i = 0; i < count; ++i) {
    bool found = false;
    for (size_t k = 0; k < choices && !found; ++k) found = allowed[k] == text[i];
    if (!found) return 0;
  }
  return 1;
}

BOOL InsertWideString(LPWSTR out, size_t outUnits, LPCWSTR text, int start, int end, LPCWSTR insert,
                      int insertLength) {
  if (out == nullptr || outUnits == 0) return 0;
  // Emptied before the other checks, so that every later refusal leaves a terminated string. For
  // the same reason out must not be the buffer of text or insert.
  out[0] = 0;
  if (text == nullptr || insert == nullptr) return 0;
  const size_t length = Length(text);
  // With 0 <= start <= end <= length, the unsigned subtraction for total cannot wrap.
  if (start < 0 || end < start || static_cast<size_t>(end) > length) return 0;
  const size_t inserted = insertLength < 0 ? Length(insert) : static_cast<size_t>(insertLength);
  // Replacing [1, 3) of "abcd" with "XYZ" gives 4 - 2 + 3 = 5 characters, "aXYZd", and needs 6
  // units with the terminator.
  const size_t total = length - static_cast<size_t>(end - start) + inserted;
  if (total + 1 > outUnits) return 0;
  size_t n = 0;
  for (int i = 0; i < start; ++i) out[n++] = text[i];
  for (size_t i = 0; i < inserted; ++i) out[n++] = insert[i];
  for (size_t i = static_cast<size_t>(end); i < length; ++i) out[n++] = text[i];
  out[n] = 0;
  return 1;
}

void DisableControl(HWND dialog, int first, int last) {
  for (int id = first; id <= last; ++id) {
    // Ids in the range that have no control are skipped, so a range may have gaps.
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, FALSE);
  }
}

LONG GetComboBoxItem(HWND dialog, int id) {
  const LRESULT selected = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return static_cast<LONG>(CB_ERR);
  return static_cast<LONG>(
      SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

void InsertComboBox(HWND dialog, int id, const ListItem* list, LONG value) {
  SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
  LRESULT chosen = 0;
  for (const ListItem* item = list; item != nullptr; item = item->next) {
    const LRESULT at =
        SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->Label));
    // CB_ERR and CB_ERRSPACE are both negative; an item that was not added must not have its data
    // set at that index.
    if (at < 0) continue;
    SendDlgItemMessageW(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at),
                        static_cast<LPARAM>(item->Value));
    // If several items share the value, the last one added is selected.
    if (item->Value == value) chosen = at;
  }
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void SetCheckButton(HWND dialog, int id, LONG value) {
  CheckDlgButton(dialog, id, value == 1 ? BST_CHECKED : BST_UNCHECKED);
}

LONG GetCheckButton(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

int GetCheckRadioButtonID(HWND dialog, int first, int last) {
  for (int id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id;
  }
  return last + 1;
}

void SetScroll(HWND dialog, int id, int minimum, int maximum, int position) {
  HWND bar = GetDlgItem(dialog, id);
  if (bar == nullptr) return;
  // The range is set without drawing; the position call after it repaints the bar once for both.
  SetScrollRange(bar, SB_CTL, minimum, maximum, FALSE);
  SetScrollPos(bar, SB_CTL, position, TRUE);
}

void SetSlider(HWND dialog, int id, int minimum, int maximum, int position) {
  SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE,
                      MAKELONG(static_cast<WORD>(minimum), static_cast<WORD>(maximum)));
  SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

void SetSpinCtrl(HWND dialog, int upDownId, int buddyId, int minimum, int maximum, int value) {
  SendDlgItemMessageW(dialog, upDownId, UDM_SETBUDDY,
                      reinterpret_cast<WPARAM>(GetDlgItem(dialog, buddyId)), 0);
  // UDM_SETRANGE takes the maximum in the low word, the reverse of TBM_SETRANGE in SetSlider. Both
  // messages carry 16-bit limits.
  SendDlgItemMessageW(dialog, upDownId, UDM_SETRANGE, 0,
                      MAKELONG(static_cast<WORD>(maximum), static_cast<WORD>(minimum)));
  SetDlgItemInt(dialog, buddyId, static_cast<UINT>(value), TRUE);
}

void InvalidateButton(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return;
  InvalidateRect(control, nullptr, FALSE);
  UpdateWindow(control);
}
