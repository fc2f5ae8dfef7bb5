/*
 * Runs a modal dialog that edits a byte record through a table of field descriptions.
 * RunAdjustmentDialog copies the record into a DialogState on its stack and passes the state's
 * address to AdjustmentProc, which keeps it in the window and fills the controls. From then on a
 * value moves from the working bytes into the number field through ShowValue and back through
 * CommitValue. The commit happens when the selection changes, the field loses focus or OK is
 * pressed. Only OK in an editable dialog copies the working bytes to the caller's record.
 */
#include "adjustment_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/kernel32.h"

HMODULE g_htuiModule = nullptr;

namespace {

// These numbers must match the ids in the module's dialog resource, since each control is reached
// by id alone.
enum : int {
  kTemplate = 100,
  kDescription = 108,
  kSetting = 102,
  kValue = 104,
  kValueUpDown = 105,
  kRange = 106,
  kDefaults = 107,
};

struct DialogState {
  const AdjustmentRequest* request;
  std::vector<BYTE> working;
  // Points into the request's field table, which must outlive the dialog.
  std::vector<const AdjustmentField*> shown;  // in list order
  int current = -1;                           // index into shown
  // Set while code writes to the controls, so that an EN_KILLFOCUS arriving meanwhile does not
  // commit a half-updated field.
  bool filling = false;
};

// Null until WM_INITDIALOG has stored the pointer; AdjustmentProc leaves messages that arrive
// earlier unhandled.
DialogState* StateOf(HWND dialog) {
  return reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

std::u16string Number(LONG value) {
  std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The value typed into the field, held to the shown value's range, goes into the working copy
// and back into the field (a value out of range or no number at all shows what was taken).
void CommitValue(HWND dialog, DialogState* state) {
  if (state->current < 0) return;
  const AdjustmentField& field = *state->shown[static_cast<size_t>(state->current)];
  BOOL translated = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(dialog, kValue, &translated, TRUE));
  LONG value = ReadField(state->working.data(), field);
  // In a field of 0 to 17, typing 40 stores 17. Empty or unreadable text leaves translated FALSE,
  // and the value already stored is kept.
  if (translated) value = std::clamp<LONG>(typed, field.minimum, field.maximum);
  WriteField(state->working.data(), field, value);
  state->filling = true;
  SetDlgItemInt(dialog, kValue, static_cast<UINT>(value), TRUE);
  SendDlgItemMessageW(dialog, kValueUpDown, UDM_SETPOS32, 0, value);
  state->filling = false;
}

// Makes index the current field and loads its stored value. It does not save the previous field,
// so a caller that wants the typed text kept must call CommitValue first.
void ShowValue(HWND dialog, DialogState* state, int index) {
  state->current = index;
  const AdjustmentField& field = *state->shown[static_cast<size_t>(index)];
  const LONG value = ReadField(state->working.data(), field);
  state->filling = true;
  // The range goes in before the position, because the control holds a position to the range it
  // has at that moment.
  SendDlgItemMessageW(dialog, kValueUpDown, UDM_SETRANGE32, static_cast<WPARAM>(field.minimum),
                      field.maximum);
  SendDlgItemMessageW(dialog, kValueUpDown, UDM_SETPOS32, 0, value);
  // The stored value is shown unclamped. A 0 in a field of 2500 to 65000 appears as 0 and becomes
  // 2500 at the next commit.
  SetDlgItemInt(dialog, kValue, static_cast<UINT>(value), TRUE);
  const std::u16string range =
      u"(" + Number(field.minimum) + u" to " + Number(field.maximum) + u")";
  SetDlgItemTextW(dialog, kRange, range.c_str());
  state->filling = false;
}

void Fill(HWND dialog, DialogState* state) {
  const AdjustmentRequest& r = *state->request;
  if (!r.caption.empty()) SetWindowTextW(dialog, r.caption.c_str());
  SetDlgItemTextW(dialog, kDescription, r.description.c_str());
  for (size_t i = 0; i < r.table.count; ++i) {
    const AdjustmentField& field = r.table.fields[i];
    if (r.monochrome && field.colourOnly) continue;
    const LRESULT at = SendDlgItemMessageW(dialog, kSetting, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(field.name));
    // Each entry carries its index into shown, which differs from its table index once colour-only
    // fields are skipped. For a monochrome device "White x" is entry 20 of the table but 2 in
    // shown.
    SendDlgItemMessageW(dialog, kSetting, CB_SETITEMDATA, static_cast<WPARAM>(at),
                        static_cast<LPARAM>(state->shown.size()));
    state->shown.push_back(&field);
  }
  SendDlgItemMessageW(dialog, kSetting, CB_SETCURSEL, 0, 0);
  if (!state->shown.empty()) ShowValue(dialog, state, 0);
  // The setting list stays enabled, so a read-only record can still be browsed.
  if (!r.editable) {
    for (int id : {kValue, kValueUpDown, kDefaults}) EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
}

void Command(HWND dialog, DialogState* state, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kSetting && code == CBN_SELCHANGE) {
    // Must run while current still names the old field; after ShowValue the typed number would be
    // stored under the new one.
    CommitValue(dialog, state);
    const LRESULT at = SendDlgItemMessageW(dialog, kSetting, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    ShowValue(dialog, state,
              static_cast<int>(SendDlgItemMessageW(dialog, kSetting, CB_GETITEMDATA,
                                                   static_cast<WPARAM>(at), 0)));
  } else if (id == kValue && code == EN_KILLFOCUS && !state->filling) {
    CommitValue(dialog, state);
  } else if (id == kDefaults && code == BN_CLICKED) {
    // Replaces every byte of the working copy, including fields that are not listed. Text typed
    // but not yet committed is dropped, since ShowValue then reloads the field.
    std::copy_n(state->request->defaults, state->request->size, state->working.begin());
    if (state->current >= 0) ShowValue(dialog, state, state->current);
  } else if (id == IDOK && code == BN_CLICKED) {
    if (!state->request->editable) {
      EndDialog(dialog, 0);
      return;
    }
    // OK can arrive while the number field still has focus, so its text is taken here before the
    // copy.
    CommitValue(dialog, state);
    std::copy(state->working.begin(), state->working.end(), state->request->record);
    EndDialog(dialog, 1);
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    EndDialog(dialog, 0);
  }
}

INT_PTR AdjustmentProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before Fill, because filling the controls can send messages back into this procedure,
    // which finds its state here.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    Fill(dialog, reinterpret_cast<DialogState*>(lParam));
    return TRUE;
  }
  DialogState* state = StateOf(dialog);
  if (state == nullptr) return FALSE;
  if (message == WM_COMMAND) {
    Command(dialog, state, wParam);
    return TRUE;
  }
  // An up-down step starts from the value typed into the field; the control writes the result
  // into the field itself, and it is taken at the next commit.
  if (message == WM_NOTIFY) {
    auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
    if (step == nullptr || step->hdr.code != UDN_DELTAPOS || state->current < 0) return FALSE;
    const AdjustmentField& field = *state->shown[static_cast<size_t>(state->current)];
    BOOL translated = FALSE;
    const int typed = static_cast<int>(GetDlgItemInt(dialog, kValue, &translated, TRUE));
    if (translated) step->iPos = std::clamp<LONG>(typed, field.minimum, field.maximum);
    // A zero result lets the up-down control carry out the step; nonzero would cancel it.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

LONG RunAdjustmentDialog(const AdjustmentRequest& request) {
  if (g_htuiModule == nullptr || request.record == nullptr || request.defaults == nullptr ||
      request.size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The state can live on the stack because DialogBoxParamW returns only after the dialog has
  // ended.
  DialogState state{
      &request, std::vector<BYTE>(request.record, request.record + request.size), {}, -1, false};
  const INT_PTR result = DialogBoxParamW(g_htuiModule, MAKEINTRESOURCEW(kTemplate), nullptr,
                                         AdjustmentProc, reinterpret_cast<LPARAM>(&state));
  return result < 0 ? -1 : static_cast<LONG>(result);
}
