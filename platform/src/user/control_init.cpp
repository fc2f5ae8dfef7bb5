// What a control sets up when it is created, and the item heights owner-drawn lists ask
// their parent for.
#include <algorithm>

#include "window.h"

namespace platform::user {

// Gives a new control its starting state by kind, and lets owner-drawn lists take their item
// heights from the parent. InitControl sets limits, ranges and default heights, creates the edit
// child of a combo box and attaches an up-down control to its buddy. MeasureItems then offers the
// heights set there to the parent in WM_MEASUREITEM and stores the answers, so it has to run after
// InitControl.
void InitControl(Window* w) {
  switch (w->kind) {
    case Kind::Edit: w->edit.limit = 30000; break;
    case Kind::ComboBox:
      w->list.fieldHeight = static_cast<UINT>(std::max<LONG>(1, w->rect.bottom - w->rect.top));
      w->list.itemHeight = 16;
      // The low two style bits hold the combo type. A drop-down list gets no edit child, and
      // ComboBoxProc tells the two sorts apart by that.
      if ((w->style & 0x3) != CBS_DROPDOWNLIST) {
        RECT client = w->Client();
        std::u16string text = w->text;
        HWND edit = CreateWindowExW(
            0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
            std::max<LONG>(1, client.right - 17), client.bottom, w->handle,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(COMBO_EDIT_ID)), w->instance, nullptr);
        w->list.edit = edit;
        if (Window* e = FindLive(edit)) e->font = w->font;
      }
      break;
    case Kind::ListBox: w->list.itemHeight = 16; break;
    case Kind::Trackbar: w->range = {0, 100, 0, 20, 1, 1}; break;
    case Kind::ScrollBar: w->range = {0, 100, 0, 0, 1, 1}; break;
    case Kind::UpDown: {
      w->upDown.lower = 100;
      w->upDown.upper = 0;
      w->upDown.position = 100;
      if ((w->style & UDS_AUTOBUDDY) && w->parent != nullptr && w->parent->children.size() >= 2) {
        // The buddy is the sibling created just before. This counts on w already being the last
        // child: with three children, w is at index 2 and the buddy at 1.
        Window* buddy = w->parent->children[w->parent->children.size() - 2];
        w->upDown.buddy = buddy->handle;
        if (w->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
          LONG width = w->rect.right - w->rect.left;
          if (w->style & UDS_ALIGNRIGHT) {
            // The up-down takes its width out of the buddy, so together they cover the old area: a
            // buddy from 10 to 60 and a width of 12 give a buddy from 10 to 48 and an up-down from
            // 48 to 60.
            buddy->rect.right -= width;
            w->rect = {buddy->rect.right, buddy->rect.top, buddy->rect.right + width,
                       buddy->rect.bottom};
          } else {
            buddy->rect.left += width;
            w->rect = {buddy->rect.left - width, buddy->rect.top, buddy->rect.left,
                       buddy->rect.bottom};
          }
        }
      }
      break;
    }
    default: break;
  }
}

void MeasureItems(Window* w) {
  bool list = w->kind == Kind::ListBox && (w->style & LBS_OWNERDRAWFIXED);
  bool combo = w->kind == Kind::ComboBox && (w->style & CBS_OWNERDRAWFIXED);
  if ((!list && !combo) || w->parent == nullptr) return;
  HWND handle = w->handle;
  HWND parent = w->parent->handle;
  // The current height goes in with the question, so a parent that does not answer leaves it
  // unchanged.
  auto ask = [&](UINT item, UINT height) {
    MEASUREITEMSTRUCT measure{list ? ODT_LISTBOX : ODT_COMBOBOX,
                              static_cast<UINT>(w->id),
                              item,
                              static_cast<UINT>(w->rect.right - w->rect.left),
                              height,
                              0};
    SendMessageW(parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id),
                 reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight;
  };
  if (combo) {
    // Item -1 asks for the height of the closed field, as in CB_SETITEMHEIGHT.
    UINT field = ask(static_cast<UINT>(-1), w->list.fieldHeight);
    // The parent's handler may have destroyed the control, and a height of zero is ignored.
    if (Window* live = FindLive(handle); live != nullptr && field > 0)
      live->list.fieldHeight = field;
  }
  UINT height = ask(0, w->list.itemHeight);
  if (Window* live = FindLive(handle); live != nullptr && height > 0)
    live->list.itemHeight = height;
}

}  // namespace platform::user
