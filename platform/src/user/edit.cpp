// Single-line edit control: text, text limit, selection and caret, undo of the last change,
// clipboard commands and the change notifications.
#include <algorithm>

#include "platform/text.h"
#include "window.h"

namespace platform::user {
namespace {

// Runs a single-line text field through its messages. EditProc finds the live window and passes
// keys, characters and clipboard commands to helpers that work on the window's text and its
// EditState. Typing, deleting, cutting and pasting meet in Replace, which saves the old state,
// puts in the new text and then notifies the parent. A notification can destroy the window, so
// code that runs after one finds the window again by its handle.
void Remember(Window* w) {
  w->edit.undoText = w->text;
  w->edit.undoAnchor = w->edit.anchor;
  w->edit.undoCaret = w->edit.caret;
  w->edit.canUndo = true;
}

// EN_UPDATE runs the parent's code, which may destroy this window, so EN_CHANGE goes out only if
// the handle still finds a live one. Callers must treat w as possibly gone once this returns.
void Changed(Window* w) {
  w->edit.modified = true;
  w->invalid = true;
  HWND handle = w->handle;
  NotifyParent(w, EN_UPDATE);
  if (Window* live = FindLive(handle)) NotifyParent(live, EN_CHANGE);
}

// Replaces the selection; the insert is cut to what the text limit leaves room for when
// the limit applies. Returns whether the text changed.
bool Replace(Window* w, std::u16string insert, bool honourLimit, bool remember) {
  EditState& e = w->edit;
  size_t start = e.SelStart(), end = e.SelEnd();
  // With "hello", selection 1 to 3 and limit 6, kept is 3, so a five-character insert is cut to 3
  // and the caret lands at 4. If kept already reaches the limit, the insert becomes empty but the
  // selection is still removed.
  size_t kept = w->text.size() - (end - start);
  bool cut = false;
  if (honourLimit && kept + insert.size() > e.limit) {
    insert.resize(e.limit > kept ? e.limit - kept : 0);
    cut = true;
  }
  bool change = !(insert.empty() && start == end);
  if (change) {
    if (remember) Remember(w);
    w->text.replace(start, end - start, insert);
    e.anchor = e.caret = start + insert.size();
  }
  HWND handle = w->handle;
  if (change) Changed(w);
  if (cut) {
    if (Window* live = FindLive(handle)) NotifyParent(live, EN_MAXTEXT);
  }
  return change;
}

void SetSelection(Window* w, LONG_PTR start, LONG_PTR end) {
  size_t length = w->text.size();
  EditState& e = w->edit;
  if (start == -1) {  // drop the selection, keep the caret
    e.anchor = e.caret;
    return;
  }
  // A negative position means the end of the text, so 0 and -1 select everything. A position past
  // the end is cut to the length: 9 in a text of 5 becomes 5.
  auto clamp = [length](LONG_PTR v) {
    return v < 0 ? length : std::min(static_cast<size_t>(v), length);
  };
  e.anchor = clamp(start);
  e.caret = clamp(end);
  w->invalid = true;
}

LRESULT PackSelection(const EditState& e, WPARAM wParam, LPARAM lParam) {
  if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(e.SelStart());
  if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e.SelEnd());
  // The packed result has 16 bits for each end, so a position above 65535 gives -1; the DWORD
  // outputs still carry the full values.
  if (e.SelStart() > 0xFFFF || e.SelEnd() > 0xFFFF) return -1;
  return MAKELONG(static_cast<WORD>(e.SelStart()), static_cast<WORD>(e.SelEnd()));
}

void Copy(Window* w) {
  EditState& e = w->edit;
  if (e.SelStart() == e.SelEnd()) return;
  SetClipboardText(w->text.substr(e.SelStart(), e.SelEnd() - e.SelStart()));
}

void KeyDown(Window* w, WPARAM key) {
  EditState& e = w->edit;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  size_t length = w->text.size();
  auto move = [&](size_t to) {
    e.caret = to;
    // Without Shift the anchor follows the caret and the selection collapses; with Shift it stays
    // and the selection is extended.
    if (!shift) e.anchor = to;
    w->invalid = true;
  };
  switch (key) {
    case VK_LEFT:
      if (!shift && e.anchor != e.caret) {
        move(e.SelStart());
      } else {
        move(e.caret > 0 ? e.caret - 1 : 0);
      }
      break;
    case VK_RIGHT:
      if (!shift && e.anchor != e.caret) {
        move(e.SelEnd());
      } else {
        move(std::min(e.caret + 1, length));
      }
      break;
    case VK_HOME: move(0); break;
    case VK_END: move(length); break;
    case VK_DELETE:
      if ((w->style & ES_READONLY) != 0) break;
      // With no selection, the next character is selected first so that Replace removes it; at the
      // end of the text there is nothing to delete.
      if (e.anchor == e.caret) {
        if (e.caret >= length) break;
        e.anchor = e.caret + 1;
      }
      Replace(w, u"", false, true);
      break;
    default: break;
  }
}

void Char(Window* w, WPARAM code) {
  EditState& e = w->edit;
  HWND handle = w->handle;
  bool readOnly = (w->style & ES_READONLY) != 0;
  switch (code) {
    case 1:  // select all
      SetSelection(w, 0, -1);
      return;
    // Sent as messages rather than calling the helpers, so a replaced window procedure sees them
    // too. They come before the read-only test because copying stays allowed; WM_CUT and WM_PASTE
    // test the style themselves.
    case 3: SendMessageW(handle, WM_COPY, 0, 0); return;
    case 22: SendMessageW(handle, WM_PASTE, 0, 0); return;
    case 24: SendMessageW(handle, WM_CUT, 0, 0); return;
    case 26: SendMessageW(handle, WM_UNDO, 0, 0); return;
    case VK_BACK:
      if (readOnly) return;
      if (e.anchor == e.caret) {
        if (e.caret == 0) return;
        e.anchor = e.caret - 1;
      }
      Replace(w, u"", false, true);
      return;
    default: break;
  }
  if (code < 0x20 || readOnly) return;
  if ((w->style & ES_NUMBER) && (code < u'0' || code > u'9')) return;
  Replace(w, std::u16string(1, static_cast<char16_t>(code)), true, true);
}

}  // namespace

