/*
 * Runs the paper page: fills its controls from UiInfo, stores them back, and answers the page's
 * messages. A user change goes through CommandPaperSheet, which usually ends in Refresh: the
 * controls are stored first and the links then recompute the dependent controls from UiInfo.
 * Nested dialogs edit UiInfo directly, so their fields are saved beforehand and put back on any
 * result but IDOK. The Initialising flag keeps notifications raised by the page's own filling from
 * being taken for user input, and Permission decides whether anything is stored at all.
 */
#include "paper/paper_page.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "colour/print_mode_dialog.h"
#include "module/word_host.h"
#include "paper/custom_size_dialog.h"
#include "paper/paper_choices.h"
#include "paper/paper_information.h"
#include "paper/paper_menu_links.h"
#include "paper/paper_page_controls.h"
#include "paper/paper_page_fields.h"
#include "paper/print_detail_dialog.h"
#include "platform/wingdi.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/logo.h"
#include "sheets/page_protocol.h"
#include "state/resource_ids.h"

namespace {

// The fields a nested dialog may change, saved before it opens and put back unless it ends
// with OK.
struct CustomSizeFields {
  BYTE SizeUnit;
  LONG CustomWidthMm, CustomLengthMm, CustomWidthInch, CustomLengthInch;
  LONG SavedWidthMm, SavedLengthMm, SavedWidthInch, SavedLengthInch;

  explicit CustomSizeFields(const UiInfo* ui)
      : SizeUnit(ui->SizeUnit),
        CustomWidthMm(ui->CustomWidthMm),
        CustomLengthMm(ui->CustomLengthMm),
        CustomWidthInch(ui->CustomWidthInch),
        CustomLengthInch(ui->CustomLengthInch),
        SavedWidthMm(ui->SavedWidthMm),
        SavedLengthMm(ui->SavedLengthMm),
        SavedWidthInch(ui->SavedWidthInch),
        SavedLengthInch(ui->SavedLengthInch) {}
  // Writes back exactly the fields captured by the constructor, so a field that the dialog starts
  // to change needs an entry in both.
  void PutBack(UiInfo* ui) const {
    ui->SizeUnit = SizeUnit;
    ui->CustomWidthMm = CustomWidthMm;
    ui->CustomLengthMm = CustomLengthMm;
    ui->CustomWidthInch = CustomWidthInch;
    ui->CustomLengthInch = CustomLengthInch;
    ui->SavedWidthMm = SavedWidthMm;
    ui->SavedLengthMm = SavedLengthMm;
    ui->SavedWidthInch = SavedWidthInch;
    ui->SavedLengthInch = SavedLengthInch;
  }
};

// The same save and restore for the print detail dialog. Layout is not among the fields, so
// PutBack leaves it as it is.
struct LayoutDetailFields {
  BYTE Binding;
  LONG BindingValue;
  BYTE Layout2Order, Layout4Order;
  LONG LayoutFrameOn;
  BYTE LayoutFrame;
  LONG MarginSpin;

  explicit LayoutDetailFields(const UiInfo* ui)
      : Binding(ui->Binding),
        BindingValue(ui->BindingValue),
        Layout2Order(ui->Layout2Order),
        Layout4Order(ui->Layout4Order),
        LayoutFrameOn(ui->LayoutFrameOn),
        LayoutFrame(ui->LayoutFrame),
        MarginSpin(ui->MarginSpin) {}
  void PutBack(UiInfo* ui) const {
    ui->Binding = Binding;
    ui->BindingValue = BindingValue;
    ui->Layout2Order = Layout2Order;
    ui->Layout4Order = Layout4Order;
    ui->LayoutFrameOn = LayoutFrameOn;
    ui->LayoutFrame = LayoutFrame;
    ui->MarginSpin = MarginSpin;
  }
};

struct PrintModeFields {
  SHORT Resolution;
  DEVHTINFO DevHTInfo;

