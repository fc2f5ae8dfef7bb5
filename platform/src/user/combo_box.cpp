// Combo box: a drop-down list with item data, with or without an edit field (a child edit
// control with id COMBO_EDIT_ID), owner-drawn items of a fixed height.
#include <algorithm>

#include "list_items.h"
#include "platform/text.h"

namespace platform::user {
namespace {

// Runs a combo box on the ListState of its window: items, selection, dropped flag and an optional
// child edit. ComboBoxProc takes the messages and leaves item storage and searching to the shared
// list helpers. Changes made by program go through SetSelection, which does not tell the parent,
// whereas choices of the user go through UserSelectComboItem, which does. Text the combo writes
// into its edit field is bracketed by editNotifyMuted, so that the edit's own notifications are
// not taken for typing.
bool HasStrings(const Window* w) {
  return !(w->style & CBS_OWNERDRAWFIXED) || (w->style & CBS_HASSTRINGS);
}

bool HasEdit(const Window* w) { return w->list.edit != nullptr; }

// Shows the selected item in the edit field without telling the parent.
void ShowSelection(Window* w) {
  if (!HasEdit(w)) return;
  HWND self = w->handle;
  HWND edit = w->list.edit;
  std::u16string text;
  if (w->list.selected >= 0) text = w->list.items[static_cast<size_t>(w->list.selected)].text;
  // Without the mute, an EN_CHANGE caused by this text would come back through WM_COMMAND and
  // reset the selection that is being shown.
  w->list.editNotifyMuted = true;
  SetWindowTextW(edit, text.c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  // The messages above can run code that destroys the combo box, so it is looked up again before
  // its state is touched.
  if (Window* live = FindLive(self)) live->list.editNotifyMuted = false;
}

// Stores the selection and brings the edit field in line with it. An index outside the list clears
// the selection and gives CB_ERR: with three items, 2 is selected, while 3 and -1 both clear.
int SetSelection(Window* w, intptr_t index) {
  int count = static_cast<int>(w->list.items.size());
  w->invalid = true;
  if (index < 0 || index >= count) {
    w->list.selected = -1;
    ShowSelection(w);
    return static_cast<int>(CB_ERR);
  }
  w->list.selected = static_cast<int>(index);
  ShowSelection(w);
  return static_cast<int>(index);
}

void SetDropped(Window* w, bool dropped) {
  // Asking for the state the list is already in sends no second CBN_DROPDOWN or CBN_CLOSEUP.
  if (w->list.dropped == dropped) return;
  w->list.dropped = dropped;
  w->invalid = true;
  NotifyParent(w, dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
}

}  // namespace

// The user picks an item (from the list or with the arrow keys).
void UserSelectComboItem(Window* w, int index) {
  if (index < 0 || index >= static_cast<int>(w->list.items.size())) return;
  // Compared before SetSelection overwrites the old index. Picking the selected item again still
  // rewrites the edit field, which may hold typed text, but sends no CBN_SELCHANGE.
  bool same = index == w->list.selected;
  SetSelection(w, index);
  if (!same) NotifyParent(w, CBN_SELCHANGE);
}

LRESULT ComboBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  ListState& list = w->list;
  int count = static_cast<int>(list.items.size());
  switch (message) {
    case CB_ADDSTRING:
      w->invalid = true;
      return AddEntry(list, EntryFromParam(w, lParam, HasStrings(w)), (w->style & CBS_SORT) != 0);
    case CB_INSERTSTRING:
      w->invalid = true;
      // The position comes from wParam and CBS_SORT is not consulted, so inserting can break the
      // order of a sorted list.
      return InsertEntry(list, wParam, EntryFromParam(w, lParam, HasStrings(w)));
    case CB_DELETESTRING: w->invalid = true; return DeleteEntry(list, wParam);
    case CB_RESETCONTENT:
      list.items.clear();
      list.selected = -1;
      w->invalid = true;
      if (HasEdit(w)) {
        list.editNotifyMuted = true;
        SetWindowTextW(list.edit, u"");
        if (Window* live = FindLive(handle)) live->list.editNotifyMuted = false;
      }
      return 0;
    case CB_GETCOUNT: return count;
    // A wParam of -1 is the way to clear the selection, and it returns CB_ERR even though it did
    // what was asked.
    case CB_SETCURSEL: return SetSelection(w, static_cast<intptr_t>(wParam));
    case CB_GETCURSEL: return list.selected;
    case CB_GETLBTEXT: return CopyEntryText(list, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return wParam < list.items.size() ? static_cast<LRESULT>(list.items[wParam].text.size())
                                        : CB_ERR;
    case CB_GETITEMDATA:
      // wParam is unsigned, so an index of -1 becomes a huge value and fails the same bound check.
      return wParam < list.items.size() ? static_cast<LRESULT>(list.items[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (wParam >= list.items.size()) return CB_ERR;
      list.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case CB_FINDSTRING: return FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
    case CB_FINDSTRINGEXACT:
      return FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), true);
    case CB_SELECTSTRING: {
      int i = FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
      // A search without a match leaves the current selection alone.
      if (i >= 0) SetSelection(w, i);
      return i;
    }
    case CB_LIMITTEXT:
      if (HasEdit(w)) SendMessageW(list.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!HasEdit(w)) return CB_ERR;
      return SendMessageW(list.edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL: {
      if (!HasEdit(w)) return CB_ERR;
      // The halves are read as signed 16-bit values so that 0xFFFF means -1: an lParam of
      // 0xFFFF0000 gives start 0 and end -1, which selects the whole text.
      auto start = static_cast<SHORT>(LOWORD(lParam)), end = static_cast<SHORT>(HIWORD(lParam));
      SendMessageW(list.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)), end);
      return TRUE;
    }
    case CB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0) return CB_ERR;
      // Index -1 stands for the closed field. Other indexes all set the one height that the items
      // share.
      if (static_cast<intptr_t>(wParam) == -1) {
        list.fieldHeight = LOWORD(lParam);
      } else {
        list.itemHeight = LOWORD(lParam);
      }
      w->invalid = true;
      return 0;
    case CB_GETITEMHEIGHT:
      return static_cast<intptr_t>(wParam) == -1 ? list.fieldHeight : list.itemHeight;
    case CB_SHOWDROPDOWN: SetDropped(w, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return list.dropped ? TRUE : FALSE;
    case WM_SETTEXT:
      if (HasEdit(w)) {
        list.editNotifyMuted = true;
        SetWindowTextW(list.edit, reinterpret_cast<LPCWSTR>(lParam));
        if (Window* live = FindLive(handle)) live->list.editNotifyMuted = false;
        return TRUE;
      } else {
        // Without an edit field, setting text means selecting the item with exactly that text; if
        // there is none, the selection is cleared and CB_ERR returned.
        int i = FindEntry(list, static_cast<WPARAM>(-1), reinterpret_cast<LPCWSTR>(lParam), true);
        SetSelection(w, i);
        return i >= 0 ? TRUE : CB_ERR;
      }
    case WM_GETTEXT:
      if (HasEdit(w)) return SendMessageW(list.edit, WM_GETTEXT, wParam, lParam);
      if (wParam == 0 || lParam == 0) return 0;
      platform::CopyWide(
          reinterpret_cast<LPWSTR>(lParam), wParam,
          list.selected >= 0 ? list.items[static_cast<size_t>(list.selected)].text : u"");
      // The count leaves out the terminator: a text of 10 units read into a buffer of 5 gives 4.
      return list.selected >= 0
                 ? static_cast<LRESULT>(std::min<size_t>(
                       list.items[static_cast<size_t>(list.selected)].text.size(), wParam - 1))
                 : 0;
    case WM_GETTEXTLENGTH:
      if (HasEdit(w)) return SendMessageW(list.edit, WM_GETTEXTLENGTH, 0, 0);
      return list.selected >= 0
                 ? static_cast<LRESULT>(list.items[static_cast<size_t>(list.selected)].text.size())
                 : 0;
    case WM_COMMAND:
      // From the edit field.
      if (reinterpret_cast<HWND>(lParam) == list.edit && list.edit != nullptr) {
        // The change came from the combo box itself, so neither the selection nor the parent hears
        // of it.
        if (list.editNotifyMuted) return 0;
        switch (HIWORD(wParam)) {
          case EN_UPDATE: NotifyParent(w, CBN_EDITUPDATE); break;
          case EN_CHANGE: {
            // Typing leaves no list item selected while the list is closed; with the list
            // open the first item the text begins with is selected.
            Window* edit = FindLive(list.edit);
            if (list.dropped && edit != nullptr) {
              std::u16string text = edit->text;
              // Set directly and not through SetSelection, which would replace what the user is
              // typing with the full text of the item.
              list.selected =
                  text.empty() ? -1 : FindEntry(list, static_cast<WPARAM>(-1), text.c_str(), false);
            } else {
              list.selected = -1;
            }
            w->invalid = true;
            // Sent after the selection is updated, so a parent that asks for CB_GETCURSEL in its
            // handler gets the index that goes with the new text.
            NotifyParent(w, CBN_EDITCHANGE);
            break;
          }
          case EN_SETFOCUS: NotifyParent(w, CBN_SETFOCUS); break;
          case EN_KILLFOCUS: NotifyParent(w, CBN_KILLFOCUS); break;
          default: break;
        }
      }
      return 0;
    case WM_CHAR: {
      // A drop-down list goes to the next item that begins with the typed character.
      if (HasEdit(w) || wParam < 0x20 || count == 0) return 0;
      WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      int found = FindEntry(list, static_cast<WPARAM>(list.selected), typed, false);
      if (found >= 0) UserSelectComboItem(w, found);
      return 0;
    }
    case WM_KEYDOWN: {
      // Keys not handled below leave the target at the current item, which sends no CBN_SELCHANGE.
      // With nothing selected (-1), Up and Down both go to item 0. In an empty list the target is
      // 0 or -1, and UserSelectComboItem rejects both.
      int target = list.selected;
      if (wParam == VK_UP) target = std::max(0, list.selected - 1);
      if (wParam == VK_DOWN) target = std::min(count - 1, list.selected + 1);
      if (wParam == VK_HOME) target = 0;
      if (wParam == VK_END) target = count - 1;
      UserSelectComboItem(w, target);
      return 0;
    }
    case WM_SETFOCUS:
      w->invalid = true;
      // With an edit field the parent gets this notification from EN_SETFOCUS instead, so it is
      // not sent twice.
      if (!HasEdit(w)) NotifyParent(w, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      w->invalid = true;
      if (!HasEdit(w)) {
        // The list closes first, so CBN_CLOSEUP comes before CBN_KILLFOCUS. Its handler may
        // destroy the combo box, hence the new lookup.
        SetDropped(w, false);
        if (Window* live = FindLive(handle)) NotifyParent(live, CBN_KILLFOCUS);
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
