// List box: items with data, a single selection, owner-drawn items of a fixed height, scrolled
// by whole items (WM_VSCROLL, the keys, LB_SETTOPINDEX) with the selection kept in view.
#include <algorithm>

#include "list_items.h"

namespace platform::user {
namespace {

// Keeps a list box's selection and scroll position consistent while it answers list box messages,
// keys, clicks and scroll requests. Program messages change the shared ListState directly, while
// keys, typed characters and clicks go through UserSelect, which scrolls, selects, invalidates and
// notifies the parent. Scrolling requests end in ScrollToTop, which clamps the top index before
// storing it. Changes set the window's invalid flag instead of drawing, so painting happens later.
bool HasStrings(const Window* w) {
  return !(w->style & LBS_OWNERDRAWFIXED) || (w->style & LBS_HASSTRINGS);
}

// The last top index: the last page of items fills the box.
int LastTop(const Window* w) {
  // With 10 items and 4 rows the last top is 6, showing items 6 to 9. A list shorter than the box
  // gives 0, so it can't scroll.
  return std::max(0, static_cast<int>(w->list.items.size()) - ListBoxRows(w));
}

void ScrollToTop(Window* w, int top) {
  top = std::clamp(top, 0, LastTop(w));
  if (top == w->list.top) return;
  w->list.top = top;
  w->invalid = true;
}

// Selection by the user. An index outside the list is ignored, so callers can pass a failed search
// or a click below the last item unchecked.
void UserSelect(Window* w, int index) {
  if (index < 0 || index >= static_cast<int>(w->list.items.size())) return;
  // Runs before the unchanged test, so picking the selected item again still scrolls it back into
  // view.
  ShowListItem(w, index);
  if (index == w->list.selected) return;
  w->list.selected = index;
  w->invalid = true;
  // Last on purpose: the parent's handler may destroy the window, so w must not be used after it.
  if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_SELCHANGE);
}

// The thumb position is an item index, not a pixel offset. Steps past either end are left to
// ScrollToTop to clamp.
void ScrollLines(Window* w, WORD code, int thumb) {
  const int rows = ListBoxRows(w);
  switch (code) {
    case SB_LINEUP: ScrollToTop(w, w->list.top - 1); break;
    case SB_LINEDOWN: ScrollToTop(w, w->list.top + 1); break;
    case SB_PAGEUP: ScrollToTop(w, w->list.top - rows); break;
    case SB_PAGEDOWN: ScrollToTop(w, w->list.top + rows); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollToTop(w, thumb); break;
    case SB_TOP: ScrollToTop(w, 0); break;
    case SB_BOTTOM: ScrollToTop(w, LastTop(w)); break;
    default: break;
  }
}

}  // namespace

// Counts whole rows only: a box 100 pixels high with items of 16 has 6. Both maxima keep the
// result at least 1 and the divisor nonzero.
int ListBoxRows(const Window* w) {
  const int height = static_cast<int>(w->rect.bottom - w->rect.top);
  return std::max(1, height / static_cast<int>(std::max(1u, w->list.itemHeight)));
}

// Scrolls by the least that shows the item. With top 2 and 4 rows, index 7 gives top 4, so it
// becomes the last row.
void ShowListItem(Window* w, int index) {
  if (index < w->list.top) {
    ScrollToTop(w, index);
  } else if (index >= w->list.top + ListBoxRows(w)) {
    ScrollToTop(w, index - ListBoxRows(w) + 1);
  }
}