  explicit PrintModeFields(const UiInfo* ui) : Resolution(ui->Resolution) {
    // Copied byte by byte here and in PutBack, which requires DEVHTINFO to stay a plain structure
    // without members that need constructors.
    std::memcpy(&DevHTInfo, &ui->DevHTInfo, sizeof DevHTInfo);
  }
  void PutBack(UiInfo* ui) const {
    ui->Resolution = Resolution;
    std::memcpy(&ui->DevHTInfo, &DevHTInfo, sizeof DevHTInfo);
  }
};

void StoreCombo(HWND page, int id, SHORT* field) {
  const LONG value = GetComboBoxItem(page, id);
  // With nothing selected, as in a combo that the filters left empty, the field keeps its last
  // value instead of taking CB_ERR.
  if (value != CB_ERR) *field = static_cast<SHORT>(value);
}
void StoreCombo(HWND page, int id, BYTE* field) {
  const LONG value = GetComboBoxItem(page, id);
  // The field takes one byte, so item values must stay within 0 to 255.
  if (value != CB_ERR) *field = static_cast<BYTE>(value);
}

// Selects the combo's item whose data is value.
void SelectItemWithData(HWND page, int id, LONG value) {
  // When no item matches, or the count is an error, the selection stays as it is.
  const LRESULT count = SendDlgItemMessageW(page, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendDlgItemMessageW(page, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
      SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

LONG CopiesInRange(const UiInfo* ui, LONG copies) {
  // std::clamp needs a lower bound that does not exceed the upper one, and std::max ensures this
  // even for a device range such as 1 to 0, which then yields 1. A copies value of 0, used for
  // unreadable input, becomes Min.
  return std::clamp<LONG>(copies, ui->Epd->Copies.Min,
                          std::max(ui->Epd->Copies.Min, ui->Epd->Copies.Max));
}

// After a change: the page is stored and every link runs.
void Refresh(HWND page, UiInfo* ui) {
  // Storing comes first because the links read UiInfo, not the controls. PaperSizeMenuLink may
  // change Layout, so the icon follows it, and the labels must be in the list before their values.
  // Neither edit field is written here, and refilling a combo raises no CBN_SELCHANGE, so this
  // does not call itself again through CommandPaperSheet.
  SavePaperSheet(page, ui);
  PaperSizeMenuLink(page, ui);
  IconMenuLink(page, ui);
  DuplexMenuLink(page, ui);
  InfoTytleMenuLink(page, ui);
  InfoSetMenuLink(page, ui);
  ChangePaperMenuLink(page, ui);
}

void PaperSizeChosen(HWND page, UiInfo* ui) {
  if (GetComboBoxItem(page, PAPER_SIZE_COMBO) == PAPER_CUSTOM) {
    // The page has not been stored yet, so ui->PaperSize still holds the previous size. That is
    // what lets a cancelled dialog return the combo to it.
    const CustomSizeFields saved(ui);
    if (ShowCustomSizeDialog(page, ui) != IDOK) {
      saved.PutBack(ui);
      SelectItemWithData(page, PAPER_SIZE_COMBO, ui->PaperSize);
      return;
    }
  }
  // The print paper chosen for the previous size may not suit the new one, so the combo goes back
  // to its first item before it is stored.
  SendDlgItemMessageW(page, PRINT_PAPER_COMBO, CB_SETCURSEL, 0, 0);
  SavePaperSheet(page, ui);
  Refresh(page, ui);
}

void OpenPrintDetail(HWND page, UiInfo* ui) {
  const LayoutDetailFields saved(ui);
  if (ShowPrintDetailDialog(page, ui) != IDOK) {
    saved.PutBack(ui);
    return;
  }
  // The dialog may have moved the layout to a new page order: the whole list offers it.
  InsertComboBox(page, LAYOUT_COMBO, ui->Epd->LayoutList, ui->Layout);
  // Refresh begins by storing the combo's selection. Without the refill above, the combo would
  // still show the old page order and overwrite the one set by the dialog; PaperSizeMenuLink then
  // filters the list again.
  Refresh(page, ui);
}

void OpenPrintMode(HWND page, UiInfo* ui) {
  const PrintModeFields saved(ui);
  if (ShowPrintModeDialog(page, ui) != IDOK) {
    saved.PutBack(ui);
    return;
  }
  // The resolution may have changed, and the summary list shows it.
  Refresh(page, ui);
}

// A step of the copies up-down control: one copy more or less, within the device's range.
void StepCopies(HWND page, UiInfo* ui, WPARAM wParam, HWND control) {
  // Scroll messages from other controls are ignored, as are codes other than a single line up or
  // down.
  if (GetDlgCtrlID(control) != COPIES_UPDOWN) return;
  const WORD code = LOWORD(wParam);
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  BOOL number = FALSE;
  const LONG copies = static_cast<LONG>(GetDlgItemInt(page, COPIES_EDIT, &number, TRUE));
  // An empty or unreadable field counts as 0, so a step up asks for 1 and a step down for -1, and
  // both are then brought into range. With a range of 1 to 99, a step up from 99 stays at 99.
  const LONG stepped = CopiesInRange(ui, (number ? copies : 0) + (code == SB_LINEUP ? 1 : -1));
  // Writing the text raises EN_CHANGE, through which Refresh stores the new number in ui->Copies.
  SetDlgItemInt(page, COPIES_EDIT, static_cast<UINT>(stepped), TRUE);
}

void SubclassFields(HWND page, UiInfo* ui) {
  if (HWND edit = GetDlgItem(page, COPIES_EDIT)) {
    // SetWindowLongPtrW returns the procedure it replaces, and RestoreFields needs that one. Run
    // twice on the same control, this would save EditBoxProc itself as the previous procedure, so
    // it belongs in InitPage and not in InitPaperSheet, which can run again.
    ui->CopiesEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditBoxProc)));
  }
  if (HWND edit = GetDlgItem(page, PAPER_CHANGE_EDIT)) {
    ui->PaperChangeEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaperChangeEditBoxProc)));
  }
}

