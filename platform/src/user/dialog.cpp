// Dialogs: windows from resource-module templates, the default dialog procedure, modal and
// modeless creation, dialog items and keyboard groups.
#include <algorithm>
#include <string>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "resources.h"
#include "window.h"

namespace platform::user {
namespace {

// Dialog base units of the dialog font: 6 × 13 pixels (four horizontal and eight vertical
// dialog units).
constexpr int kBaseX = 6;
// GetDialogBaseUnits returns the same 6 and 13 as literals, so a change here has to be made there
// too.
constexpr int kBaseY = 13;

const char16_t* ClassOf(resources::ControlKind kind) {
  switch (kind) {
    case resources::ControlKind::Button: return u"BUTTON";
    case resources::ControlKind::Edit: return u"EDIT";
    case resources::ControlKind::Static: return u"STATIC";
    case resources::ControlKind::ListBox: return u"LISTBOX";
    case resources::ControlKind::ComboBox: return u"COMBOBOX";
    case resources::ControlKind::ScrollBar: return u"SCROLLBAR";
    case resources::ControlKind::Trackbar: return TRACKBAR_CLASSW;
    case resources::ControlKind::UpDown: return UPDOWN_CLASSW;
  }
  return u"STATIC";
}

bool TabStop(const Window* w) { return (w->style & WS_TABSTOP) && w->Visible() && w->Enabled(); }

// Collects the tab stops in child order, which is the keyboard order. A hidden child is skipped
// with all it contains. A nested dialog is not a stop itself; its controls join the list at its
// place.
void CollectTabStops(Window* w, std::vector<Window*>* out) {
  for (Window* child : w->children) {
    if (!child->Visible()) continue;
    if (child->kind == Kind::Dialog && child->IsChild()) {
      CollectTabStops(child, out);  // a property page inside its sheet
      continue;
    }
    if (TabStop(child)) out->push_back(child);
  }
}

}  // namespace

// Rounds to the nearest pixel, with halves away from zero: 5 horizontal units are 7.5 pixels,
// computed as (30 + 2) / 4 = 8, and -5 gives -8. Adding half the divisor with the sign of the
// value is needed because integer division cuts toward zero.
RECT DialogUnitsToPixels(const RECT& u) {
  auto x = [](LONG v) { return static_cast<LONG>((v * kBaseX + (v >= 0 ? 2 : -2)) / 4); };
  auto y = [](LONG v) { return static_cast<LONG>((v * kBaseY + (v >= 0 ? 4 : -4)) / 8); };
  return {x(u.left), y(u.top), x(u.right), y(u.bottom)};
}

// A group runs from the nearest sibling with WS_GROUP, at or before the control, up to the next
// one that has it. With siblings A, B, C, D and the style on A and D, the group of B is A, B, C. A
// control without a parent forms a group of its own.
std::vector<Window*> GroupOf(Window* control) {
  std::vector<Window*> group;
  if (control->parent == nullptr) return {control};
  auto& siblings = control->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {control};
  auto first = at;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  // Starts behind the control, so a control that has WS_GROUP itself opens its group instead of
  // ending it.
  auto last = at + 1;
  while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
  group.assign(first, last);
  return group;
}

// Builds the dialog and its controls from the template, then sends WM_INITDIALOG. It returns null
// if the template or a window cannot be made, or if the dialog is destroyed during WM_INITDIALOG.
// The dialog is left hidden; showing it is up to the caller.
HWND CreateDialogFromTemplate(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure,
                              LPARAM parameter, bool child) {
  auto t = LoadDialogTemplate(instance, templateId);
  if (!t) return nullptr;
  RECT r = DialogUnitsToPixels(t->units);
  // Visibility is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  DWORD style = t->style & ~WS_VISIBLE;
  if (child) {
    style = (style & ~WS_POPUP) | WS_CHILD;
  } else {
    style &= ~WS_CHILD;
  }
  // A child dialog keeps only its size from the template and starts at the parent's origin.
  if (child) r = {0, 0, r.right - r.left, r.bottom - r.top};
  HWND dialog =
      CreateWindowExW(t->exStyle, u"#32770", t->caption.c_str(), style, r.left, r.top,
                      r.right - r.left, r.bottom - r.top, parent, nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  Window* d = FindLive(dialog);
  // Stored only once the window exists, so the procedure is not called for messages sent during
  // CreateWindowExW.
  d->dialogProcedure = procedure;
  d->templateId = templateId;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  d->font = font;
  for (const ControlTemplate& c : t->controls) {
    // Both edges are converted and the size is taken from their difference, so controls that touch
    // in dialog units also touch in pixels. An edge pair of 1 and 4 becomes 2 and 6, a width of 4,
    // where 3 units alone would round to 5.
    RECT cr = DialogUnitsToPixels(c.units);
    int height = cr.bottom - cr.top;
    // The template height of a combo box includes its dropped list, so only the closed field is
    // kept: 60 units are 98 pixels and become 20.
    if (c.kind == resources::ControlKind::ComboBox && height > 20) height = 20;
    HWND control =
        CreateWindowExW(c.exStyle, ClassOf(c.kind), c.text.c_str(), c.style | WS_CHILD, cr.left,
                        cr.top, cr.right - cr.left, height, dialog,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), instance, nullptr);
    if (control == nullptr) {
      // One control that cannot be created fails the whole dialog, and destroying the dialog takes
      // down the controls already made.
      DestroyWindow(dialog);
      return nullptr;
    }
    Window* w = FindLive(control);
    w->font = font;
    if (c.kind == resources::ControlKind::ComboBox) {
      w->list.itemHeight = std::max<UINT>(w->list.itemHeight, 1);
    }
    if (c.imageId != 0) {
      // The image ID does not say what it names, so the control style decides; without a bitmap
      // style it is loaded as an icon.
      bool bitmap =
          (c.kind == resources::ControlKind::Static && (c.style & SS_TYPEMASK) == SS_BITMAP) ||
          (c.kind == resources::ControlKind::Button && (c.style & BS_BITMAP));
      HANDLE image = bitmap ? static_cast<HANDLE>(LoadBitmapW(
                                  instance, MAKEINTRESOURCEW(static_cast<WORD>(c.imageId))))
                            : static_cast<HANDLE>(LoadIconW(
                                  instance, MAKEINTRESOURCEW(static_cast<WORD>(c.imageId))));
      UINT type = bitmap ? IMAGE_BITMAP : IMAGE_ICON;
      if (c.kind == resources::ControlKind::Button) {
        SendMessageW(control, BM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
      } else {
        SendMessageW(control, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
      }
      if (Window* shown = FindLive(control)) shown->imageId = static_cast<int>(c.imageId);
    }
    // If the template has several default push buttons, the last one counts.
    if (w->kind == Kind::Button && w->Type() == BS_DEFPUSHBUTTON) d->defaultId = w->id;
  }
  // The focus goes to the first tab stop unless the dialog procedure sets it itself.
  std::vector<Window*> stops;
  CollectTabStops(d, &stops);
  HWND first = stops.empty() ? nullptr : stops.front()->handle;
  LRESULT setFocus =
      SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
  // The dialog procedure may have destroyed the dialog while handling WM_INITDIALOG.
  if (FindLive(dialog) == nullptr) return nullptr;
  // A nonzero answer asks for the default focus. The first stop is checked again because the
  // procedure may have removed it, and a child dialog does not take the focus here.
  if (setFocus && first != nullptr && FindLive(first) != nullptr && !child) SetFocus(first);
  return dialog;
}

}  // namespace platform::user

using namespace platform::user;

LRESULT DefDlgProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* d = FindLive(handle);
  if (d == nullptr) return 0;
  DLGPROC procedure = d->dialogProcedure;
  // Each message starts with a zero answer; the answer of a message being handled further
  // out survives the messages its handler sends.
  LONG_PTR outer = d->messageResult;
  d->messageResult = 0;
  INT_PTR result = procedure != nullptr ? procedure(handle, message, wParam, lParam) : FALSE;
  // The procedure may have destroyed the dialog, in which case there is no stored answer left to
  // read or restore.
  d = FindLive(handle);
  if (d == nullptr) return result;
  // Read before the outer answer is put back. If an outer handler had set 5 and then sent this
  // message, this one starts from 0, returns its own answer, and the 5 is in place again
  // afterwards.
  LONG_PTR answer = d->messageResult;
  d->messageResult = outer;
  if (result) {
    // For these messages the return value of the procedure is itself the answer, such as a brush
    // or the focus flag. For the others it only means "handled" and the answer is messageResult,
    // which is 0 if the procedure did not set it.
    switch (message) {
      case WM_INITDIALOG:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSCROLLBAR:
      case WM_CTLCOLORSTATIC: return result;
      default: return answer;
    }
  }
  switch (message) {
    case WM_INITDIALOG: return 0;
    case WM_CLOSE:
      // Closing is turned into a click on Cancel, so the dialog procedure decides what happens;
      // the dialog is not destroyed here.
      PostMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(handle, IDCANCEL)));
      return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

namespace platform::user {
LRESULT DialogFrameProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(handle, message, wParam, lParam);
}
}  // namespace platform::user

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter) {
  // Templates are found by number only; a template name given as a string is refused.
  if (!IS_INTRESOURCE(templateName)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName));
  // Read here as well because the creation call drops WS_VISIBLE and has to be told whether the
  // dialog is a child.
  auto t = LoadDialogTemplate(instance, id);
  if (!t) return nullptr;
  // A child template without a parent is created as a top-level window.
  bool child = (t->style & WS_CHILD) != 0 && parent != nullptr;
  HWND dialog = CreateDialogFromTemplate(instance, id, parent, procedure, parameter, child);
  if (dialog != nullptr && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM parameter) {
  if (!IS_INTRESOURCE(templateName)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName));
  // The caller may pass a control or a page as parent; its top-level window becomes the owner.
  HWND owner = parent != nullptr ? TopLevelOf(parent) : nullptr;
  // Taken before the dialog is created, as creation can move the focus to the dialog's first
  // control.
  HWND previousFocus = GetFocus();
  HWND dialog = CreateDialogFromTemplate(instance, id, owner, procedure, parameter, false);
  if (dialog == nullptr) return -1;
  if (Window* d = FindLive(dialog)) {
    d->modal = true;
    d->savedFocus = previousFocus;
  }
  return RunModal(dialog);
}