LRESULT ListBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindLive(handle);
  if (w == nullptr) return 0;
  ListState& list = w->list;
  int count = static_cast<int>(list.items.size());
  switch (message) {
    case LB_ADDSTRING:
      w->invalid = true;
      return AddEntry(list, EntryFromParam(w, lParam, HasStrings(w)), (w->style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      w->invalid = true;
      // The caller's index decides the place, even in a box with LBS_SORT.
      return InsertEntry(list, wParam, EntryFromParam(w, lParam, HasStrings(w)));
    case LB_DELETESTRING: w->invalid = true; return DeleteEntry(list, wParam);
    case LB_RESETCONTENT:
      list.items.clear();
      list.selected = -1;
      list.top = 0;
      w->invalid = true;
      return 0;
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL: {
      auto i = static_cast<intptr_t>(wParam);
      w->invalid = true;
      // Any index outside the list, -1 included, clears the selection and returns LB_ERR. No
      // LBN_SELCHANGE is sent for a selection set by message.
      if (i < 0 || i >= count) {
        list.selected = -1;
        return LB_ERR;
      }
      list.selected = static_cast<int>(i);
      ShowListItem(w, list.selected);
      return i;
    }
    case LB_GETCURSEL: return list.selected;
    case LB_GETTEXT: return CopyEntryText(list, wParam, lParam);
    case LB_GETTEXTLEN:
      return wParam < list.items.size() ? static_cast<LRESULT>(list.items[wParam].text.size())
                                        : LB_ERR;
    case LB_GETITEMDATA:
      return wParam < list.items.size() ? static_cast<LRESULT>(list.items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (wParam >= list.items.size()) return LB_ERR;
      list.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case LB_FINDSTRING: return FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
      return FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), true);
    case LB_SELECTSTRING: {
      int i = FindEntry(list, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
      if (i >= 0) list.selected = i;
      w->invalid = true;
      return i;
    }
    case LB_SETTOPINDEX:
      // An empty list accepts any index, which ScrollToTop then clamps to 0.
      if (wParam >= list.items.size() && !list.items.empty()) return LB_ERR;
      ScrollToTop(w, static_cast<int>(wParam));
      return 0;
    case LB_GETTOPINDEX: return list.top;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0) return LB_ERR;
      list.itemHeight = LOWORD(lParam);
      w->invalid = true;
      return 0;
    case LB_GETITEMHEIGHT: return list.itemHeight;
    case LB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || wParam >= list.items.size()) return LB_ERR;
      // Relative to the top item: with top 3 and height 16, item 5 starts at y 32 and item 1 at
      // -32, above the box.
      LONG y = (static_cast<LONG>(wParam) - list.top) * static_cast<LONG>(list.itemHeight);
      *rect = {0, y, w->rect.right - w->rect.left, y + static_cast<LONG>(list.itemHeight)};
      return 1;
    }
    case WM_CHAR: {
      if (wParam < 0x20 || count == 0) return 0;
      WCHAR typed[2] = {static_cast<WCHAR>(wParam), 0};
      // Searching from the selected item makes repeated presses of one key step through the
      // matches and wrap around.
      UserSelect(w, FindEntry(list, static_cast<WPARAM>(list.selected), typed, false));
      return 0;
    }
    case WM_KEYDOWN: {
      // Other keys leave the target at the current selection. In an empty list each target is out
      // of range, so UserSelect does nothing.
      int target = list.selected;
      if (wParam == VK_UP) target = std::max(0, list.selected - 1);
      if (wParam == VK_DOWN) target = std::min(count - 1, list.selected + 1);
      // Paging keeps one row in common: with 6 rows, going up from item 10 selects item 5.
      if (wParam == VK_PRIOR) target = std::max(0, list.selected - ListBoxRows(w) + 1);
      if (wParam == VK_NEXT) target = std::min(count - 1, list.selected + ListBoxRows(w) - 1);
      if (wParam == VK_HOME) target = 0;
      if (wParam == VK_END) target = count - 1;
      UserSelect(w, target);
      return 0;
    }
    case WM_VSCROLL: ScrollLines(w, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))); return 0;
    case WM_SETFOCUS:
      w->invalid = true;
      if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      w->invalid = true;
      if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      int y = GET_Y_LPARAM(lParam);
      if (y >= 0 && list.itemHeight > 0)
        UserSelect(w, list.top + y / static_cast<int>(list.itemHeight));
      // The notification sent by UserSelect may have destroyed the window or moved the focus, so
      // both are looked up afresh.
      if (FindLive(handle) != nullptr && GetFocus() != handle) SetFocus(handle);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

}  // namespace platform::user