void RestoreFields(HWND page, UiInfo* ui) {
  HWND copies = GetDlgItem(page, COPIES_EDIT);
  if (copies != nullptr && ui->CopiesEditProc != nullptr) {
    SetWindowLongPtrW(copies, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui->CopiesEditProc));
  }
  // Cleared so that a second call finds nothing to restore.
  ui->CopiesEditProc = nullptr;
  HWND message = GetDlgItem(page, PAPER_CHANGE_EDIT);
  if (message != nullptr && ui->PaperChangeEditProc != nullptr) {
    SetWindowLongPtrW(message, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ui->PaperChangeEditProc));
  }
  ui->PaperChangeEditProc = nullptr;
}

void InitPage(HWND page, UiInfo* ui) {
  // Zero makes ShowInfomation measure the label column again for this page's font.
  ui->InfoLabelWidth = 0;
  InitPaperSheet(page, ui);
  // InitPaperSheet ends by clearing the flag, so it is set again while the up-down control is set
  // up and its edit field may be written.
  ui->Initialising = 1;
  SetSpinCtrl(page, COPIES_UPDOWN, COPIES_EDIT, ui->Epd->Copies.Min, ui->Epd->Copies.Max,
              CopiesInRange(ui, ui->Copies));
  ui->Initialising = 0;
  ui->WordHost = IsMicrosoftWord(page);
  // The page owns this brush until DestroyPage deletes it. It fills the lines of the summary and
  // the list box background behind them.
  ui->hInfoBrush = CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
  SubclassFields(page, ui);
}

void DestroyPage(HWND page, UiInfo* ui) {
  // The child controls still exist while the page handles WM_DESTROY, so their own procedures can
  // be put back here.
  RestoreFields(page, ui);
  if (ui->hInfoBrush != nullptr) DeleteObject(ui->hInfoBrush);
  // Cleared after deletion so that later drawing skips the fill instead of using a deleted brush.
  ui->hInfoBrush = nullptr;
}

}  // namespace

