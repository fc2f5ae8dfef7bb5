/*
 * Keeps the paper page's controls consistent with one another after a change. The functions read
 * the settings from UiInfo, so the page has to be stored there first; some also write back what a
 * refilled combo box ends up selecting. PaperSizeMenuLink leads the chain, because print paper
 * decides the layouts and both decide the scaling text. The picture is best chosen after it, since
 * the layout may have changed by then.
 */
#include "paper/paper_menu_links.h"

#include "paper/custom_size_text.h"
#include "paper/paper_choices.h"
#include "paper/paper_page_controls.h"
#include "paper/paper_scaling.h"
#include "sheets/control_routines.h"
#include "sheets/duplex_warning.h"

namespace {

constexpr SHORT kResolution600 = -4;
constexpr int kWarningUnits = 512;
constexpr int kCustomNameUnits = 128;

bool IsTray1OnlySource(LONG source) { return source == 2 || source == 3 || source == 7; }
bool IsTray1OnlyMedia(LONG media) { return media == 2 || media == 3 || media == 5; }
// Media 6 is barred from duplex printing but does not raise the tray warning, so the two media
// tests are not interchangeable.
bool IsSimplexOnlyMedia(LONG media) { return media == 2 || media == 3 || media == 5 || media == 6; }

// Fills the combo box with the items of list that keep() keeps (item data = value) and selects
// the one whose value is value, else the first. Returns the selection's data, CB_ERR when the
// combo stays empty.
template <typename Keep>
LONG FillFilteredCombo(HWND page, int id, const ListItem* list, LONG value, Keep keep) {
  SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
  // Index 0 stands when no kept item has the wanted value, which makes the first kept item the
  // fallback.
  LRESULT chosen = 0;
  for (const ListItem* item = list; item != nullptr; item = item->next) {
    if (!keep(item->Value)) continue;
    const LRESULT at =
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->Label));
    // A negative result means the item was not added, so there is no index to attach data to.
    if (at < 0) continue;
    SendDlgItemMessageW(page, id, CB_SETITEMDATA, static_cast<WPARAM>(at),
                        static_cast<LPARAM>(item->Value));
    if (item->Value == value) chosen = at;
  }
  SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  return GetComboBoxItem(page, id);
}

