// Buttons: push, check box, radio button (auto groups), group box, owner-drawn, with icon or
// bitmap images.
#include "window.h"

namespace platform::user {
namespace {

// Handles the messages of button and static controls against the state kept in their Window
// record. ButtonProc looks the handle up and passes BM_CLICK and the space key to Click, which
// changes the check state and then tells the parent with BN_CLICKED. For an automatic radio
// button, Click goes through CheckInGroup, which checks it and clears the others of its group with
// BM_SETCHECK messages that ButtonProc stores. Nothing is drawn here: a change of state sets the
// invalid flag.
bool IsAutoRadio(const Window* w) {
  return w->kind == Kind::Button && w->Type() == BS_AUTORADIOBUTTON;
}

void Click(Window* w) {
  HWND handle = w->handle;
  switch (w->Type()) {
    case BS_AUTOCHECKBOX: w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and 2 back to 0.
    case BS_AUTO3STATE: w->check = (w->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: CheckInGroup(w); break;
    default: break;
  }
  w->invalid = true;
  // The new check state is already stored, so a parent that asks for it while handling BN_CLICKED
  // gets the value after the click.
  if (FindLive(handle) != nullptr) NotifyParent(w, BN_CLICKED);
}

}  // namespace

void CheckInGroup(Window* radio) {
  HWND handle = radio->handle;
  SendMessageW(handle, BM_SETCHECK, BST_CHECKED, 0);
  // Handles are collected rather than pointers, because a message can run code that destroys a
  // window, and a handle can be looked up again where a pointer would dangle.
  std::vector<HWND> others;
  for (Window* o : GroupOf(radio)) {
    if (o != radio && IsAutoRadio(o) && o->check != BST_UNCHECKED) others.push_back(o->handle);
  }
  for (HWND other : others) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
}

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  DWORD type = w->Type();
  bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                   type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
  switch (message) {
    case BM_GETCHECK: return checkable ? static_cast<LRESULT>(w->check) : 0;
    case BM_SETCHECK:
      if (checkable) {
        // Larger values are cut to the highest state the type has: 5 is stored as 1 on a check box
        // and as 2 on a three-state button.
        WPARAM limit =
            (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
        w->check = wParam > limit ? limit : wParam;
        w->invalid = true;
      }
      return 0;
    // The check value shares the result with the flag bits, so a checked button that is held down
    // gives 1 | 4 = 5.
    case BM_GETSTATE:
      return static_cast<LRESULT>(w->check) | (w->pushed ? BST_PUSHED : 0) |
             (GetFocus() == handle ? BST_FOCUS : 0);
    case BM_SETSTATE:
      w->pushed = wParam != 0;
      w->invalid = true;
      return 0;
    case BM_SETSTYLE:
      // Only the low 16 bits, the button's own styles, are replaced; window styles such as
      // WS_VISIBLE in the high half stay as they are.
      w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
      w->invalid = true;
      return 0;
    case BM_CLICK:
      if (w->Enabled() && type != BS_GROUPBOX) Click(w);
      return 0;
    case BM_SETIMAGE: {
      // The old image goes back to the caller and is not freed here, so whoever set it can release
      // it.
      HANDLE previous = w->image;
      w->image = reinterpret_cast<HANDLE>(lParam);
      w->imageType = static_cast<UINT>(wParam);
      w->invalid = true;
      return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
      // A caller that asks for the wrong image type gets 0 instead of a handle it would misread.
      return static_cast<UINT>(wParam) == w->imageType ? reinterpret_cast<LRESULT>(w->image) : 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && w->Enabled() && type != BS_GROUPBOX) Click(w);
      return 0;
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  switch (message) {
    case STM_SETICON: {
      HANDLE previous = w->image;
      w->image = reinterpret_cast<HANDLE>(wParam);
      w->imageType = IMAGE_ICON;
      w->invalid = true;
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON: return w->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(w->image) : 0;
    case STM_SETIMAGE: {
      HANDLE previous = w->image;
      w->image = reinterpret_cast<HANDLE>(lParam);
      w->imageType = static_cast<UINT>(wParam);
      w->invalid = true;
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return static_cast<UINT>(wParam) == w->imageType ? reinterpret_cast<LRESULT>(w->image) : 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