void InitPaperSheet(HWND page, UiInfo* ui) {
  // Setting the edit texts below raises EN_CHANGE. Without the flag, that would run Refresh and
  // store a half-filled page over the settings still to be shown.
  ui->Initialising = 1;
  const EpdInfo* epd = ui->Epd;
  InsertComboBox(page, PAPER_SIZE_COMBO, epd->PaperSizeList, ui->PaperSize);
  InsertComboBox(page, PRINT_PAPER_COMBO, epd->PrintPaperList, ui->PrintPaper);
  InsertComboBox(page, PAPER_SOURCE_COMBO, epd->PrintSourceList, ui->Source);
  InsertComboBox(page, PAPER_MEDIA_COMBO, epd->PaperMediaList, ui->PaperMedia);
  InsertComboBox(page, LAYOUT_COMBO, epd->LayoutList, ui->Layout);
  CheckRadioButton(page, PORTRAIT_RADIO, LANDSCAPE_RADIO,
                   ui->Orientation == DMORIENT_LANDSCAPE ? LANDSCAPE_RADIO : PORTRAIT_RADIO);
  SetCheckButton(page, DUPLEX_CHECK, ui->Duplex);
  SetCheckButton(page, PAPER_CHANGE_CHECK, ui->PaperChange);

  SetDlgItemInt(page, COPIES_EDIT, static_cast<UINT>(CopiesInRange(ui, ui->Copies)), FALSE);
  SendDlgItemMessageW(page, PAPER_CHANGE_EDIT, EM_LIMITTEXT, PAPER_CHANGE_CHARACTERS, 0);
  SendDlgItemMessageW(page, COPIES_EDIT, EM_LIMITTEXT, COPIES_CHARACTERS, 0);
  WCHAR message[PAPER_CHANGE_MESSAGE_UNITS] = {};
  // Copies up to the character limit or the terminator. The rest of the buffer is zero, so the
  // text stays terminated as long as the buffer is longer than the limit.
  for (int i = 0; i < PAPER_CHANGE_CHARACTERS && ui->PaperChangeMessage[i] != 0; ++i) {
    message[i] = ui->PaperChangeMessage[i];
  }
  SetDlgItemTextW(page, PAPER_CHANGE_EDIT, message);

  // Not selected here, because the current paper may be another one; PaperSizeMenuLink selects the
  // item when the paper size is the custom one.
  CreateCusotmSizeName(page, epd->PaperSizeList, ui, FALSE);

  // The combos hold the full lists up to this point; this call cuts print papers and layouts down
  // to the ones offered.
  PaperSizeMenuLink(page, ui);
  DuplexMenuLink(page, ui);
  IconMenuLink(page, ui);
  InfoTytleMenuLink(page, ui);
  InfoSetMenuLink(page, ui);
  ChangePaperMenuLink(page, ui);
  ui->Initialising = 0;
  // Done last, after the links have run, so the whole range of controls ends up disabled.
  if (!ui->Permission) DisableControl(page, PAPER_FIRST_CONTROL, PAPER_LAST_CONTROL);
}