void EnableControl(HWND page, int id, bool enable) {
  if (HWND control = GetDlgItem(page, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

const ListItem* FindItem(const ListItem* list, LONG value) {
  for (const ListItem* item = list; item != nullptr; item = item->next) {
    if (item->Value == value) return item;
  }
  return nullptr;
}

// Appends text to out (units units, terminated), cut to fit.
void Append(LPWSTR out, size_t units, size_t* at, LPCWSTR text) {
  // The position is carried from call to call and stays below units, leaving room for the
  // terminator. Once out is full, further calls add nothing.
  for (; *text != 0 && *at + 1 < units; ++text) out[(*at)++] = *text;
  out[*at] = 0;
}

}  // namespace

void PaperSizeMenuLink(HWND page, UiInfo* ui) {
  const LONG paperSize = ui->PaperSize;
  const LONG printPaper =
      FillFilteredCombo(page, PRINT_PAPER_COMBO, ui->Epd->PrintPaperList, ui->PrintPaper,
                        [paperSize](LONG value) { return IsPrintPaperOffered(paperSize, value); });
  // Stored before the layouts are worked out, since they depend on the pair. For A6 with print
  // paper A3, the filter keeps only 290, A4 and B5, so PrintPaper changes to the first of these in
  // the list. An empty combo leaves the field alone.
  if (printPaper != CB_ERR) ui->PrintPaper = static_cast<SHORT>(printPaper);

  const OfferedLayouts offered = LayoutsOffered(ui->PaperSize, ui->PrintPaper);
  // The list can hold several page orders for two and four pages; only the order currently set for
  // each is let through. If Layout is a four-page order and the print paper becomes B5 for A4,
  // that item is filtered out and Layout falls back to the first one kept.
  const LONG two = ui->Layout2Order;
  const LONG four = ui->Layout4Order;
  const LONG layout = FillFilteredCombo(
      page, LAYOUT_COMBO, ui->Epd->LayoutList, ui->Layout, [&offered, two, four](LONG value) {
        return (value == 1 && offered.one) || (value == two && offered.two) ||
               (value == four && offered.four);
      });
  if (layout != CB_ERR) ui->Layout = static_cast<BYTE>(layout);

  LinkScaling(page, ui);
  // Rebuilding the item deletes the one that was selected, so it has to be selected again, hence
  // TRUE.
  if (ui->PaperSize == PAPER_CUSTOM) CreateCusotmSizeName(page, ui->Epd->PaperSizeList, ui, TRUE);
}

void LinkScaling(HWND page, UiInfo* ui) {
  LPCWSTR text =
      ScalingText(ui->PaperSize, ui->PrintPaper, ui->Layout, ui->Layout2Order, ui->Layout4Order);
  // A null text, for a combination without a percentage, clears the previous one.
  SetDlgItemTextW(page, SCALING_TEXT, text != nullptr ? text : u"");
}

void PaperSourceMenuLink(HWND page, UiInfo* ui) {
  // This only informs the user: source and media both stay as chosen. Duplex, in contrast, is
  // taken back below in the field and in the check box alike.
  if (IsTray1OnlySource(ui->Source) && IsTray1OnlyMedia(ui->PaperMedia)) {
    WCHAR text[kWarningUnits];
    WCHAR caption[kWarningUnits];
    LoadStringW(ui->hResource, SOURCE_MEDIA_WARNING_STRING, text, kWarningUnits);
    LoadStringW(ui->hResource, SOURCE_MEDIA_WARNING_CAPTION, caption, kWarningUnits);
    MessageBoxW(page, text, caption, MB_OK);
  }
  if (IsSimplexOnlyMedia(ui->PaperMedia) && ui->Duplex == 1) {
    ui->Duplex = 0;
    SetCheckButton(page, DUPLEX_CHECK, 0);
  }
}

void DuplexMenuLink(HWND page, UiInfo* ui) {
  const LONG media = ui->PaperMedia;
  if (ui->Duplex != 0 && (media == 2 || media == 3 || media == 6)) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so no other link runs because of it, and ui->PaperMedia
    // keeps the old medium until SavePaperSheet reads the combo.
    SendDlgItemMessageW(page, PAPER_MEDIA_COMBO, CB_SETCURSEL, 0, 0);
  }
}

void DuplexMenuLink2(HWND page, UiInfo* ui) {
  // The check box is read directly because CommandPaperSheet calls this before the page is stored,
  // when ui->Duplex still has the old state.
  if (ui->Resolution == kResolution600 && GetCheckButton(page, DUPLEX_CHECK) == 1 &&
      ui->DuplexMemoryDisplay == 1) {
    ShowDuplexMemoryWarning(page, ui);
  }
}

WORD LayoutIconId(LONG orientation, LONG layout) {
  // Landscape 507..513 and portrait 514..520; for two pages from the right in landscape, 509
  // shows them as the portrait picture 516 does, right to left.
  static constexpr WORD kLandscape[8] = {507, 507, 508, 509, 510, 512, 511, 513};
  static constexpr WORD kPortrait[8] = {514, 514, 515, 516, 517, 519, 518, 520};
  // Layouts outside 1 to 7 use entry 1, the one-page picture. Entries 5 and 6 are not in numeric
  // order: landscape layout 5 gives 512 and layout 6 gives 511.
  const size_t at = layout >= 1 && layout <= 7 ? static_cast<size_t>(layout) : 1;
  return orientation == DMORIENT_LANDSCAPE ? kLandscape[at] : kPortrait[at];
}

void IconMenuLink(HWND page, UiInfo* ui) {
  // LoadIconW returns a shared icon, so the one it replaces must not be destroyed here.
  HICON icon =
      LoadIconW(ui->hResource, MAKEINTRESOURCEW(LayoutIconId(ui->Orientation, ui->Layout)));
  SendDlgItemMessageW(page, LAYOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void ChangePaperMenuLink(HWND page, UiInfo* ui) {
  // Without permission every control stays as the fill left it: disabled.
  if (!ui->Permission) return;
  // Only the edit field follows the switch; its text is kept while it is disabled.
  EnableControl(page, PAPER_CHANGE_EDIT, ui->PaperChange != 0);
}

void CreateCusotmSizeName(HWND page, const ListItem* list, const UiInfo* sizes, BOOL select) {
  const LRESULT count = SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_GETCOUNT, 0, 0);
  // Without a custom item the new one goes to the end. If the old one is at index 5 of 6, deleting
  // it leaves 5 items and inserting at 5 puts the new one in the same place.
  LRESULT position = count < 0 ? 0 : count;
  for (LRESULT i = 0; i < count; ++i) {
    if (SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
        PAPER_CUSTOM) {
      position = i;
      SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
      break;
    }
  }
  const ListItem* custom = FindItem(list, PAPER_CUSTOM);
  // The old item is already gone at this point, so a list without a custom size also clears a
  // leftover item from the combo.
  if (custom == nullptr) return;

  const bool millimetres = sizes->SizeUnit == 1;
  WCHAR width[SIZE_TEXT_UNITS];
  WCHAR length[SIZE_TEXT_UNITS];
  if (millimetres) {
    MmToString(width, SIZE_TEXT_UNITS, sizes->CustomWidthMm);
    MmToString(length, SIZE_TEXT_UNITS, sizes->CustomLengthMm);
  } else {
    InchToString(width, SIZE_TEXT_UNITS, sizes->CustomWidthInch);
    InchToString(length, SIZE_TEXT_UNITS, sizes->CustomLengthInch);
  }
  WCHAR name[kCustomNameUnits];
  size_t at = 0;
  Append(name, kCustomNameUnits, &at, custom->Label);
  Append(name, kCustomNameUnits, &at, u" ");
  Append(name, kCustomNameUnits, &at, width);
  Append(name, kCustomNameUnits, &at, u"x");
  Append(name, kCustomNameUnits, &at, length);
  Append(name, kCustomNameUnits, &at, millimetres ? u" mm" : u" in");

  const LRESULT inserted =
      SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_INSERTSTRING, static_cast<WPARAM>(position),
                          reinterpret_cast<LPARAM>(name));
  if (inserted < 0) return;
  // The item data is what marks this as the custom size: the search above and the page's store
  // both go by it, not by the text.
  SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_SETITEMDATA, static_cast<WPARAM>(inserted),
                      PAPER_CUSTOM);
  if (select) {
    SendDlgItemMessageW(page, PAPER_SIZE_COMBO, CB_SETCURSEL, static_cast<WPARAM>(inserted), 0);
  }
}