BOOL EndDialog(HWND handle, INT_PTR result) {
  Window* d = FindLive(handle);
  // Only the handle of a dialog itself is accepted, not that of a control inside one.
  if (d == nullptr || DialogOf(d) != d) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Marks the dialog as ended and hides it but does not destroy it, so the dialog procedure that
  // called this can go on using the window.
  d->ended = true;
  d->endResult = result;
  ShowWindow(handle, SW_HIDE);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = FindLive(dialog);
  if (d == nullptr) return nullptr;
  // Looks at direct children only, so a control on a nested page is not found through the sheet.
  // If an ID occurs twice, the first child wins.
  for (Window* child : d->children) {
    if (child->id == id && !child->destroyed) return child->handle;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND handle) {
  Window* w = FindLive(handle);
  return w != nullptr && w->IsChild() ? w->id : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  return SendMessageW(item, message, wParam, lParam);
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    // A missing item still leaves the caller with a valid empty string.
    if (text != nullptr && capacity > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, text, capacity));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is written as -1 when signed and as 4294967295 when
  // not.
  std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  std::u16string wide = platform::ToUtf16(text);
  return SetDlgItemTextW(dialog, id, wide.c_str());
}

// Accepts spaces, an optional sign if signed, digits and trailing spaces, and nothing else.
// Failure returns 0, so the translated flag is what tells it from a field that holds 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  WCHAR buffer[64];
  if (GetDlgItem(dialog, id) == nullptr) return 0;
  int n = static_cast<int>(GetDlgItemTextW(dialog, id, buffer, 64));
  int i = 0;
  while (i < n && buffer[i] == u' ') ++i;
  bool negative = false;
  // Steps over either sign. In an unsigned field the sign stays where it is, and the text is
  // refused for having no digits there.
  if (isSigned && i < n && (buffer[i] == u'-' || buffer[i] == u'+')) negative = buffer[i++] == u'-';
  uint64_t value = 0;
  int digits = 0;
  for (; i < n && buffer[i] >= u'0' && buffer[i] <= u'9'; ++i, ++digits) {
    value = value * 10 + static_cast<uint64_t>(buffer[i] - u'0');
    // Stopping inside the loop keeps the 64-bit value from overflowing, however many digits
    // follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (i < n && buffer[i] == u' ') ++i;
  if (digits == 0 || i != n) return 0;
  // The negative range reaches one further: -2147483648 is accepted and 2147483648 is not.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated != nullptr) *translated = TRUE;
  // Negated in 64 bits, since 2147483648 does not fit a signed 32-bit value; -5 comes back as
  // 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

// Goes by the ID range, both ends included, and not by WS_GROUP. An ID outside the range in
// checked leaves all the buttons in it unchecked.
BOOL CheckRadioButton(HWND dialog, int first, int last, int checked) {
  Window* d = FindLive(dialog);
  if (d == nullptr) return FALSE;
  // Handles are gathered first because the messages below can run code that changes the list of
  // children.
  std::vector<HWND> items;
  for (Window* child : d->children) {
    if (child->id >= first && child->id <= last) items.push_back(child->handle);
  }
  for (HWND item : items) {
    SendMessageW(item, BM_SETCHECK, GetDlgCtrlID(item) == checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (FindLive(dialog) == nullptr || rect == nullptr) return FALSE;
  *rect = DialogUnitsToPixels(*rect);
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(6, 13); }

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = FindLive(dialog);
  if (d == nullptr) return nullptr;
  std::vector<Window*> stops;
  CollectTabStops(d, &stops);
  if (stops.empty()) return nullptr;
  Window* c = FindLive(control);
  auto at = std::find(stops.begin(), stops.end(), c);
  // A control that is not a tab stop, or null, starts from the end that fits the direction.
  if (at == stops.end()) return previous ? stops.back()->handle : stops.front()->handle;
  size_t i = static_cast<size_t>(at - stops.begin());
  size_t n = stops.size();
  // Wraps at both ends: with three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2. Adding n
  // first keeps the unsigned value from going below zero.
  return stops[previous ? (i + n - 1) % n : (i + 1) % n]->handle;
}

// Moves within the control's group, as the arrow keys do. WS_TABSTOP plays no part, but hidden and
// disabled controls are skipped.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = FindLive(dialog);
  Window* c = FindLive(control);
  if (d == nullptr || c == nullptr) return nullptr;
  std::vector<Window*> group = GroupOf(c);
  auto at = std::find(group.begin(), group.end(), c);
  size_t n = group.size();
  size_t i = static_cast<size_t>(at - group.begin());
  // The last step comes back to the control itself: going back from 1 among three tries 0, 2 and
  // then 1.
  for (size_t step = 1; step <= n; ++step) {
    Window* next = group[previous ? (i + n - step % n) % n : (i + step) % n];
    if (next->Visible() && next->Enabled()) return next->handle;
  }
  // Nothing in the group can be used, so the caller stays where it is.
  return control;
}
