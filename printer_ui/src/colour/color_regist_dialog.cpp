/*
 * Stores the current unregistered colour setting under a name in ui->ColorTable, overwrites a
 * registered setting with it, or deletes one, and writes the table out after each change. The list
 * box shows the user entries in table order without gaps, so a list index plus
 * FIRST_USER_COLOR_ENTRY is the table index; registering and deleting both rely on this and
 * preserve it. The name field is subclassed by ColorEditBoxProc, which limits the name's length in
 * bytes. Its former procedure is kept in ui->ColorNameEditProc from WM_INITDIALOG until
 * WM_DESTROY.
 */
#include "colour/color_regist_dialog.h"

#include <algorithm>
#include <string>

#include "colour/color_names.h"
#include "colour/color_setting.h"
#include "module/registration_files.h"
#include "platform/kernel32.h"
#include "shared/epd.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "state/color_modes.h"
#include "state/resource_ids.h"

namespace {

enum : int {
  kFirstControl = 6001,
  kNames = 6002,
  kName = 6004,
  kRegister = 6005,
  kDelete = 6006,
  kModify = 6007,
  kClose = 6008,
  kLastControl = 6006,
};

constexpr int kMessageUnits = 512;
constexpr int kPasteUnits = 256;

std::u16string FieldText(HWND dialog) {
  HWND field = GetDlgItem(dialog, kName);
  if (field == nullptr) return {};
  const int length = GetWindowTextLengthW(field);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(field, text.data(), length + 1);
  // Cut to the units actually copied, which drops the terminator and copes with a text shorter
  // than announced.
  text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
  return text;
}

std::u16string ListText(HWND dialog, LRESULT index) {
  const LRESULT length =
      SendDlgItemMessageW(dialog, kNames, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // LB_GETTEXTLEN answers a negative value for an invalid index, which must not be used as a size.
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessageW(dialog, kNames, LB_GETTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

LRESULT ListCount(HWND dialog) { return SendDlgItemMessageW(dialog, kNames, LB_GETCOUNT, 0, 0); }

// The registered entry of the list's selection, or 0 without one.
DWORD SelectedEntry(HWND dialog) {
  const LRESULT selected = SendDlgItemMessageW(dialog, kNames, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR || selected < 0) return 0;
  // Index 2 stands for entry 6 + 2 = 8. Since user entries start above 0, 0 is free to mean that
  // nothing usable is selected.
  const DWORD entry = FIRST_USER_COLOR_ENTRY + static_cast<DWORD>(selected);
  return entry <= LAST_USER_COLOR_ENTRY ? entry : 0;
}

// Writes the whole table, not just the changed entry, so call it only once the change in ui is
// complete.
void WriteTable(const UiInfo* ui) {
  WriteCustomColorData(ui->hPrinter, EpdModuleFileName(ui->Epd, EpdModule::RegistColorModule),
                       ui->ColorTable);
}

// Setting the name field raises EN_CHANGE, which is ignored while Initialising is set. The buttons
// are therefore updated by an explicit call once the mark is cleared.
void Refill(HWND dialog, UiInfo* ui) {
  ui->Initialising = 1;
  RegistColorSettingListBox(dialog, ui->ColorTable, FIRST_USER_COLOR_ENTRY, ui->CustomColorMode);
  ui->Initialising = 0;
  RegistColorMenuLink(dialog, ui);
}

void ShowDuplicateName(HWND dialog, const UiInfo* ui) {
  WCHAR text[kMessageUnits] = {};
  WCHAR caption[kMessageUnits] = {};
  LoadStringW(ui->hResource, DUPLICATE_COLOR_NAME_STRING, text, kMessageUnits);
  LoadStringW(ui->hResource, DUPLICATE_COLOR_NAME_CAPTION, caption, kMessageUnits);
  MessageBoxW(dialog, text, caption, MB_OK);
}

void EnableControl(HWND dialog, int id, bool enable) {
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// Beeps and returns without calling the field's former procedure, so the refused message has no
// effect on the text.
LRESULT Refuse() {
  MessageBeep(REFUSED_KEY_BEEP);
  return 0;
}

// The field's text with its selection replaced by insert.
std::u16string Replaced(HWND edit, const std::u16string& insert) {
  const int length = GetWindowTextLengthW(edit);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), length + 1)));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Both ends are clamped to the text, so substr cannot throw. With "abcd", selection 1 to 3 and
  // insert "X", the result is "aXd"; with no selection, the insert goes in at the caret.
  const size_t from = std::min<size_t>(start, text.size());
  const size_t to = std::min<size_t>(std::max<size_t>(end, from), text.size());
  return text.substr(0, from) + insert + text.substr(to);
}

bool HasSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end;
}

}  // namespace

