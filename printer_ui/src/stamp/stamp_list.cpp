// The stamp list of the stamp dialog: its items and how they are drawn.
#include "platform/wingdi.h"
#include "stamp/stamp_dialog.h"
#include "stamp/stamp_table.h"

namespace {

constexpr COLORREF kSuppliedColor = RGB(0, 0, 0);
constexpr COLORREF kUserColor = RGB(0, 0, 255);
constexpr COLORREF kEditedColor = RGB(255, 0, 0);
constexpr int kTextIndent = 2;

// An entry's text as a terminated string: a text from the file may fill all its units.
struct EntryText {
  explicit EntryText(const StampInfo& entry) {
    for (size_t i = 0; i < STAMP_TEXT_UNITS; ++i) units[i] = entry.Text[i];
    units[STAMP_TEXT_UNITS] = 0;
  }
  WCHAR units[STAMP_TEXT_UNITS + 1];
};

// The entry's number travels as item data, from which DrawStampName later picks the colour.
// Returns the item's index, or a negative value when the combo box refuses the item; no data is
// set then.
LRESULT AddItem(HWND dialog, LPCWSTR text, BYTE number) {
  const LRESULT at =
      SendDlgItemMessageW(dialog, STAMP_TEXT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (at >= 0) {
    SendDlgItemMessageW(dialog, STAMP_TEXT, CB_SETITEMDATA, static_cast<WPARAM>(at), number);
  }
  return at;
}

COLORREF ItemColor(ULONG_PTR number) {
  if (number == EDITED_STAMP) return kEditedColor;
  // The range is checked before the cast, as a larger value would wrap onto a real entry's number:
  // 257 would become 1.
  if (number <= 0xFF && IsUserStamp(static_cast<BYTE>(number))) return kUserColor;
  return kSuppliedColor;
}

}  // namespace

void InsertWatermarkList(HWND dialog, UiInfo* ui, WORD code) {
  DWORD start = 0, end = 0;
  // The selection is read before the list is emptied, because refilling and setting the text below
  // lose the caret.
  if (code == STAMP_TEXT_EDITED) {
    SendDlgItemMessageW(dialog, STAMP_TEXT, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
  }
  SendDlgItemMessageW(dialog, STAMP_TEXT, CB_RESETCONTENT, 0, 0);
  LRESULT chosen = CB_ERR;
  const StampInfo* chosenEntry = nullptr;
  if (ui->StampNumber == EDITED_STAMP) chosen = AddItem(dialog, ui->StampText, EDITED_STAMP);
  for (const StampInfo& entry : ui->StampTable) {
    if (!IsStampEntryInUse(entry)) continue;
    const LRESULT at = AddItem(dialog, EntryText(entry).units, entry.Number);
    // The first match is kept. When the edited stamp was added above, chosen is already set and no
    // table entry replaces it.
    if (entry.Number == ui->StampNumber && chosen == CB_ERR) {
      chosen = at;
      chosenEntry = &entry;
    }
  }
  if (chosenEntry != nullptr) {
    SetDlgItemTextW(dialog, STAMP_TEXT, EntryText(*chosenEntry).units);
  } else {
    SetDlgItemTextW(dialog, STAMP_TEXT, ui->StampText);
  }
  // While the user types, only the caret goes back. CB_SETCURSEL would copy the item's text into
  // the field and select it, so the next key would replace everything.
  if (code == STAMP_TEXT_EDITED) {
    SendDlgItemMessageW(dialog, STAMP_TEXT, CB_SETEDITSEL, 0,
                        MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
  } else if (chosen != CB_ERR) {
    SendDlgItemMessageW(dialog, STAMP_TEXT, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  }
}

void DrawStampName(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr) return;
  HDC dc = item->hDC;
  RECT area = item->rcItem;
  // An itemID of -1 means there is no item, as in an empty list, and a pure focus change needs no
  // text; at most the focus rectangle is drawn.
  if (item->itemID == static_cast<UINT>(-1) || item->itemAction == ODA_FOCUS) {
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
    return;
  }
  WCHAR text[STAMP_TEXT_UNITS + 1] = {};
  // CB_GETLBTEXT takes no buffer size, so the length is checked first. A text that is too long, or
  // an error, leaves the item blank.
  const LRESULT length = SendMessageW(item->hwndItem, CB_GETLBTEXTLEN, item->itemID, 0);
  if (length >= 0 && length <= static_cast<LRESULT>(STAMP_TEXT_UNITS)) {
    SendMessageW(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF color = ItemColor(item->itemData);
  FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Inverting turns black to white, blue to yellow and red to cyan; the mask keeps the COLORREF's
  // top byte zero.
  const COLORREF oldText = SetTextColor(dc, selected ? (~color & 0x00FFFFFF) : color);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT textArea = area;
  textArea.left += kTextIndent;
  DrawTextW(dc, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  if (selected) DrawFocusRect(dc, &area);
}
