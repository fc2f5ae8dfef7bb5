// The host interface: describing windows and acting as the user (see ui_host.h).
#include <algorithm>

#include "../gdi/gdi_objects.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "property_sheet.h"
#include "records.h"
#include "resources.h"
#include "window.h"

namespace platform::ui {
namespace {

using user::FindLive;
using user::Kind;
using user::Window;

// Lets a host program look at the windows and act on them as a user would. Describe and the
// listing functions read window state into plain values, while the actions turn a click, key or
// scroll into focus changes and window messages. An action typically opens an ActionScope, ends
// help mode, checks that the control is live and reachable, moves the focus, sends its messages
// and calls Done. Messages run program code that may destroy windows, so handles are looked up
// again between steps. Message boxes, beeps and help requests are read back from the shared host
// records.
std::string KindName(const Window* w) {
  switch (w->kind) {
    case Kind::Dialog: return "dialog";
    case Kind::PropertySheet: return "propertysheet";
    case Kind::MessageBox: return "messagebox";
    case Kind::Button:
      switch (w->Type()) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return "checkbox";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return "radiobutton";
        case BS_GROUPBOX: return "groupbox";
        case BS_OWNERDRAW: return "ownerdrawbutton";
        default: return "pushbutton";
      }
    case Kind::Edit: return "edit";
    case Kind::ComboBox: return "combobox";
    case Kind::ListBox: return "listbox";
    case Kind::Static:
      switch (w->style & SS_TYPEMASK) {
        case SS_ICON: return "icon";
        case SS_BITMAP: return "bitmap";
        case SS_OWNERDRAW: return "ownerdrawstatic";
        default: return "static";
      }
    case Kind::Trackbar: return "trackbar";
    case Kind::UpDown: return "updown";
    case Kind::ScrollBar: return "scrollbar";
  }
  return "window";
}

// An icon's id comes from the icon object behind the handle, other images' from the id kept in the
// window. The result is 0 when there is no image or the icon is not found.
int ImageIdOf(const Window* w) {
  if (w->image == nullptr) return 0;
  if (w->imageType == IMAGE_ICON) {
    user::Icon* icon = user::FindIcon(static_cast<HICON>(w->image));
    return icon != nullptr ? icon->id : 0;
  }
  return w->imageId;
}

// Can the user reach the control: it and every window above it enabled and visible?
bool Reachable(HWND control) {
  for (Window* w = FindLive(control); w != nullptr; w = w->parent) {
    if (!w->Enabled() || !w->Visible()) return false;
  }
  // A dead handle skips the loop altogether, so it has to be turned down here.
  return FindLive(control) != nullptr;
}

// A combo box with an edit field hands the focus to that field, so typed text and keys arrive
// there.
HWND Target(HWND control) {
  Window* w = FindLive(control);
  if (w != nullptr && w->kind == Kind::ComboBox && w->list.edit != nullptr) return w->list.edit;
  return control;
}

// Does nothing when the target already has the focus, so repeated actions on one control cause no
// extra focus messages. Otherwise SetFocus runs focus handlers that may destroy the control, and
// callers must look it up again before using a Window pointer.
void TakeFocus(HWND control) {
  HWND target = Target(control);
  if (GetFocus() != target) SetFocus(target);
}

void Done() { Idle(); }

// Help mode lasts until the next user action; only a click uses it.
void EndHelpMode() { user::LeaveHelpMode(); }

// WM_HELP for a control, as F1 or a click in help mode asks for it.
void SendHelpRequest(HWND control, int id) {
  // The reported mouse position is the middle of the control: edges at 10 and 50 give 30. The
  // rectangle starts at zero so the sums are defined even if GetWindowRect fails.
  RECT r{0, 0, 0, 0};
  GetWindowRect(control, &r);
  HELPINFO help{sizeof(HELPINFO),
                HELPINFO_WINDOW,
                id,
                control,
                0,
                {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
  SendMessageW(control, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

// Keeps windows destroyed during an action readable until the action returns.
struct ActionScope {
  // The constructor and destructor pair the two calls on every return path. Declare the scope
  // first in an action, so that it ends after the last use of a Window pointer. Copying is deleted
  // because a copy would leave twice for one enter.
  ActionScope() { user::EnterDispatch(); }
  ~ActionScope() { user::LeaveDispatch(); }
  ActionScope(const ActionScope&) = delete;
  ActionScope& operator=(const ActionScope&) = delete;
};

// Keys the dialog manager handles before the control sees them.
bool DialogKey(HWND focus, UINT key, bool shift) {
  // Returns true when the key is used up here, even if it had no effect, and false when the caller
  // should pass it on to the control.
  Window* w = FindLive(focus);
  if (w == nullptr) return false;
  Window* dialog = user::DialogOf(w->parent != nullptr ? w->parent : w);
  HWND top = user::TopLevelOf(focus);
  LRESULT code = SendMessageW(focus, WM_GETDLGCODE, key, 0);
  switch (key) {
    case VK_TAB: {
      HWND next = GetNextDlgTabItem(top, focus, shift ? TRUE : FALSE);
      if (next != nullptr) {
        SetFocus(next);
        // A control that reports DLGC_HASSETSEL gets its whole text selected when Tab reaches it,
        // so typing replaces the old text.
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
          SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return true;
    }
    case VK_RETURN: {
      // A focused push button takes Enter itself, ahead of the dialog's default button.
      if (w->kind == Kind::Button && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return true;
      }
      Window* topWindow = FindLive(top);
      int id = topWindow != nullptr ? topWindow->defaultId : IDOK;
      HWND button = GetDlgItem(top, id);
      // A disabled default button swallows Enter without a command. Only when no control has the
      // default id is WM_COMMAND sent directly, so a dialog without that button can still react.
      if (button != nullptr && IsWindowEnabled(button)) {
        SendMessageW(button, BM_CLICK, 0, 0);
      } else if (button == nullptr) {
        SendMessageW(top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
      }
      return true;
    }
    case VK_ESCAPE:
      // The command is sent whether or not a cancel button exists; without one the control handle
      // in lParam is null.
      SendMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(top, IDCANCEL)));
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      // Controls that use arrows themselves, such as edit fields, get the key from PressKey.
      if (code & DLGC_WANTARROWS) return false;
      if (dialog == nullptr) return false;
      BOOL previous = key == VK_LEFT || key == VK_UP;
      HWND group = w->parent != nullptr ? w->parent->handle : top;
      HWND next = GetNextDlgGroupItem(group, focus, previous);
      // Labels in a group take no focus.
      while (next != nullptr && next != focus &&
             (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
        // The group search wraps round, so reaching the focused control again means no other
        // control can take the focus; the loop's test against focus keeps it from running forever.
        next = GetNextDlgGroupItem(group, next, previous);
      }
      if (next != nullptr && next != focus) {
        SetFocus(next);
        Window* n = FindLive(next);
        // Arrowing onto an automatic radio button also checks it, by way of a click. SetFocus may
        // have destroyed the button, so it is looked up first.
        if (n != nullptr && n->kind == Kind::Button && n->Type() == BS_AUTORADIOBUTTON) {
          SendMessageW(next, BM_CLICK, 0, 0);
        }
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> live;
  for (HWND w : user::TopLevelWindows()) {
    if (FindLive(w) != nullptr) live.push_back(w);
  }
  return live;
}

HWND TopmostWindow() {
  auto list = TopLevelWindows();
  // Walks from the back because later entries count as lying on top. Disabled windows are passed
  // over, so an owner disabled by a modal dialog is not chosen. The pointer needs no null test:
  // the list holds live windows and no messages run in between.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = FindLive(*it);
    if (w->Visible() && w->Enabled()) return *it;
  }
  return nullptr;
}

std::vector<HWND> Children(HWND window) {
  std::vector<HWND> out;
  Window* w = FindLive(window);
  if (w == nullptr) return out;
  for (Window* child : w->children) {
    // A destroyed child can still be in the list, so its flag is checked here.
    if (!child->destroyed) out.push_back(child->handle);
  }
  return out;
}

HWND FindControl(HWND topLevel, int id) {
  Window* w = FindLive(topLevel);
  if (w == nullptr) return nullptr;
  if (w->kind == Kind::PropertySheet && w->sheet != nullptr) {
    // The current page is searched before the sheet itself, so a control on the page wins over one
    // of the sheet's with the same id. A negative index means no page is current.
    int current = w->sheet->current;
    if (current >= 0) {
      if (HWND found = GetDlgItem(w->sheet->pages[static_cast<size_t>(current)]->dialog, id))
        return found;
    }
  }
  return GetDlgItem(topLevel, id);
}

WindowInfo Describe(HWND handle) {
  ActionScope scope;
  WindowInfo info;
  Window* w = FindLive(handle);
  if (w == nullptr) return info;
  info.handle = handle;
  info.parent = GetParent(handle);
  info.kind = KindName(w);
  info.className = platform::ToUtf8(w->className);
  info.id = w->id;
  RECT r = w->rect;
  if (w->parent != nullptr) {
    // Adds the offsets of the parents below the top-level window, which makes the rectangle
    // relative to that window. A button at left 10 on a page at left 5 in a sheet gives 15. A
    // top-level window keeps its own rectangle.
    for (Window* p = w->parent; p != nullptr && p->parent != nullptr; p = p->parent) {
      r.left += p->rect.left;
      r.right += p->rect.left;
      r.top += p->rect.top;
      r.bottom += p->rect.top;
    }
  }
  info.rect = r;
  WCHAR buffer[1024];
  int n = GetWindowTextW(handle, buffer, 1024);
  info.text = platform::ToUtf8(std::u16string_view(buffer, static_cast<size_t>(n)));
  // Reading the text can run the window's own procedure, so the window is looked up again. If it
  // has gone, the caller gets the fields filled so far.
  w = FindLive(handle);
  if (w == nullptr) return info;
  info.style = w->style;
  info.enabled = w->Enabled();
  info.visible = w->Visible();
  HWND focus = GetFocus();
  // A combo box counts as focused while its edit field has the focus, matching where TakeFocus
  // puts it.
  info.focused = focus == handle || (w->list.edit != nullptr && focus == w->list.edit);
  info.ownerDrawn = w->OwnerDrawn();
  info.checked = static_cast<int>(w->check);
  info.templateId = w->templateId;
  info.paints = w->paints;
  info.imageId = ImageIdOf(w);
  if (!w->IsChild()) {
    info.captionHelp = user::HasCaptionHelp(w);
    info.helpMode = user::HelpModeWindow() == handle;
  }
  switch (w->kind) {
    case Kind::ListBox:
      // The scroll state in items: the top index within 0 .. (items - rows), a page of rows.
      info.position = w->list.top;
      // With 10 items and 4 visible rows the top index can reach 6; when all items fit, the
      // maximum is 0 rather than negative.
      info.maximum = std::max(0, static_cast<int>(w->list.items.size()) - user::ListBoxRows(w));
      info.page = user::ListBoxRows(w);
      [[fallthrough]];
    case Kind::ComboBox:
      info.selected = w->list.selected;
      info.dropped = w->list.dropped;
      for (const auto& item : w->list.items)
        info.items.push_back({platform::ToUtf8(item.text), item.data});
      // The text selection and limit of a combo box belong to its edit field and are filled in
      // only if it has one.
      if (Window* edit = FindLive(w->list.edit)) {
        info.selectionStart = static_cast<int>(edit->edit.SelStart());
        info.selectionEnd = static_cast<int>(edit->edit.SelEnd());
        info.textLimit = static_cast<int>(edit->edit.limit);
      }
      break;
    case Kind::Edit:
      info.selectionStart = static_cast<int>(w->edit.SelStart());
      info.selectionEnd = static_cast<int>(w->edit.SelEnd());
      info.textLimit = static_cast<int>(w->edit.limit);
      break;
    case Kind::Trackbar:
    case Kind::ScrollBar:
      info.position = w->range.position;
      info.minimum = w->range.minimum;
      info.maximum = w->range.maximum;
      info.page = w->range.page;
      break;
    case Kind::UpDown:
      info.position = w->upDown.position;
      info.minimum = w->upDown.lower;
      info.maximum = w->upDown.upper;
      info.buddy = w->upDown.buddy;
      break;
    case Kind::PropertySheet:
      if (w->sheet != nullptr) {
        info.currentPage = w->sheet->current;
        for (const auto& page : w->sheet->pages) {
          info.pageTitles.push_back(platform::ToUtf8(page->title));
          // The template pointer is read as a number because a resource id can be passed in place
          // of a name pointer.
          info.pageTemplates.push_back(
              static_cast<int>(reinterpret_cast<ULONG_PTR>(page->page.pszTemplate)));
          info.pages.push_back(page->dialog);
          info.changed = info.changed || page->changed;
        }
      }
      break;
    default: break;
  }
  return info;
}

bool Click(HWND control) {
  ActionScope scope;
  Window* w = FindLive(control);
  // The mode must be read before EndHelpMode clears it. Any click ends the mode, even one on a
  // control that cannot be reached.
  const HWND helpMode = user::HelpModeWindow();
  EndHelpMode();
  if (w == nullptr || !Reachable(control)) return false;
  // In help mode a click inside that window only asks for help; the control is neither focused nor
  // pressed.
  if (helpMode != nullptr && user::TopLevelOf(control) == helpMode) {
    SendHelpRequest(control, w->id);
  } else if (w->kind == Kind::Button) {
    if (w->Type() == BS_GROUPBOX) return false;
    TakeFocus(control);
    if (FindLive(control) != nullptr) SendMessageW(control, BM_CLICK, 0, 0);
  } else {
    TakeFocus(control);
  }
  Done();
  return true;
}

bool SelectItem(HWND control, int index) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(control);
  // The index is checked before the focus moves, so a bad one has no effect on the control.
  if (w == nullptr || !Reachable(control) || index < 0 ||
      index >= static_cast<int>(w->list.items.size())) {
    return false;
  }
  if (w->kind == Kind::ListBox) {
    TakeFocus(control);
    w = FindLive(control);
    if (w == nullptr) return false;
    user::ShowListItem(w, index);
    // Counted from the top item, so it must follow ShowListItem, which can scroll the list. With
    // index 7, top 5 and item height 16, y is 32, the upper edge of the third visible row.
    const int y = (index - w->list.top) * static_cast<int>(w->list.itemHeight);
    SendMessageW(control, WM_LBUTTONDOWN, 0, MAKELPARAM(1, static_cast<WORD>(y)));
  } else if (w->kind == Kind::ComboBox) {
    TakeFocus(control);
    if (Window* live = FindLive(control)) user::UserSelectComboItem(live, index);
  } else {
    return false;
  }
  Done();
  return true;
}

bool ShowDropDown(HWND control, bool dropped) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(control);
  if (w == nullptr || w->kind != Kind::ComboBox || !Reachable(control)) return false;
  TakeFocus(control);
  if (FindLive(control) != nullptr)
    SendMessageW(control, CB_SHOWDROPDOWN, dropped ? TRUE : FALSE, 0);
  Done();
  return true;
}

bool TypeText(HWND control, const std::u16string& text) {
  ActionScope scope;
  EndHelpMode();
  if (FindLive(control) == nullptr || !Reachable(control)) return false;
  TakeFocus(control);
  for (char16_t c : text) {
    // The focus is read again for each character, since handling one may move it. If it is lost,
    // the remaining characters are dropped and the call still returns true.
    HWND target = GetFocus();
    if (target == nullptr) break;
    // A character the focused control does not take (a button's) is a mnemonic of its
    // dialog, as with Alt.
    if (c > u' ' && !(SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)) {
      user::DialogMnemonic(user::TopLevelOf(target), c);
      continue;
    }
    SendMessageW(target, WM_CHAR, c, 1);
  }
  Done();
  return true;
}

bool PressKey(HWND control, UINT key, bool shift, bool ctrl) {
  ActionScope scope;
  EndHelpMode();
  // A null control sends the key to whatever has the focus now.
  if (control != nullptr) {
    if (FindLive(control) == nullptr || !Reachable(control)) return false;
    TakeFocus(control);
  }
  HWND focus = GetFocus();
  if (focus == nullptr) return false;
  // The key states are set before any message goes out because handlers ask for them: the edit
  // control extends its selection when Shift is down. They are released again below, so they do
  // not leak into the next action.
  user::SetKeyDown(VK_SHIFT, shift);
  user::SetKeyDown(VK_CONTROL, ctrl);
  // Keys without Ctrl go to the dialog first and reach the control only if it declines. With Ctrl
  // only the letters A to Z are sent, as control characters.
  if (!ctrl && !DialogKey(focus, key, shift)) {
    Window* w = FindLive(focus);
    Window* owner = w != nullptr ? w->parent : nullptr;
    bool arrow = key == VK_UP || key == VK_DOWN;
    if (w != nullptr && owner != nullptr && owner->kind == Kind::ComboBox && arrow) {
      SendMessageW(owner->handle, WM_KEYDOWN, key, 0);  // arrows in a combo box's field
    } else {
      Window* spin = nullptr;
      // Up and Down in a field that is the buddy of an up-down control with UDS_ARROWKEYS step
      // that control instead of going to the field.
      if (w != nullptr && owner != nullptr && arrow) {
        for (Window* sibling : owner->children) {
          if (sibling->kind == Kind::UpDown && sibling->upDown.buddy == focus &&
              (sibling->style & UDS_ARROWKEYS)) {
            spin = sibling;
          }
        }
      }
      if (spin != nullptr) {
        user::UpDownAction(spin, key == VK_UP ? +1 : -1, false, 0);
      } else {
        SendMessageW(focus, WM_KEYDOWN, key, 1);
        // Space needs WM_CHAR as well, because nothing here translates WM_KEYDOWN into characters.
        // The key-down handler may have destroyed the control, hence the check.
        if (key == VK_SPACE && FindLive(focus) != nullptr) SendMessageW(focus, WM_CHAR, u' ', 1);
      }
    }
  } else if (ctrl && key >= 'A' && key <= 'Z') {
    SendMessageW(focus, WM_CHAR, key - 'A' + 1, 1);  // control characters: ^C is 3, ^V 22 ...
  }
  user::SetKeyDown(VK_SHIFT, false);
  user::SetKeyDown(VK_CONTROL, false);
  Done();
  return true;
}

bool Paste(HWND control, const std::u16string& text) {
  ActionScope scope;
  EndHelpMode();
  if (FindLive(control) == nullptr || !Reachable(control)) return false;
  TakeFocus(control);
  // The text really goes onto the clipboard and replaces what was there. The field then applies
  // its own paste rules, such as read-only, the text limit and the cut at a line break.
  SetClipboardText(text);
  if (HWND target = GetFocus()) SendMessageW(target, WM_PASTE, 0, 0);
  Done();
  return true;
}

bool ClearText(HWND control) {
  ActionScope scope;
  EndHelpMode();
  if (FindLive(control) == nullptr || !Reachable(control)) return false;
  TakeFocus(control);
  HWND target = GetFocus();
  if (target == nullptr) return false;
  // Selecting everything and sending a backspace takes the user's route, so an edit field keeps
  // its read-only rule, its undo and its change notifications.
  SendMessageW(target, EM_SETSEL, 0, -1);
  SendMessageW(target, WM_CHAR, VK_BACK, 1);
  Done();
  return true;
}

bool Scroll(HWND control, WORD code, int position) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(control);
  if (w == nullptr || !Reachable(control)) return false;
  switch (w->kind) {
    case Kind::Trackbar:
      TakeFocus(control);
      if (Window* live = FindLive(control)) user::TrackbarAction(live, code, position);
      break;
    case Kind::ScrollBar:
      // A scroll bar is moved without taking the focus, unlike a trackbar.
      if (Window* live = FindLive(control)) user::ScrollBarAction(live, code, position);
      break;
    case Kind::ListBox:
      // The box's own scroll bar: whole items, as WM_VSCROLL to the box.
      SendMessageW(control, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
      break;
    case Kind::UpDown:
      // An up-down control knows a step up, a step down and a direct position; other scroll codes
      // are refused.
      if (code == SB_LINEUP) {
        user::UpDownAction(w, +1, false, 0);
      } else if (code == SB_LINEDOWN) {
        user::UpDownAction(w, -1, false, 0);
      } else if (code == SB_THUMBPOSITION) {
        user::UpDownAction(w, 0, true, position);
      } else {
        return false;
      }
      break;
    default: return false;
  }
  Done();
  return true;
}

bool Focus(HWND control) {
  ActionScope scope;
  EndHelpMode();
  if (FindLive(control) == nullptr || !Reachable(control)) return false;
  TakeFocus(control);
  Done();
  return true;
}

bool RequestHelp(HWND control) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(control);
  if (w == nullptr) return false;
  // Sent without a Reachable check, so a disabled or hidden control can be asked about too.
  SendHelpRequest(control, w->id);
  Done();
  return true;
}

bool PressMnemonic(HWND topLevel, char16_t key) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(topLevel);
  if (w == nullptr || w->IsChild() || !Reachable(topLevel)) return false;
  // Alt is held only while the mnemonic is handled, so handlers that check the key see it as down.
  user::SetKeyDown(VK_MENU, true);
  const bool taken = user::DialogMnemonic(topLevel, key);
  user::SetKeyDown(VK_MENU, false);
  Done();
  return taken;
}

bool PressCaptionHelp(HWND topLevel) {
  ActionScope scope;
  Window* w = FindLive(topLevel);
  if (w == nullptr || w->IsChild() || !Reachable(topLevel) || !user::HasCaptionHelp(w))
    return false;
  SendMessageW(topLevel, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
  Done();
  // The window may handle the command in its own way, so success is judged by whether help mode is
  // now on for it. Help mode is not ended first here.
  return user::HelpModeWindow() == topLevel;
}

bool RequestContextMenu(HWND control) {
  ActionScope scope;
  EndHelpMode();
  if (FindLive(control) == nullptr) return false;
  RECT r{0, 0, 0, 0};
  GetWindowRect(control, &r);
  SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
               MAKELPARAM(static_cast<WORD>((r.left + r.right) / 2),
                          static_cast<WORD>((r.top + r.bottom) / 2)));
  Done();
  return true;
}

bool SelectPage(HWND sheet, int index) {
  ActionScope scope;
  EndHelpMode();
  Window* w = FindLive(sheet);
  // Only the sheet's own enabled state is checked, not its visibility. Whether the page changed is
  // taken from the sheet's answer to the message.
  if (w == nullptr || w->kind != Kind::PropertySheet || !w->Enabled()) return false;
  bool switched = SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0) != 0;
  Done();
  return switched;
}

bool Activate(HWND window, bool active) {
  ActionScope scope;
  if (FindLive(window) == nullptr) return false;
  // Tells the window of activation by message only; the focus is not moved by this function, and a
  // current help mode stays on.
  SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0), 0);
  Done();
  return true;
}

// Answers are added at the back of the list, so queue them in the intended order before the boxes
// appear. The getters below return copies that later events do not change.
void QueueMessageBoxAnswer(int answer) { user::HostRecords().answers.push_back(answer); }
std::vector<MessageBoxRecord> MessageBoxes() { return user::HostRecords().messageBoxes; }
std::vector<UINT> Beeps() { return user::HostRecords().beeps; }
std::vector<HelpRecord> HelpRequests() { return user::HostRecords().help; }
void ClearRecords() {
  auto& r = user::HostRecords();
  r.messageBoxes.clear();
  r.beeps.clear();
  r.help.clear();
  // Queued answers are dropped together with the records, so call this before queuing new ones.
  r.answers.clear();
}

void SetScreenBitsPerPixel(int bits) { gdi::SetScreenBitsPerPixel(bits); }

}  // namespace platform::ui