LRESULT EditProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  EditState& e = w->edit;
  switch (message) {
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      w->text = text != nullptr ? std::u16string(text, platform::WideLength(text)) : u"";
      e.anchor = e.caret = 0;
      e.canUndo = false;
      e.modified = false;
      w->invalid = true;
      // Changed is not used here because it would set modified, and text set by message counts as
      // unmodified.
      NotifyParent(w, EN_UPDATE);
      if (Window* live = FindLive(handle)) NotifyParent(live, EN_CHANGE);
      return TRUE;
    }
    case WM_CHAR: Char(w, wParam); return 0;
    case WM_KEYDOWN: KeyDown(w, wParam); return 0;
    case WM_CUT:
      if ((w->style & ES_READONLY) || e.SelStart() == e.SelEnd()) return 0;
      Copy(w);
      Replace(w, u"", false, true);
      return 0;
    case WM_COPY: Copy(w); return 0;
    case WM_PASTE: {
      if (w->style & ES_READONLY) return 0;
      std::u16string text = ClipboardText();
      // A single-line field takes the clipboard text up to its first line break.
      size_t stop = text.find_first_of(u"\r\n");
      if (stop != std::u16string::npos) text.resize(stop);
      if (!text.empty()) Replace(w, text, true, true);
      return 0;
    }
    case WM_CLEAR:
      if (!(w->style & ES_READONLY)) Replace(w, u"", false, true);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      if (!e.canUndo) return FALSE;
      // Swapping rather than copying keeps the undone state, so a second undo brings it back.
      std::swap(w->text, e.undoText);
      std::swap(e.anchor, e.undoAnchor);
      std::swap(e.caret, e.undoCaret);
      Changed(w);
      return TRUE;
    }
    case EM_CANUNDO: return e.canUndo ? TRUE : FALSE;
    case EM_GETSEL: return PackSelection(e, wParam, lParam);
    case EM_SETSEL:
      SetSelection(w, static_cast<LONG_PTR>(static_cast<intptr_t>(wParam)), lParam);
      return 0;
    case EM_REPLACESEL: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      Replace(w, text != nullptr ? std::u16string(text, platform::WideLength(text)) : u"", true,
              wParam != 0);
      return 0;
    }
    // Zero selects the largest limit. Text that is already longer stays; the limit acts on later
    // inserts.
    case EM_LIMITTEXT: e.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<size_t>(wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(e.limit);
    case EM_GETMODIFY: return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY: e.modified = wParam != 0; return 0;
    case EM_SETREADONLY:
      if (wParam) {
        w->style |= ES_READONLY;
      } else {
        w->style &= ~ES_READONLY;
      }
      return TRUE;
    case WM_SETFOCUS:
      w->invalid = true;
      NotifyParent(w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      w->invalid = true;
      NotifyParent(w, EN_KILLFOCUS);
      return 0;
    // The host acts on these flags: TypeText sends characters here instead of treating them as
    // mnemonics, Tab selects the whole text, and arrow keys stay with the field instead of moving
    // the focus.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
