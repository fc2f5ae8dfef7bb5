// Windows: the registry, creation and destruction, message sending, window data and
// procedures, parent chain and text, enabling, showing, focus and geometry.
#include "window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "../gdi/gdi_objects.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace platform::user {
namespace {

// All the window state shared by the functions of this file. The map owns the live windows; Forget
// moves a window from there to the graveyard, so pointers still held by procedures up the call
// stack stay readable until the outermost dispatch ends.
struct Registry {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Window>> graveyard;
  // Kept in creation order; GetActiveWindow searches it from the back.
  std::vector<HWND> topLevel;
  HWND focus = nullptr;
  // Number of sends and destructions now on the call stack. The graveyard is emptied only at zero,
  // so each EnterDispatch needs its LeaveDispatch.
  int depth = 0;
};

Registry& State() {
  // Allocated once and never deleted, so it can still be used while other static objects are
  // destroyed at exit.
  static auto* registry = new Registry();
  return *registry;
}

struct ClassEntry {
  const char16_t* name;
  Kind kind;
  WNDPROC procedure;
};

const ClassEntry kClasses[] = {
    {u"BUTTON", Kind::Button, ButtonProc},
    {u"EDIT", Kind::Edit, EditProc},
    {u"COMBOBOX", Kind::ComboBox, ComboBoxProc},
    {u"LISTBOX", Kind::ListBox, ListBoxProc},
    {u"STATIC", Kind::Static, StaticProc},
    {u"SCROLLBAR", Kind::ScrollBar, ScrollBarProc},
    {u"msctls_trackbar32", Kind::Trackbar, TrackbarProc},
    {u"msctls_updown32", Kind::UpDown, UpDownProc},
    {u"#32770", Kind::Dialog, DialogFrameProc},
};

// Compares without regard to case, but only for ASCII letters: "Button" matches "BUTTON". The
// shared terminator ends the loop, and a shorter name fails when its 0 meets a letter.
bool SameClass(const char16_t* a, LPCWSTR b) {
  for (size_t i = 0;; ++i) {
    WCHAR x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<WCHAR>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<WCHAR>(y - 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

void FreeGraveyard() {
  Registry& r = State();
  if (r.depth == 0) r.graveyard.clear();
}

// A window contains itself, unlike in the public IsChild. That way, disabling or hiding the
// focused window itself also takes the focus away.
bool Contains(Window* outer, Window* inner) {
  for (Window* w = inner; w != nullptr; w = w->parent) {
    if (w == outer) return true;
  }
  return false;
}

// Order of destruction: owned windows, then WM_DESTROY to this window, then its children, then
// WM_NCDESTROY, then removal from the registry. A parent thus still finds its children alive in
// WM_DESTROY, but no longer in WM_NCDESTROY. It must run inside a dispatch, as DestroyWindow
// arranges, because it keeps raw pointers across messages.
void DestroyTree(Window* w) {
  HWND handle = w->handle;
  // Windows owned by this one go first.
  for (HWND other : TopLevelWindows()) {
    Window* o = FindLive(other);
    if (o != nullptr && o->owner == handle) DestroyWindow(other);
  }
  if (State().focus != nullptr) {
    Window* focused = FindLive(State().focus);
    // The focus is dropped before WM_DESTROY and without WM_KILLFOCUS, so GetFocus does not name a
    // window that is being torn down.
    if (focused != nullptr && Contains(w, focused)) State().focus = nullptr;
  }
  SendMessageW(handle, WM_DESTROY, 0, 0);
  // The WM_DESTROY handler may have destroyed this window itself; then there is nothing left to
  // do.
  Window* live = FindLive(handle);
  if (live == nullptr) return;
  // A copy, because each child's Forget erases it from the parent's list during the loop. A child
  // destroyed by an earlier handler is still readable in the graveyard, and its flag makes the
  // loop skip it.
  std::vector<Window*> children = live->children;
  for (Window* child : children) {
    if (!child->destroyed) DestroyTree(child);
  }
  SendMessageW(handle, WM_NCDESTROY, 0, 0);
  live = FindLive(handle);
  if (live != nullptr) Forget(live);
}

}  // namespace

bool Window::OwnerDrawn() const {
  switch (kind) {
    case Kind::Button: return Type() == BS_OWNERDRAW;
    case Kind::ListBox: return (style & LBS_OWNERDRAWFIXED) != 0;
    case Kind::ComboBox: return (style & CBS_OWNERDRAWFIXED) != 0;
    case Kind::Static: return (style & SS_TYPEMASK) == SS_OWNERDRAW;
    default: return false;
  }
}

// Plain registry lookup; nullptr and unknown handles give nullptr. FindLive also rejects windows
// marked as destroyed and is what nearly all code here uses.
Window* Find(HWND handle) {
  if (handle == nullptr) return nullptr;
  auto& windows = State().windows;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

Window* FindLive(HWND handle) {
  Window* w = Find(handle);
  return w != nullptr && !w->destroyed ? w : nullptr;
}

HWND NewHandle(std::unique_ptr<Window> window) {
  // Handles are never used twice, so a stale handle cannot reach a newer window.
  static uintptr_t next = 0x10000;
  // Steps of 16 from 0x10000 make the first handle 0x10010, so no handle is ever null.
  next += 0x10;
  HWND handle = reinterpret_cast<HWND>(next);
  window->handle = handle;
  State().windows[handle] = std::move(window);
  return handle;
}

// Takes the window out of every list that names it and parks it in the graveyard. Outside a
// dispatch the graveyard is emptied at once, so the caller must not use the pointer afterwards.
void Forget(Window* window) {
  Registry& r = State();
  window->destroyed = true;
  if (window->parent != nullptr) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  // Children that still exist lose their parent link, so later walks up the chain do not reach the
  // removed window.
  for (Window* child : window->children) child->parent = nullptr;
  RemoveTopLevel(window->handle);
  if (r.focus == window->handle) r.focus = nullptr;
  auto it = r.windows.find(window->handle);
  if (it != r.windows.end()) {
    r.graveyard.push_back(std::move(it->second));
    r.windows.erase(it);
  }
  FreeGraveyard();
}

// Returned by value, so callers can loop over it while handlers create or destroy windows. An
// entry may be dead by the time it is reached and needs a FindLive.
std::vector<HWND> TopLevelWindows() { return State().topLevel; }
void AddTopLevel(HWND window) { State().topLevel.push_back(window); }
void RemoveTopLevel(HWND window) {
  auto& list = State().topLevel;
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}
size_t LiveWindows() { return State().windows.size(); }

void EnterDispatch() { ++State().depth; }
void LeaveDispatch() {
  --State().depth;
  FreeGraveyard();
}

// Sends WM_COMMAND with the control's id in the low word and the notification code in the high
// word. The handler may destroy the control, so callers should look it up again before using it.
void NotifyParent(Window* control, WORD code) {
  if (control->parent == nullptr) return;
  SendMessageW(control->parent->handle, WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(control->id), code),
               reinterpret_cast<LPARAM>(control->handle));
}

// The search begins with the window itself, so a dialog is its own answer. It gives nullptr when
// the chain holds no dialog, property sheet or message box.
Window* DialogOf(Window* window) {
  for (Window* w = window; w != nullptr; w = w->parent) {
    if (w->kind == Kind::Dialog || w->kind == Kind::PropertySheet || w->kind == Kind::MessageBox) {
      return w;
    }
  }
  return nullptr;
}

HWND TopLevelOf(HWND handle) {
  Window* w = FindLive(handle);
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w != nullptr ? w->handle : nullptr;
}

}  // namespace platform::user

using namespace platform::user;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance,
                     LPVOID parameter) {
  if (className == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const ClassEntry* entry = nullptr;
  // Classes are found by name only. An integer atom is not a readable string pointer, so it must
  // be turned away before SameClass dereferences it.
  if (IS_INTRESOURCE(className)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  for (const auto& c : kClasses) {
    if (SameClass(c.name, className)) entry = &c;
  }
  if (entry == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = FindLive(parent);
  // A child needs a live parent. For other styles the parent argument only names an owner and may
  // be null.
  if ((style & WS_CHILD) && parentWindow == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto window = std::make_unique<Window>();
  window->kind = entry->kind;
  window->className = entry->name;
  window->style = style;
  window->exStyle = exStyle;
  window->procedure = entry->procedure;
  window->instance = instance;
  // Negative sizes become 0, so right is never left of left and bottom never above top.
  window->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  if (text != nullptr) window->text.assign(text, platform::WideLength(text));
  Window* raw = window.get();
  // The registry takes ownership here; raw stays valid because only the unique_ptr moves, not the
  // window.
  HWND handle = NewHandle(std::move(window));
  if (style & WS_CHILD) {
    // For a child the menu argument carries the control id, not a menu.
    raw->id = static_cast<int>(reinterpret_cast<intptr_t>(idOrMenu));
    raw->parent = parentWindow;
    parentWindow->children.push_back(raw);
  } else {
    // The owner is always a top-level window: naming a control as parent makes the window around
    // it the owner. DestroyTree later uses this link to destroy owned windows first.
    raw->owner = parent != nullptr ? TopLevelOf(parent) : nullptr;
    AddTopLevel(handle);
  }
  // Runs after the parent, id and lists are set but before WM_CREATE, so the create handler meets
  // an initialised control.
  InitControl(raw);
  CREATESTRUCTW create{
      parameter, instance,  idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
      text,      className, exStyle};
  SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  // A WM_CREATE handler may destroy its own window. The handle is tested before raw is used again,
  // since raw may already be freed. The handler's return value is not looked at.
  if (FindLive(handle) == nullptr) return nullptr;
  MeasureItems(raw);
  return handle;
}

BOOL DestroyWindow(HWND handle) {
  Window* w = FindLive(handle);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Holding the depth above zero keeps each window destroyed in the tree in memory until the whole
  // walk is finished.
  EnterDispatch();
  DestroyTree(w);
  LeaveDispatch();
  return TRUE;
}

BOOL IsWindow(HWND handle) { return FindLive(handle) != nullptr ? TRUE : FALSE; }

// Calls the window's procedure directly and returns its result. A dead handle gives 0, which a
// handler may also return; only the last error tells them apart.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Read before the call: a handler that replaces GWLP_WNDPROC affects the next message, not this
  // one.
  WNDPROC procedure = w->procedure;
  EnterDispatch();
  LRESULT result = procedure(handle, message, wParam, lParam);
  LeaveDispatch();
  return result;
}

// Lets a replacement procedure pass a message on to the one it replaced. The handle is not checked
// here, but the call counts as a dispatch, so windows destroyed inside it stay in memory until it
// returns.
LRESULT CallWindowProcW(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  if (procedure == nullptr) return 0;
  EnterDispatch();
  LRESULT result = procedure(handle, message, wParam, lParam);
  LeaveDispatch();
  return result;
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = text != nullptr ? std::u16string(text, platform::WideLength(text)) : u"";
      w->invalid = true;
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam is the capacity including the terminator. With a text of 10 characters and a
      // capacity of 5, the result is 4.
      platform::CopyWide(buffer, wParam, w->text);
      return static_cast<LRESULT>(std::min<size_t>(w->text.size(), wParam - 1));
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_HELP:
    case WM_CONTEXTMENU:
      // Help requests climb from child to parent through each default procedure, until a handler
      // takes them or a window that is no child ends the climb with 0.
      if (w->IsChild()) return SendMessageW(w->parent->handle, message, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a WM_SYSCOMMAND code are reserved for the system and must be masked
      // off before comparing.
      if ((wParam & 0xFFF0) == SC_CONTEXTHELP && !w->IsChild() && HasCaptionHelp(w)) {
        EnterHelpMode(handle);
      }
      return 0;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_CTLCOLOREDIT:
    // The default background for edit fields and lists is the window colour; the messages below
    // get the button face. These brushes are shared, so the receiver does not own them.
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default: return 0;
  }
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  Window* w = FindLive(handle);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The DWLP slots exist only for these three kinds. On other windows they end in
  // ERROR_INVALID_PARAMETER, like an unknown index.
  bool dialog =
      w->kind == Kind::Dialog || w->kind == Kind::PropertySheet || w->kind == Kind::MessageBox;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // A child reports its parent and a top-level window its owner, which may be null.
      return reinterpret_cast<LONG_PTR>(w->parent != nullptr ? w->parent->handle : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case DWLP_MSGRESULT:
      if (dialog) return w->messageResult;
      break;
    case DWLP_DLGPROC:
      if (dialog) return reinterpret_cast<LONG_PTR>(w->dialogProcedure);
      break;
    case DWLP_USER:
      if (dialog) return w->dialogUser;
      break;
    default: break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  Window* w = FindLive(handle);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  bool dialog =
      w->kind == Kind::Dialog || w->kind == Kind::PropertySheet || w->kind == Kind::MessageBox;
  // Read before the switch overwrites the slot, because the caller gets the old value back. A
  // previous value of 0 looks like failure, so only the last error can tell them apart.
  LONG_PTR previous = GetWindowLongPtrW(handle, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is refused, since SendMessageW calls the stored pointer without testing
      // it.
      if (value == 0) break;
      w->procedure = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_ID: w->id = static_cast<int>(value); return previous;
    case GWL_STYLE:
      // Writes the bits only: changing WS_VISIBLE or WS_DISABLED this way sends no WM_SHOWWINDOW
      // or WM_ENABLE and leaves the focus alone, unlike ShowWindow and EnableWindow.
      w->style = static_cast<DWORD>(value);
      w->invalid = true;
      return previous;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return previous;
    case GWLP_USERDATA: w->userData = value; return previous;
    case DWLP_MSGRESULT:
      if (!dialog) break;
      w->messageResult = value;
      return previous;
    case DWLP_DLGPROC:
      if (!dialog) break;
      w->dialogProcedure = reinterpret_cast<DLGPROC>(value);
      return previous;
    case DWLP_USER:
      if (!dialog) break;
      w->dialogUser = value;
      return previous;
    default: break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

HWND GetParent(HWND handle) {
  Window* w = FindLive(handle);
  if (w == nullptr) return nullptr;
  if (w->IsChild()) return w->parent->handle;
  return w->owner;
}

HWND GetWindow(HWND handle, UINT relation) {
  Window* w = FindLive(handle);
  if (w == nullptr) return nullptr;
  switch (relation) {
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER: return w->owner;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      // Siblings are the parent's children in creation order, so a window without a parent has no
      // next or previous one here.
      if (w->parent == nullptr) return nullptr;
      auto& siblings = w->parent->children;
      auto it = std::find(siblings.begin(), siblings.end(), w);
      if (relation == GW_HWNDNEXT) {
        return it + 1 < siblings.end() ? (*(it + 1))->handle : nullptr;
      }
      return it != siblings.begin() ? (*(it - 1))->handle : nullptr;
    }
    default: return nullptr;
  }
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND handle) {
  Window* outer = FindLive(parent);
  Window* w = FindLive(handle);
  if (outer == nullptr || w == nullptr || outer == w) return FALSE;
  // Starts at the parent, so a window is not its own child, and accepts descendants at any depth.
  for (Window* p = w->parent; p != nullptr; p = p->parent) {
    if (p == outer) return TRUE;
  }
  return FALSE;
}

int GetWindowTextW(HWND handle, LPWSTR text, int capacity) {
  if (text == nullptr || capacity <= 0) return 0;
  // Cleared first, so the caller has a valid empty string even when the window is dead or its
  // procedure ignores WM_GETTEXT.
  text[0] = 0;
  return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                       reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle) {
  return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  if (FindLive(handle) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) >= 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* w = FindLive(handle);
  if (w == nullptr) return FALSE;
  bool wasDisabled = !w->Enabled();
  // No change means no message and no repaint. The result is always the earlier state: TRUE when
  // the window was disabled before the call.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    Window* focused = FindLive(GetFocus());
    if (focused != nullptr && Contains(w, focused)) SetFocus(nullptr);
  }
  w->invalid = true;
  SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // A combo box's edit field is a window of its own and has to follow the combo's state. The combo
  // is looked up again because the WM_ENABLE handler may have destroyed it.
  if (Window* combo = FindLive(handle); combo != nullptr && combo->list.edit != nullptr) {
    EnableWindow(combo->list.edit, enable);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* w = FindLive(handle);
  return w != nullptr && w->Enabled() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND handle, int command) {
  Window* w = FindLive(handle);
  if (w == nullptr) return FALSE;
  bool wasVisible = w->Visible();
  // Every command other than SW_HIDE just shows the window; the result tells whether it was
  // visible before.
  bool show = command != SW_HIDE;
  if (wasVisible != show) {
    if (show) {
      w->style |= WS_VISIBLE;
    } else {
      w->style &= ~WS_VISIBLE;
      Window* focused = FindLive(GetFocus());
      if (focused != nullptr && Contains(w, focused)) SetFocus(nullptr);
    }
    w->invalid = true;
    SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
  // A window counts as visible only if it and all its ancestors carry the style, so a visible
  // control in a hidden dialog gives FALSE.
  for (Window* w = FindLive(handle); w != nullptr; w = w->parent) {
    if (!w->Visible()) return FALSE;
    if (w->parent == nullptr) return TRUE;
  }
  return FALSE;
}

HWND SetFocus(HWND handle) {
  Registry& r = State();
  Window* target = handle != nullptr ? FindLive(handle) : nullptr;
  if (handle != nullptr && target == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A combo box with an edit field passes the focus to the field.
  if (target != nullptr && target->kind == Kind::ComboBox && target->list.edit != nullptr) {
    handle = target->list.edit;
  }
  HWND previous = r.focus;
  if (previous == handle) return previous;
  // Stored before either message goes out, so GetFocus inside WM_KILLFOCUS already names the new
  // window.
  r.focus = handle;
  if (previous != nullptr && FindLive(previous) != nullptr) {
    SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (Window* p = FindLive(previous)) p->invalid = true;
  }
  // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the target.
  // WM_SETFOCUS is sent only if this call's choice still stands.
  if (handle != nullptr && r.focus == handle && FindLive(handle) != nullptr) {
    SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    if (Window* n = FindLive(handle)) n->invalid = true;
  }
  return previous;
}

HWND GetFocus() {
  Registry& r = State();
  // A stale handle is cleared on reading, so callers get nullptr or a live window.
  if (r.focus != nullptr && FindLive(r.focus) == nullptr) r.focus = nullptr;
  return r.focus;
}

HWND GetActiveWindow() {
  auto list = TopLevelWindows();
  // The newest visible and enabled top-level window wins. While a dialog keeps its owner disabled,
  // the owner is passed over.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Window* w = FindLive(*it);
    if (w != nullptr && w->Visible() && w->Enabled()) return *it;
  }
  return nullptr;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  Window* w = FindLive(handle);
  if (w == nullptr || rect == nullptr) return FALSE;
  RECT r = w->rect;
  // Each rect is relative to the parent, so the ancestors' origins are added up: a child at {5, 5,
  // 25, 15} in a parent at (100, 50) gives {105, 55, 125, 65}.
  for (Window* p = w->parent; p != nullptr; p = p->parent) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  *rect = r;
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  Window* w = FindLive(handle);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = w->Client();
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  Window* w = FindLive(handle);
  if (w == nullptr) return FALSE;
  w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  // The old surface no longer fits the new size; the next GetDC creates another.
  w->surface.reset();
  w->invalid = true;
  SendMessageW(handle, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  return TRUE;
}

// The whole window is marked whatever rectangle is passed, and nothing is painted until
// UpdateWindow or another paint comes.
BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
  Window* w = FindLive(handle);
  if (w == nullptr) return FALSE;
  w->invalid = true;
  return TRUE;
}

BOOL UpdateWindow(HWND handle) {
  Window* w = FindLive(handle);
  if (w == nullptr) return FALSE;
  if (w->invalid) Paint(w);
  return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, void*, UINT flags) {
  // Invalidation comes first, because UpdateWindow paints only a window that is marked.
  if (flags & RDW_INVALIDATE) InvalidateRect(handle, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) return UpdateWindow(handle);
  return FindLive(handle) != nullptr ? TRUE : FALSE;
}

HDC GetDC(HWND handle) {
  // A null handle means the screen, which also makes the nullptr from GetDesktopWindow usable
  // here.
  if (handle == nullptr) return CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  Window* w = FindLive(handle);
  if (w == nullptr) return nullptr;
  RECT client = w->Client();
  // The surface stays with the window between calls and is reused while its size matches the
  // client area.
  if (w->surface == nullptr || w->surface->width != client.right ||
      w->surface->height != client.bottom) {
    w->surface = platform::gdi::Surface::Create(std::max<LONG>(1, client.right),
                                                std::max<LONG>(1, client.bottom), 32, true);
  }
  return platform::gdi::CreateSurfaceDc(w->surface, client);
}

// Each GetDC makes a new device context, so releasing means deleting it. The window keeps its own
// reference to the surface.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }
