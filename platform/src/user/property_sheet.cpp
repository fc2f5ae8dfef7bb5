// Property sheets: pages created on first display, page switching, OK, Apply and Cancel
// with the page notifications in the order prsht.h gives.
#include "property_sheet.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "resources.h"

namespace platform::user {
namespace {

// Runs a property sheet as a modal window whose pages are child dialogs, created when first
// selected. PropertySheetW checks the pages, sizes the sheet, adds the buttons, selects the start
// page and hands over to RunModal. SheetProc sends button presses to Press, and page changes to
// SetCurrent, which asks the pages for consent through Notify. Any notification may run code that
// destroys the sheet, so the state is fetched again with StateOf before it is used further.
constexpr int kMargin = 7;
// Space kept free between the top margin and the page.
constexpr int kTabHeight = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The live page handles. Looking a handle up here tells whether it is valid without reading the
// memory it points to.
std::unordered_set<HPROPSHEETPAGE>& Pages() {
  static auto* pages = new std::unordered_set<HPROPSHEETPAGE>();
  return *pages;
}

// Null for a window that is gone, is not a sheet, or has already freed its state.
PropertySheetState* StateOf(HWND sheet) {
  Window* w = FindLive(sheet);
  return w != nullptr && w->kind == Kind::PropertySheet ? w->sheet : nullptr;
}

// A page that was never created or is gone answers 0, which the callers take as no objection.
LRESULT Notify(HWND sheet, HWND page, UINT code, LPARAM lParam) {
  if (page == nullptr || FindLive(page) == nullptr) return 0;
  PSHNOTIFY notify{};
  notify.hdr = {sheet, 0, code};
  notify.lParam = lParam;
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

// Creates the page's dialog on first use; later calls find it and succeed at once. The dialog
// receives the address of the entry's page structure, so an entry must not move while its dialog
// lives.
bool CreatePage(HWND sheet, PropertySheetState::Entry& entry) {
  if (entry.dialog != nullptr) return true;
  int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(entry.page.pszTemplate));
  HWND dialog = CreateDialogFromTemplate(entry.page.hInstance, id, sheet, entry.page.pfnDlgProc,
                                         reinterpret_cast<LPARAM>(&entry.page), true);
  if (dialog == nullptr) return false;
  Window* d = FindLive(dialog);
  // Moves the page below the tab space and keeps its size: a page of 200 by 150 ends up at 7, 31,
  // 207, 181.
  d->rect = {kMargin, kMargin + kTabHeight, kMargin + (d->rect.right - d->rect.left),
             kMargin + kTabHeight + (d->rect.bottom - d->rect.top)};
  entry.dialog = dialog;
  return true;
}

// Switches pages in steps that can each refuse: the old page must let go, the new one must exist
// and accept. Until then the old page stays visible and current.
bool SetCurrent(HWND sheet, int index) {
  PropertySheetState* s = StateOf(sheet);
  if (s == nullptr || index < 0 || index >= static_cast<int>(s->pages.size())) return false;
  // Selecting the current page succeeds without any notification.
  if (index == s->current) return true;
  HWND old = s->current >= 0 ? s->pages[static_cast<size_t>(s->current)]->dialog : nullptr;
  if (old != nullptr && Notify(sheet, old, PSN_KILLACTIVE, 0) != 0) return false;
  s = StateOf(sheet);
  if (s == nullptr) return false;
  auto& entry = *s->pages[static_cast<size_t>(index)];
  if (!CreatePage(sheet, entry)) return false;
  HWND page = entry.dialog;
  if (Notify(sheet, page, PSN_SETACTIVE, 0) == -1) {
    // The old page has already agreed to lose its place, so it is told that it is active again.
    if (old != nullptr) Notify(sheet, old, PSN_SETACTIVE, 0);
    return false;
  }
  s = StateOf(sheet);
  if (s == nullptr) return false;
  if (old != nullptr) ShowWindow(old, SW_HIDE);
  ShowWindow(page, SW_SHOW);
  s->current = index;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  if (first != nullptr) SetFocus(first);
  return true;
}

// Asks the created pages in order to apply and stops at the first refusal; pages before it have
// applied by then. The closing flag reaches them as the notification's lParam.
bool ApplyAll(HWND sheet, bool closing) {
  PropertySheetState* s = StateOf(sheet);
  if (s == nullptr) return false;
  // The handles are copied because a page's handler may destroy the sheet and its entries during
  // the loop.
  std::vector<HWND> created;
  for (auto& entry : s->pages) created.push_back(entry->dialog);
  for (size_t i = 0; i < created.size(); ++i) {
    // A page that was never shown has nothing to apply.
    if (created[i] == nullptr) continue;
    LRESULT answer = Notify(sheet, created[i], PSN_APPLY, closing ? TRUE : FALSE);
    if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) {
      // PSNRET_INVALID brings the refusing page to the front; the other refusal leaves the current
      // page in place.
      if (answer == PSNRET_INVALID) SetCurrent(sheet, static_cast<int>(i));
      return false;
    }
  }
  s = StateOf(sheet);
  if (s == nullptr) return false;
  // Reached only when no page refused, so a failed apply keeps the change marks and the Apply
  // button as they were.
  for (auto& entry : s->pages) entry->changed = false;
  if (HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, FALSE);
  return true;
}

// Asks the current page whether it may be left, without hiding it. A sheet with no current page
// may be left, a sheet that is gone may not.
bool LeaveCurrent(HWND sheet) {
  PropertySheetState* s = StateOf(sheet);
  if (s == nullptr || s->current < 0) return s != nullptr;
  return Notify(sheet, s->pages[static_cast<size_t>(s->current)]->dialog, PSN_KILLACTIVE, 0) == 0;
}

void Press(HWND sheet, int id) {
  if (id == IDOK) {
    // The current page is validated before any page applies. PropertySheetW returns 1 for OK and 0
    // for Cancel.
    if (LeaveCurrent(sheet) && ApplyAll(sheet, true)) EndDialog(sheet, 1);
  } else if (id == ID_APPLY_NOW) {
    if (LeaveCurrent(sheet)) ApplyAll(sheet, false);
  } else if (id == IDCANCEL) {
    PropertySheetState* s = StateOf(sheet);
    if (s == nullptr) return;
    // Any nonzero answer from the current page keeps the sheet open, and no page is reset.
    if (s->current >= 0 &&
        Notify(sheet, s->pages[static_cast<size_t>(s->current)]->dialog, PSN_QUERYCANCEL, 0) != 0) {
      return;
    }
    s = StateOf(sheet);
    if (s == nullptr) return;
    std::vector<HWND> created;
    for (auto& entry : s->pages) created.push_back(entry->dialog);
    for (HWND page : created) Notify(sheet, page, PSN_RESET, 0);
    EndDialog(sheet, 0);
  }
}

LRESULT SheetProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  PropertySheetState* s = StateOf(handle);
  // Also covers messages that arrive after the state has been freed.
  if (s == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) Press(handle, LOWORD(wParam));
      return 0;
    case WM_CLOSE: Press(handle, IDCANCEL); return 0;
    case WM_ACTIVATE:
      // The current page learns that its sheet became active or inactive.
      if (s->current >= 0) {
        SendMessageW(s->pages[static_cast<size_t>(s->current)]->dialog, WM_ACTIVATE, wParam,
                     lParam);
      }
      return 0;
    case PSM_SETCURSEL: {
      int index = static_cast<int>(wParam);
      // A page handle in lParam takes precedence over the index; if no page has it, the index
      // stands.
      if (lParam != 0) {
        for (size_t i = 0; i < s->pages.size(); ++i) {
          if (s->pages[i]->handle == reinterpret_cast<HPROPSHEETPAGE>(lParam))
            index = static_cast<int>(i);
        }
      }
      return SetCurrent(handle, index) ? TRUE : FALSE;
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      // Apply stays enabled while at least one page is changed: if two pages are changed and one
      // reports unchanged, the other keeps it on.
      bool any = false;
      for (auto& entry : s->pages) {
        if (entry->dialog == reinterpret_cast<HWND>(wParam))
          entry->changed = message == PSM_CHANGED;
        any = any || entry->changed;
      }
      if (HWND apply = GetDlgItem(handle, ID_APPLY_NOW)) EnableWindow(apply, any ? TRUE : FALSE);
      return 0;
    }
    case PSM_APPLY: return ApplyAll(handle, false) ? TRUE : FALSE;
    case PSM_PRESSBUTTON:
      if (wParam == PSBTN_OK) Press(handle, IDOK);
      if (wParam == PSBTN_APPLYNOW) Press(handle, ID_APPLY_NOW);
      if (wParam == PSBTN_CANCEL) Press(handle, IDCANCEL);
      return 0;
    case PSM_GETCURRENTPAGEHWND:
      return s->current >= 0
                 ? reinterpret_cast<LRESULT>(s->pages[static_cast<size_t>(s->current)]->dialog)
                 : 0;
    case PSM_SETTITLEW:
      if (IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(lParam))) return 0;
      SetWindowTextW(handle, reinterpret_cast<LPCWSTR>(lParam));
      return 0;
    case PSM_CANCELTOCLOSE:
      // For changes that can no longer be undone: Cancel is switched off and OK becomes Close.
      if (HWND cancel = GetDlgItem(handle, IDCANCEL)) EnableWindow(cancel, FALSE);
      if (HWND ok = GetDlgItem(handle, IDOK)) SetWindowTextW(ok, u"Close");
      return 0;
    case WM_NCDESTROY:
      // The window owns the state since PropertySheetW released it. The pointer is cleared so that
      // StateOf returns null afterwards.
      delete s;
      if (Window* w = FindLive(handle)) w->sheet = nullptr;
      return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
  }
}