void SavePaperSheet(HWND page, UiInfo* ui) {
  // Without permission the settings stay untouched, whatever the controls show.
  if (!ui->Permission) return;
  StoreCombo(page, PAPER_SIZE_COMBO, &ui->PaperSize);
  StoreCombo(page, PRINT_PAPER_COMBO, &ui->PrintPaper);
  StoreCombo(page, PAPER_SOURCE_COMBO, &ui->Source);
  StoreCombo(page, PAPER_MEDIA_COMBO, &ui->PaperMedia);
  StoreCombo(page, LAYOUT_COMBO, &ui->Layout);
  ui->Orientation =
      GetCheckButton(page, LANDSCAPE_RADIO) == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  ui->Duplex = GetCheckButton(page, DUPLEX_CHECK);
  ui->PaperChange = GetCheckButton(page, PAPER_CHANGE_CHECK);
  BOOL number = FALSE;
  const UINT copies = GetDlgItemInt(page, COPIES_EDIT, &number, FALSE);
  // The unsigned number is capped at 32767 before the range check so that it fits a SHORT: 40000
  // becomes 32767 and then at most Max. Unreadable text counts as 0 and ends up at Min.
  ui->Copies = static_cast<SHORT>(
      CopiesInRange(ui, number ? static_cast<LONG>(std::min<UINT>(copies, 0x7FFF)) : 0));
  GetDlgItemTextW(page, PAPER_CHANGE_EDIT, ui->PaperChangeMessage, PAPER_CHANGE_MESSAGE_UNITS);
}

void CommandPaperSheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (code) {
    case CBN_SELCHANGE:
      if (id == PAPER_SIZE_COMBO) PaperSizeChosen(page, ui);
      if (id == PRINT_PAPER_COMBO || id == LAYOUT_COMBO) Refresh(page, ui);
      if (id == PAPER_SOURCE_COMBO || id == PAPER_MEDIA_COMBO) {
        // The link reads the stored source and media, so they are saved first. Here the medium
        // wins over duplex: choosing medium 2 with duplex on clears the check box. Ticking duplex
        // afterwards works the other way round, as DuplexMenuLink then resets the medium.
        SavePaperSheet(page, ui);
        PaperSourceMenuLink(page, ui);
      }
      break;
    case EN_CHANGE:
      // Each edit in these fields stores the page, so typing keeps UiInfo current without waiting
      // for the field to lose the focus.
      if (id == COPIES_EDIT || id == PAPER_CHANGE_EDIT) Refresh(page, ui);
      break;
    case BN_CLICKED:
      switch (id) {
        case PORTRAIT_RADIO:
        case LANDSCAPE_RADIO:
        case PAPER_CHANGE_CHECK: Refresh(page, ui); break;
        case DUPLEX_CHECK:
          // Has to look at the new check state and the resolution on its own, as Refresh stores
          // the page only afterwards.
          DuplexMenuLink2(page, ui);
          Refresh(page, ui);
          break;
        case PRINT_DETAIL_BUTTON: OpenPrintDetail(page, ui); break;
        case PRINT_MODE_BUTTON: OpenPrintMode(page, ui); break;
        default: break;
      }
      break;
    default: break;
  }
}

INT_PTR PaperSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitPage(page, AttachPageUiInfo(page, lParam));
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  // Messages can arrive before WM_INITDIALOG has attached the UiInfo; these are left to the
  // default handling.
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandPaperSheet(page, ui, wParam); return TRUE;
    case WM_VSCROLL: StepCopies(page, ui, wParam, reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_NOTIFY:
      // The fill and store functions are passed on as callbacks, so both must work at any time
      // after InitPage, not just once.
      return AnswerPageNotify(page, ui, reinterpret_cast<const NMHDR*>(lParam), REINIT_PAPER_PAGE,
                              {InitPaperSheet, SavePaperSheet, nullptr});
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (wParam == PAPER_LOGO) {
        DrawLogo(ui, item, SMALL_LOGO_BITMAP);
        return TRUE;
      }
      if (wParam == INFORMATION_LIST) {
        ShowInfomation(page, ui, item);
        return TRUE;
      }
      // Other owner-drawn controls are reported as not handled.
      return FALSE;
    }
    case WM_CTLCOLORLISTBOX:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != INFORMATION_LIST) return FALSE;
      // For this message a dialog procedure returns the brush itself, not a flag. It is the brush
      // ShowInfomation fills with, so the area below the last line matches the lines; a null brush
      // amounts to FALSE and gives the default colour.
      return reinterpret_cast<INT_PTR>(ui->hInfoBrush);
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY: DestroyPage(page, ui); return TRUE;
    default: return FALSE;
  }
}
