// Mnemonics: Alt+key on a dialog or property sheet finds the control whose text marks that
// key with '&' ("&&" is a literal ampersand), searching from the focused control onwards.
#include <vector>

#include "window.h"

namespace platform::user {
namespace {

char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);  // Latin-1
  return c;
}

bool IsLabel(const Window* w) {
  return w->kind == Kind::Static || (w->kind == Kind::Button && w->Type() == BS_GROUPBOX);
}

// The key a control's text marks, upper-cased; 0 for none or a control that shows no text
// of its own (edits, lists, pictures, owner-drawn ones, labels drawn without the prefix).
char16_t MnemonicOf(const Window* w) {
  if (w->kind == Kind::Static) {
    const DWORD type = w->style & SS_TYPEMASK;
    if ((type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) || (w->style & SS_NOPREFIX)) {
      return 0;
    }
  } else if (w->kind != Kind::Button || w->Type() == BS_OWNERDRAW) {
    return 0;
  }
  const std::u16string& text = w->text;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return Upper(text[i + 1]);
  }
  return 0;
}

// The visible controls of a window in tab order, a property sheet's current page in its
// place.
void Collect(Window* w, std::vector<Window*>* out) {
  for (Window* child : w->children) {
    if (child->destroyed || !child->Visible()) continue;
    if (child->kind == Kind::Dialog && child->IsChild()) {
      Collect(child, out);
    } else {
      out->push_back(child);
    }
  }
}

// The control a label gives the focus to: the next one after it that is not a label.
Window* ControlAfter(const std::vector<Window*>& controls, size_t label) {
  for (size_t i = label + 1; i < controls.size(); ++i) {
    if (IsLabel(controls[i])) continue;
    return controls[i]->Enabled() ? controls[i] : nullptr;
  }
  return nullptr;
}

void FocusControl(Window* w) {
  HWND target = w->kind == Kind::ComboBox && w->list.edit != nullptr ? w->list.edit : w->handle;
  SetFocus(target);
  if (FindLive(target) != nullptr && (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessageW(target, EM_SETSEL, 0, -1);
  }
}

}  // namespace

bool DialogMnemonic(HWND topLevel, char16_t key) {
  Window* top = FindLive(topLevel);
  if (top == nullptr) return false;
  std::vector<Window*> controls;
  Collect(top, &controls);
  const size_t count = controls.size();
  // The search starts after the focused control (a combo box's field counts as the box).
  size_t start = count - 1;
  if (Window* focus = FindLive(GetFocus())) {
    for (size_t i = 0; i < count; ++i) {
      if (controls[i] == focus || controls[i]->list.edit == focus->handle) start = i;
    }
  }
  const char16_t wanted = Upper(key);
  std::vector<size_t> matches;
  for (size_t step = 1; step <= count; ++step) {
    const size_t i = (start + step) % count;
    if (controls[i]->Enabled() && MnemonicOf(controls[i]) == wanted) matches.push_back(i);
  }
  if (matches.empty()) {
    MessageBeep(MB_OK);
    return false;
  }
  Window* hit = controls[matches.front()];
  if (IsLabel(hit)) {
    Window* target = ControlAfter(controls, matches.front());
    if (target == nullptr) {
      MessageBeep(MB_OK);
      return false;
    }
    FocusControl(target);
    return true;
  }
  HWND button = hit->handle;
  SetFocus(button);
  if (matches.size() == 1 && FindLive(button) != nullptr) SendMessageW(button, BM_CLICK, 0, 0);
  return true;
}

}  // namespace platform::user
