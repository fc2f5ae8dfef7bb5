// Owner drawing: a control's owner draws it with WM_DRAWITEM into the control's own pixels.
#include <algorithm>

#include "../gdi/gdi_objects.h"
#include "window.h"

namespace platform::user {
namespace {

// Repaints invalid owner-drawn controls by sending their parents WM_DRAWITEM with a device context
// on the control's own surface. PaintInvalid first collects the handles of invalid controls and
// then paints them, since an owner's code may destroy windows while it draws. Lists go through
// DrawItems, which can also draw plain text items itself. The surface is kept between paints and
// replaced when the client size changes.
std::shared_ptr<gdi::Surface> SurfaceOf(Window* w) {
  RECT client = w->Client();
  // At least one pixel each way, so an empty client area still gets a surface.
  LONG width = std::max<LONG>(1, client.right), height = std::max<LONG>(1, client.bottom);
  if (w->surface == nullptr || w->surface->width != width || w->surface->height != height) {
    w->surface = gdi::Surface::Create(width, height, 32, true);
  }
  return w->surface;
}

UINT StateOf(Window* w, bool selected) {
  UINT state = 0;
  if (!w->Enabled()) state |= ODS_DISABLED | ODS_GRAYED;
  bool focused = GetFocus() == w->handle;
  if (focused) state |= ODS_FOCUS;
  if (selected) state |= ODS_SELECTED;
  return state;
}

// The structure lives on the stack and is valid only during the send. The owner may destroy the
// control in its handler, so callers look the window up again before using it further.
void Draw(Window* w, UINT type, UINT item, UINT action, UINT state, const RECT& rect,
          ULONG_PTR data, HDC dc) {
  if (w->parent == nullptr) return;
  DRAWITEMSTRUCT draw{type, static_cast<UINT>(w->id), item, action, state, w->handle, dc, rect,
                      data};
  SendMessageW(w->parent->handle, WM_DRAWITEM, static_cast<WPARAM>(w->id),
               reinterpret_cast<LPARAM>(&draw));
}

void CollectInvalid(Window* w, std::vector<HWND>* out) {
  // Hidden windows keep their invalid flag, as do their children, so they are painted once shown.
  if (!w->Visible()) return;
  if (w->invalid && w->OwnerDrawn()) out->push_back(w->handle);
  // Other kinds are not drawn here, so their flag is simply cleared.
  if (!w->OwnerDrawn()) w->invalid = false;
  for (Window* child : w->children) CollectInvalid(child, out);
}

}  // namespace

// Draws a list or combo box's items into a surface, one below the other, from item first.
void DrawItems(Window* w, const std::shared_ptr<gdi::Surface>& surface, int first, bool owner) {
  HWND handle = w->handle;
  RECT all{0, 0, surface->width, surface->height};
  HDC dc = gdi::CreateSurfaceDc(surface, all);
  HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
  if (w->kind == Kind::ListBox && w->parent != nullptr) {
    // The parent may supply the background brush; without an answer the window colour stays.
    auto answer = reinterpret_cast<HBRUSH>(SendMessageW(w->parent->handle, WM_CTLCOLORLISTBOX,
                                                        reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(handle)));
    if (answer != nullptr) background = answer;
  }
  FillRect(dc, &all, background);
  // The parent's handler ran in between and may have destroyed the window.
  w = FindLive(handle);
  if (w == nullptr) {
    DeleteDC(dc);
    return;
  }
  int height = static_cast<int>(w->list.itemHeight);
  UINT type = w->kind == Kind::ListBox ? ODT_LISTBOX : ODT_COMBOBOX;
  int count = static_cast<int>(w->list.items.size());
  // An empty list with the focus still sends one request, with item -1, so the owner can show the
  // focus.
  if (count == 0 && owner && GetFocus() == handle) {
    Draw(w, type, static_cast<UINT>(-1), ODA_FOCUS, ODS_FOCUS, {0, 0, all.right, height}, 0, dc);
  }
  for (int i = first; i < count; ++i) {
    w = FindLive(handle);
    // Checked for each item, because the owner may destroy the list or remove items while drawing
    // the one before.
    if (w == nullptr || i >= static_cast<int>(w->list.items.size())) break;
    int y = (i - first) * height;
    // An item cut off by the lower edge is still drawn: at height 16 on a surface of 40, items
    // start at 0, 16 and 32, and 48 stops the loop.
    if (y >= surface->height) break;
    RECT item{0, y, all.right, y + height};
    bool selected = i == w->list.selected;
    if (owner) {
      UINT state = StateOf(w, selected);
      // StateOf reports the focus of the whole control, but only the selected item should show it.
      if (!selected) state &= ~ODS_FOCUS;
      Draw(w, type, static_cast<UINT>(i), ODA_DRAWENTIRE, state, item,
           w->list.items[static_cast<size_t>(i)].data, dc);
    } else {
      FillRect(dc, &item, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = item;
      text.left += 2;
      const auto& label = w->list.items[static_cast<size_t>(i)].text;
      DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  DeleteDC(dc);
}

void Paint(Window* w) {
  HWND handle = w->handle;
  // Cleared before drawing, so an invalidation made by the owner while it draws is kept for the
  // next PaintInvalid.
  w->invalid = false;
  if (!w->OwnerDrawn()) return;
  auto surface = SurfaceOf(w);
  ++w->paints;
  RECT client = w->Client();
  switch (w->kind) {
    case Kind::Button:
    case Kind::Static: {
      HDC dc = gdi::CreateSurfaceDc(surface, client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));  // the dialog's background under it
      Draw(w, w->kind == Kind::Button ? ODT_BUTTON : ODT_STATIC, 0, ODA_DRAWENTIRE,
           StateOf(w, w->pushed), client, 0, dc);
      DeleteDC(dc);
      break;
    }
    case Kind::ListBox: DrawItems(w, surface, w->list.top, true); break;
    case Kind::ComboBox: {
      if (w->list.edit != nullptr) break;  // the field is an edit control
      HDC dc = gdi::CreateSurfaceDc(surface, client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      int selected = w->list.selected;
      // The right 17 pixels are left out of the owner's field: a client width of 100 gives a field
      // from 0 to 83.
      RECT field{0, 0, std::max<LONG>(0, client.right - 17), client.bottom};
      // The field is drawn as selected while the box has the focus.
      UINT state = StateOf(w, GetFocus() == handle) | ODS_COMBOBOXEDIT;
      // Without a selection the owner gets item -1 and data 0.
      ULONG_PTR data = selected >= 0 ? w->list.items[static_cast<size_t>(selected)].data : 0;
      Draw(w, ODT_COMBOBOX, static_cast<UINT>(selected), ODA_DRAWENTIRE, state, field, data, dc);
      DeleteDC(dc);
      break;
    }
    default: break;
  }
}

void PaintInvalid() {
  std::vector<HWND> invalid;
  for (HWND top : TopLevelWindows()) {
    if (Window* w = FindLive(top)) CollectInvalid(w, &invalid);
  }
  for (HWND handle : invalid) {
    // Looked up and tested again, since drawing an earlier control may have destroyed this one or
    // already cleared its flag.
    if (Window* w = FindLive(handle); w != nullptr && w->invalid) Paint(w);
  }
}

}  // namespace platform::user