// Counts the bytes the text takes in the ANSI code page, where one character may need two or more.
// Passing no buffer makes the call return the size alone. An empty text is answered first because
// the call treats a length of 0 as an error.
int AnsiBytes(const std::u16string& text) {
  if (text.empty()) return 0;
  return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                             nullptr, nullptr);
}

void RegistColorSettingListBox(HWND dialog, const CustomColorData* table, DWORD firstEntry,
                               BYTE selectedNumber) {
  SendDlgItemMessageW(dialog, kNames, LB_RESETCONTENT, 0, 0);
  for (DWORD i = firstEntry; i <= UNREGISTERED_COLOR_ENTRY; ++i) {
    if (HasColorName(table[i])) {
      const std::u16string name = ColorNameOf(table[i]);
      SendDlgItemMessageW(dialog, kNames, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // The list ends before the entry that carries the unregistered number. The first test stops
    // the loop at the last entry without looking one further.
    if (i == UNREGISTERED_COLOR_ENTRY || table[i + 1].Number == UNREGISTERED_COLOR_NUMBER) break;
  }
  SendDlgItemMessageW(dialog, kNames, LB_SETCURSEL, 0, 0);
  std::u16string name;
  // The whole table is searched, not just the listed part, so a supplied or the unregistered
  // setting also shows its name. With no match the field is emptied.
  for (DWORD i = 0; i < COLOR_ENTRY_COUNT; ++i) {
    if (table[i].Number == selectedNumber) {
      name = ColorNameOf(table[i]);
      break;
    }
  }
  SetDlgItemTextW(dialog, kName, name.c_str());
}

void RegistColorMenuLink(HWND dialog, UiInfo* ui) {
  if (!ui->Permission) return;
  const LRESULT count = ListCount(dialog);
  // Registering needs both a free user entry and a name in the field, so this has to run again
  // after every change of the field or the list.
  EnableControl(
      dialog, kRegister,
      count < static_cast<LRESULT>(MOST_USER_COLOR_ENTRIES) && !FieldText(dialog).empty());
  EnableControl(dialog, kDelete, count > 0);
  EnableControl(dialog, kModify, count > 0);
}

void InitColorRegistDlg(HWND dialog, UiInfo* ui) {
  Refill(dialog, ui);
  // Has to follow Refill, which uses the controls and sets the buttons.
  if (!ui->Permission) DisableControl(dialog, kFirstControl, kLastControl);
}

// Returns 1 once the setting is stored and 0 when nothing was changed.
BOOL RegistColorSetting(HWND dialog, UiInfo* ui) {
  const std::u16string name = FieldText(dialog);
  if (name.empty()) return 0;
  // The name must be new in the whole table, supplied and unregistered entries included, because
  // the colour page finds a chosen setting by its name and takes the first match.
  for (const CustomColorData& entry : ui->ColorTable) {
    if (ColorNameOf(entry) == name) {
      ShowDuplicateName(dialog, ui);
      return 0;
    }
  }
  const LRESULT count = ListCount(dialog);
  // The ten user entries are all taken: entry 16 is never written over.
  if (count < 0 || count >= static_cast<LRESULT>(MOST_USER_COLOR_ENTRIES)) return 0;
  // The number of listed names leads to the first free entry: with three registered, 6 + 3 = 9. A
  // gap among the named entries would make this overwrite one of them.
  const DWORD index = FIRST_USER_COLOR_ENTRY + static_cast<DWORD>(count);
  CustomColorData& entry = ui->ColorTable[index];
  SetColorName(&entry, name);
  StoreCustromColor(&entry, &ui->UnregisteredColor);
  // Set before Refill, which puts the name of the chosen setting into the field.
  ui->CustomColorMode = static_cast<BYTE>(index);
  Refill(dialog, ui);
  WriteTable(ui);
  return 1;
}

// Removes the selected entry and closes the gap by moving the later ones down. Deleting 7 moves 8
// to 7, 9 to 8 and so on, up to the last user entry.
BOOL DeleteColorSetting(HWND dialog, UiInfo* ui) {
  const DWORD removed = SelectedEntry(dialog);
  if (removed == 0) return 0;
  CustomColorData* table = ui->ColorTable;
  DWORD at = removed;
  for (; at < UNREGISTERED_COLOR_ENTRY && table[at + 1].Number != UNREGISTERED_COLOR_NUMBER; ++at) {
    // The Number belongs to the place in the table and not to the setting, so it is put back after
    // the copy.
    const BYTE number = table[at].Number;
    table[at] = table[at + 1];
    table[at].Number = number;
  }
  // The last place now repeats the one below it, or is the removed entry itself; without a name it
  // counts as free.
  SetColorName(&table[at], u"");
  // The chosen setting may have been deleted or moved to another number, so the choice falls back
  // to the unregistered one.
  ui->CustomColorMode = CUSTOM_COLOR_UNREGISTERED;
  Refill(dialog, ui);
  WriteTable(ui);
  return 1;
}

BOOL ModifyColorSetting(HWND dialog, UiInfo* ui) {
  const DWORD entry = SelectedEntry(dialog);
  if (entry == 0) return 0;
  // Replaces the colour values of the selected entry. The list needs no refill, as the dialog
  // closes after a successful change.
  StoreCustromColor(&ui->ColorTable[entry], &ui->UnregisteredColor);
  ui->CustomColorMode = static_cast<BYTE>(entry);
  WriteTable(ui);
  return 1;
}

void CommandColorRegistDlg(HWND dialog, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kNames && code == LBN_SELCHANGE) {
    const LRESULT selected = SendDlgItemMessageW(dialog, kNames, LB_GETCURSEL, 0, 0);
    if (selected >= 0) SetDlgItemTextW(dialog, kName, ListText(dialog, selected).c_str());
    return;
  }
  if (id == kName && code == EN_CHANGE) {
    RegistColorMenuLink(dialog, ui);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kRegister:
      // When the name is refused the dialog stays open, so the user can type another.
      if (RegistColorSetting(dialog, ui)) EndDialog(dialog, kRegister);
      break;
    // The dialog stays open here, with the list already refilled, so that several settings can be
    // deleted in turn.
    case kDelete: DeleteColorSetting(dialog, ui); break;
    case kModify:
      if (ModifyColorSetting(dialog, ui)) EndDialog(dialog, kModify);
      break;
    case IDCANCEL:
    case kClose: EndDialog(dialog, id); break;
    default: break;
  }
}

LRESULT ColorEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->ColorNameEditProc == nullptr) {
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  switch (message) {
    case WM_CHAR:
      // Control characters that edit the field, rather than add to it, skip the length test.
      if (IsPassingControlCharacter(wParam)) break;
      // The test is made on the text as it would be after the key, so typing over a selection
      // still works in a full field.
      if (AnsiBytes(Replaced(edit, std::u16string(1, static_cast<char16_t>(wParam)))) >
          COLOR_NAME_MOST_BYTES) {
        return Refuse();
      }
      break;
    case WM_PASTE: {
      WCHAR pasted[kPasteUnits];
      const long length = ClipboardText(edit, pasted, kPasteUnits);
      if (length < 0) break;  // nothing to paste
      // A text that reaches the buffer's size is refused before a string is built from it, since
      // the buffer holds no more than kPasteUnits units.
      if (length >= kPasteUnits ||
          AnsiBytes(Replaced(edit, std::u16string(pasted, static_cast<size_t>(length)))) >
              COLOR_NAME_MOST_BYTES) {
        return Refuse();
      }
      break;
    }
    case WM_CUT:
    case WM_COPY:
      // With nothing selected there is nothing to cut or copy, and the user hears the same beep as
      // for a refused key.
      if (!HasSelection(edit)) return Refuse();
      break;
    default: break;
  }
  return CallWindowProcW(ui->ColorNameEditProc, edit, message, wParam, lParam);
}

INT_PTR ColorRegistProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachDialogUiInfo(dialog, lParam);
    if (HWND edit = GetDlgItem(dialog, kName)) {
      // The former procedure is kept because ColorEditBoxProc passes on to it whatever it does not
      // refuse.
      ui->ColorNameEditProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ColorEditBoxProc)));
    }
    InitColorRegistDlg(dialog, ui);
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandColorRegistDlg(dialog, ui, wParam); return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY:
      // The dialog gets WM_DESTROY while its child windows still exist, so the field can be given
      // back its own procedure for its last messages.
      if (HWND edit = GetDlgItem(dialog, kName)) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui->ColorNameEditProc));
      }
      ui->ColorNameEditProc = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

// Runs the dialog modally and returns the id given to EndDialog: kRegister, kModify, kClose or
// IDCANCEL. The UiInfo travels through lParam to WM_INITDIALOG and must outlive the call.
INT_PTR ShowColorRegistDialog(HWND parent, UiInfo* ui) {
  return DialogBoxParamW(ui->hResource, MAKEINTRESOURCEW(COLOR_REGIST_TEMPLATE), parent,
                         ColorRegistProc, reinterpret_cast<LPARAM>(ui));
}