HPROPSHEETPAGE NewPage(const PROPSHEETPAGEW& page) {
  auto* record = new PropertySheetPage{page};
  Pages().insert(record);
  return record;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

// Accepts only pages whose template is given as a nonzero resource number and that have a dialog
// procedure, because CreatePage depends on both.
HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page) {
  if (page == nullptr ||
      (page->dwSize != PROPSHEETPAGEW_V1_SIZE && page->dwSize != sizeof(PROPSHEETPAGEW)) ||
      !IS_INTRESOURCE(page->pszTemplate) || page->pszTemplate == nullptr ||
      page->pfnDlgProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PROPSHEETPAGEW copy = *page;
  copy.dwSize = sizeof(PROPSHEETPAGEW);
  return NewPage(copy);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  // Looked up before it is deleted, so destroying a page twice fails with ERROR_INVALID_HANDLE.
  auto it = Pages().find(page);
  if (it == Pages().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Pages().erase(it);
  delete page;
  return TRUE;
}

// Takes over the pages: once they have been gathered, their handles are destroyed on every way
// out, including handles the caller created, which must not be used afterwards.
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header) {
  if (header == nullptr ||
      (header->dwSize != PROPSHEETHEADERW_V1_SIZE && header->dwSize != sizeof(PROPSHEETHEADERW)) ||
      header->nPages == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::vector<HPROPSHEETPAGE> handles;
  for (UINT i = 0; i < header->nPages; ++i) {
    HPROPSHEETPAGE page = nullptr;
    // The header carries either an array of page structures, turned into handles here, or handles
    // that must be in the live set.
    if (header->dwFlags & PSH_PROPSHEETPAGE) {
      page = header->ppsp != nullptr ? CreatePropertySheetPageW(&header->ppsp[i]) : nullptr;
    } else if (header->phpage != nullptr && Pages().count(header->phpage[i]) != 0) {
      page = header->phpage[i];
    }
    if (page == nullptr) {
      for (HPROPSHEETPAGE made : handles) DestroyPropertySheetPage(made);
      // Set after the cleanup, whose calls could overwrite the error.
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    handles.push_back(page);
  }
  // Held by a unique_ptr until the window exists, so a failed creation frees it.
  auto state = std::make_unique<PropertySheetState>();
  state->noApply = (header->dwFlags & PSH_NOAPPLYNOW) != 0;
  LONG width = 0, height = 0;
  for (HPROPSHEETPAGE page : handles) {
    auto entry = std::make_unique<PropertySheetState::Entry>();
    entry->handle = page;
    entry->page = page->page;
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(entry->page.pszTemplate));
    auto t = LoadDialogTemplate(entry->page.hInstance, id);
    if (t) {
      RECT r = DialogUnitsToPixels(t->units);
      // Width and height are taken separately: pages of 200 by 100 and 150 by 180 need room for
      // 200 by 180.
      width = std::max(width, r.right - r.left);
      height = std::max(height, r.bottom - r.top);
      entry->title = t->caption;
    }
    // A text title in the page replaces the template's caption.
    if ((entry->page.dwFlags & PSP_USETITLE) && entry->page.pszTitle != nullptr &&
        !IS_INTRESOURCE(entry->page.pszTitle)) {
      entry->title.assign(entry->page.pszTitle, platform::WideLength(entry->page.pszTitle));
    }
    state->pages.push_back(std::move(entry));
  }
  std::u16string caption;
  if (header->pszCaption != nullptr && !IS_INTRESOURCE(header->pszCaption)) {
    caption.assign(header->pszCaption, platform::WideLength(header->pszCaption));
  }
  if (header->dwFlags & PSH_PROPTITLE) caption += u" Properties";
  LONG sheetWidth = width + 2 * kMargin;
  // For a page height of 180 this is 7 + 24 + 180 + 7 + 23 + 7 = 248.
  LONG sheetHeight = kMargin + kTabHeight + height + kMargin + kButtonHeight + kMargin;
  // The top-level window is the owner because RunModal disables the owner, which should block the
  // whole window and not just a control in it.
  HWND owner = header->hwndParent != nullptr ? TopLevelOf(header->hwndParent) : nullptr;
  const DWORD exStyle =
      WS_EX_CONTROLPARENT | ((header->dwFlags & PSH_NOCONTEXTHELP) ? 0 : WS_EX_CONTEXTHELP);
  HWND sheet =
      CreateWindowExW(exStyle, u"#32770", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                      sheetWidth, sheetHeight, owner, nullptr, header->hInstance, nullptr);
  if (sheet == nullptr) {
    for (HPROPSHEETPAGE made : handles) DestroyPropertySheetPage(made);
    return -1;
  }
  Window* w = FindLive(sheet);
  w->kind = Kind::PropertySheet;
  w->procedure = SheetProc;
  // From here the window owns the state and frees it on WM_NCDESTROY.
  w->sheet = state.release();
  // Taken before SetCurrent moves the focus into the first page, so RunModal can restore it.
  w->savedFocus = GetFocus();
  if (header->dwFlags & PSH_USEHICON) {
    w->image = header->hIcon;
  } else if (header->hIcon != nullptr && (header->dwFlags & PSH_USEICONID)) {
    // With PSH_USEICONID the field holds a resource name instead of an icon handle.
    w->image = LoadIconW(header->hInstance, reinterpret_cast<LPCWSTR>(header->hIcon));
  }
  // The buttons, right-aligned under the pages.
  struct ButtonSpec {
    int id;
    const char16_t* text;
    DWORD style;
  };
  std::vector<ButtonSpec> buttons = {{IDOK, u"OK", BS_DEFPUSHBUTTON},
                                     {IDCANCEL, u"Cancel", BS_PUSHBUTTON}};
  // Apply starts disabled, and PSM_CHANGED from a page enables it.
  if (!w->sheet->noApply) buttons.push_back({ID_APPLY_NOW, u"&Apply", BS_PUSHBUTTON | WS_DISABLED});
  // The last gap of 6 is added back so the row ends at the margin. A sheet 314 wide with three
  // buttons starts at 314 - 7 - 243 + 6 = 70, and the last button ends at 307.
  LONG x = sheetWidth - kMargin - static_cast<LONG>(buttons.size()) * (kButtonWidth + 6) + 6;
  for (const auto& b : buttons) {
    CreateWindowExW(0, u"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style, x,
                    sheetHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, sheet,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(b.id)), header->hInstance,
                    nullptr);
    x += kButtonWidth + 6;
  }
  // A start page outside the range falls back to the first.
  UINT start = header->nStartPage < header->nPages ? header->nStartPage : 0;
  INT_PTR result = -1;
  if (SetCurrent(sheet, static_cast<int>(start))) {
    result = RunModal(sheet);
  } else {
    // The start page couldn't be created or refused to become active, so the sheet is never shown
    // and the result stays -1.
    DestroyWindow(sheet);
  }
  // Done only after the sheet has finished, since its pages were made from these records.
  for (HPROPSHEETPAGE page : handles) DestroyPropertySheetPage(page);
  return result;
}
