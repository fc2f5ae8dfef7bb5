/*
 * Runs a modal dialog whose controls are filled from UiInfo and written back to it as they are
 * clicked. A click goes through CommandPrintDetailDlg to StoreAndLink, which stores the controls
 * and then redraws what depends on them. The margin field has two more paths: its window procedure
 * is replaced while the dialog is open, and the spin button's steps are computed here instead of
 * by the up-down control. Initialising mutes commands during a fill, and MarginSpin marks a spin
 * step in progress.
 */
#include "paper/print_detail_dialog.h"

#include <algorithm>
#include <iterator>

#include "paper/margin_field.h"
#include "platform/commctrl.h"
#include "platform/devmode.h"
#include "shared/job_settings.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"

namespace {

// The four binding buttons must stay consecutive, because they are checked and read as one radio
// range. The four-page buttons do not follow their orders: 3526 is order 6 and 3527 is order 5.
enum : int {
  kFirstControl = 3501,
  kBindingLeft = 3504,  // Binding 1
  kBindingRight = 3505,
  kBindingTop = 3506,
  kBindingBottom = 3507,  // Binding 4
  kMargin = 3517,
  kMarginSpin = 3518,
  kTwoPagesOrder2 = 3522,
  kTwoPagesOrder3 = 3523,
  kFourPagesOrder4 = 3525,
  kFourPagesOrder6 = 3526,
  kFourPagesOrder5 = 3527,
  kFourPagesOrder7 = 3528,
  kFrameOn = 3530,
  kFrameLabel = 3531,
  kFrameLine = 3532,
  kDefaults = 3533,
  kLastControl = 3533,
};

constexpr WORD kPrintDetailTemplate = 3500;
constexpr int kMarginCharacters = 4;
constexpr BYTE kNoFrame = 1;
constexpr int kMarginUnits = 16;

// An order button: the order it chooses and its pictures, plain and chosen (the chosen
// picture's number is 14 above the plain one).
struct OrderButton {
  int id;
  BYTE order;
  WORD portrait;
  WORD landscape;
};
constexpr WORD kChosenPicture = 14;
constexpr OrderButton kTwoPageButtons[] = {
    {kTwoPagesOrder2, 2, 537, 537},
    {kTwoPagesOrder3, 3, 538, 538},
};
constexpr OrderButton kFourPageButtons[] = {
    {kFourPagesOrder4, 4, 539, 532},
    {kFourPagesOrder5, 5, 541, 534},
    {kFourPagesOrder6, 6, 540, 533},
    {kFourPagesOrder7, 7, 542, 535},
};

void ShowPicture(HWND dialog, const UiInfo* ui, int id, WORD picture) {
  // LoadIconW returns a shared icon, so the picture it replaces on the button does not have to be
  // destroyed.
  HICON icon = LoadIconW(ui->hResource, MAKEINTRESOURCEW(picture));
  SendDlgItemMessageW(dialog, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void SetOrderPictures(HWND dialog, const UiInfo* ui, const OrderButton* buttons, size_t count,
                      BYTE chosen, bool landscape) {
  for (size_t i = 0; i < count; ++i) {
    const OrderButton& b = buttons[i];
    const WORD plain = landscape ? b.landscape : b.portrait;
    // With order 5 chosen in landscape, its button shows 534 + 14 = 548 while order 4 shows the
    // plain 532.
    ShowPicture(dialog, ui, b.id,
                b.order == chosen ? static_cast<WORD>(plain + kChosenPicture) : plain);
  }
}

// A value outside 1 to 4 selects the left edge, which SavePrintDetailDlg then stores as 1.
int BindingButton(BYTE binding) {
  switch (binding) {
    case 2: return kBindingRight;
    case 3: return kBindingTop;
    case 4: return kBindingBottom;
    default: return kBindingLeft;
  }
}

void ShowMargin(HWND dialog, LONG value) {
  WCHAR text[kMarginUnits];
  FormatMargin(value, text, kMarginUnits);
  SetDlgItemTextW(dialog, kMargin, text);
}

LONG MarginOf(HWND dialog, const UiInfo* ui) {
  WCHAR text[kMarginUnits];
  GetDlgItemTextW(dialog, kMargin, text, kMarginUnits);
  const EditRange& range = ui->Epd->Binding;
  // std::clamp needs an upper bound that is not below the lower one. If the device's range were
  // reversed, the margin would simply become Min.
  return std::clamp(ReadMargin(text), range.Min, std::max(range.Min, range.Max));
}

// Before a step of the spin button: the step goes from the margin the field shows, held to
// the range, and the field shows it with its sign. Until the step's scroll message the
// field ignores what the up-down control writes into it.
void StepMargin(HWND dialog, UiInfo* ui, NMUPDOWN* step) {
  const EditRange& range = ui->Epd->Binding;
  WCHAR text[kMarginUnits];
  GetDlgItemTextW(dialog, kMargin, text, kMarginUnits);
  // The sum is taken in 64 bits so that a large step cannot overflow before it is clamped.
  const long long wanted = static_cast<long long>(ReadMargin(text)) + step->iDelta;
  const LONG value =
      static_cast<LONG>(std::clamp<long long>(wanted, range.Min, std::max(range.Min, range.Max)));
  ShowMargin(dialog, value);
  ui->BindingValue = value;
  // Set before the position changes, because UDM_SETPOS32 makes the control write its own text
  // into the field.
  ui->MarginSpin = 1;
  SendDlgItemMessageW(dialog, kMarginSpin, UDM_SETPOS32, 0, value);
  step->iPos = value;
  // The step has already been applied, so a zero delta keeps the control from adding it again.
  // From 5 with a step of 1, the field, BindingValue and the position all end at 6 if the range
  // allows it.
  step->iDelta = 0;
}

// The spin button, the margin shown with its sign.
void SetUpMarginSpin(HWND dialog, UiInfo* ui) {
  const EditRange& range = ui->Epd->Binding;
  SetSpinCtrl(dialog, kMarginSpin, kMargin, range.Min, range.Max, ui->BindingValue);
  SendDlgItemMessageW(dialog, kMarginSpin, UDM_SETPOS32, 0, ui->BindingValue);
  // The up-down control writes its own unsigned form of the number.
  ShowMargin(dialog, ui->BindingValue);
}

// The order matters: MenulinkPrintDetail sets the frame switch from UiInfo, so linking first would
// undo the click that is being handled.
void StoreAndLink(HWND dialog, UiInfo* ui) {
  SavePrintDetailDlg(dialog, ui);
  MenulinkPrintDetail(dialog, ui);
}

// The pages-per-sheet choice moves to the order now chosen for its page count.
void MoveLayoutToOrder(UiInfo* ui) {
  // If Layout is 3 and the two-page order is now 2, Layout becomes 2. A one-page layout is left
  // alone.
  if (ui->Layout == 2 || ui->Layout == 3) {
    ui->Layout = ui->Layout2Order;
  } else if (ui->Layout >= 4 && ui->Layout <= 7) {
    ui->Layout = ui->Layout4Order;
  }
}

}  // namespace

void InitPrintDetailDlg(HWND dialog, UiInfo* ui) {
  // Filling the controls can send commands back to the dialog; CommandPrintDetailDlg ignores them
  // while this is set, so a half-filled dialog is not stored.
  ui->Initialising = 1;
  CheckRadioButton(dialog, kBindingLeft, kBindingBottom, BindingButton(ui->Binding));
  SetCheckButton(dialog, kFrameOn, ui->LayoutFrameOn);
  InsertComboBox(dialog, kFrameLine, ui->Epd->LineTypeList, ui->LayoutFrame);
  ShowMargin(dialog, ui->BindingValue);
  SendDlgItemMessageW(dialog, kMargin, EM_LIMITTEXT, kMarginCharacters, 0);
  MenulinkPrintDetail(dialog, ui);
  // Comes after the link step, so nothing is enabled again afterwards. OK and Cancel have numbers
  // outside this range.
  if (!ui->Permission) DisableControl(dialog, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

void SavePrintDetailDlg(HWND dialog, UiInfo* ui) {
  if (!ui->Permission) return;
  switch (GetCheckRadioButtonID(dialog, kBindingLeft, kBindingBottom)) {
    case kBindingRight: ui->Binding = 2; break;
    case kBindingTop: ui->Binding = 3; break;
    case kBindingBottom: ui->Binding = 4; break;
    default: ui->Binding = 1; break;
  }
  // The margin is held to the device's range here, so an out-of-range entry is stored as the
  // nearest limit.
  ui->BindingValue = MarginOf(dialog, ui);
  ui->LayoutFrameOn = GetCheckButton(dialog, kFrameOn);
  const LONG line = GetComboBoxItem(dialog, kFrameLine);
  // With no line type selected, the stored one is kept.
  if (line != CB_ERR) ui->LayoutFrame = static_cast<BYTE>(line);
}

void MenulinkPrintDetail(HWND dialog, UiInfo* ui) {
  SetCheckButton(dialog, kFrameOn, ui->LayoutFrameOn);
  // Without permission every control stays as the fill left it: disabled.
  if (ui->Permission) {
    const BOOL frame = ui->LayoutFrameOn == 1 ? TRUE : FALSE;
    if (HWND label = GetDlgItem(dialog, kFrameLabel)) EnableWindow(label, frame);
    if (HWND line = GetDlgItem(dialog, kFrameLine)) EnableWindow(line, frame);
  }
  SetLayout2Icon(dialog, ui);
  SetLayout4Icon(dialog, ui);
}

// The two-page pictures are the same in both orientations, so the landscape flag is fixed.
void SetLayout2Icon(HWND dialog, const UiInfo* ui) {
  SetOrderPictures(dialog, ui, kTwoPageButtons, std::size(kTwoPageButtons), ui->Layout2Order,
                   false);
}

void SetLayout4Icon(HWND dialog, const UiInfo* ui) {
  SetOrderPictures(dialog, ui, kFourPageButtons, std::size(kFourPageButtons), ui->Layout4Order,
                   ui->Orientation == DMORIENT_LANDSCAPE);
}

void PrintDetailSetDefault(UiInfo* ui) {
  // The defaults are built in a local structure, so the job settings held in UiInfo stay untouched
  // apart from the fields copied below. Layout is not among them; it follows the orders on OK.
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, ui->Epd, 0);
  const PrivateDevmode& p = defaults.dmPrivate;
  ui->Binding = p.Binding;
  ui->BindingValue = p.BindingValue;
  ui->Layout2Order = p.Layout2Order;
  ui->Layout4Order = p.Layout4Order;
  ui->LayoutFrame = p.LayoutFrame;
  // The switch is derived from the line type: 1 means off, any other value on.
  ui->LayoutFrameOn = p.LayoutFrame != kNoFrame ? 1 : 0;
}

void CommandPrintDetailDlg(HWND dialog, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kFrameLine) {
    if (code == CBN_SELCHANGE) StoreAndLink(dialog, ui);
    return;
  }
  if (code != BN_CLICKED) return;
  // The order goes into UiInfo before the switch below, so that StoreAndLink redraws the buttons
  // with the new choice.
  for (const OrderButton& b : kTwoPageButtons) {
    if (b.id == id) ui->Layout2Order = b.order;
  }
  for (const OrderButton& b : kFourPageButtons) {
    if (b.id == id) ui->Layout4Order = b.order;
  }
  switch (id) {
    case IDOK:
      // Margin edits are not handled as commands here, so this store picks up a margin typed just
      // before OK.
      StoreAndLink(dialog, ui);
      MoveLayoutToOrder(ui);
      EndDialog(dialog, IDOK);
      return;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return;
    case kDefaults:
      // UiInfo has to change first and the controls be refilled from it; storing before the refill
      // would write the old control values over the defaults.
      PrintDetailSetDefault(ui);
      InitPrintDetailDlg(dialog, ui);
      StoreAndLink(dialog, ui);
      return;
    case kTwoPagesOrder2:
    case kTwoPagesOrder3:
    case kFourPagesOrder4:
    case kFourPagesOrder5:
    case kFourPagesOrder6:
    case kFourPagesOrder7:
    case kBindingLeft:
    case kBindingRight:
    case kBindingTop:
    case kBindingBottom:
    case kFrameOn: StoreAndLink(dialog, ui); return;
    default: return;
  }
}

INT_PTR PrintDetailProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = reinterpret_cast<UiInfo*>(lParam);
    ui->MarginSpin = 0;
    AttachDialogUiInfo(dialog, lParam);
    InitPrintDetailDlg(dialog, ui);
    // InitPrintDetailDlg has cleared the flag, and setting up the spin button writes to the margin
    // field again.
    ui->Initialising = 1;
    SetUpMarginSpin(dialog, ui);
    ui->Initialising = 0;
    if (HWND edit = GetDlgItem(dialog, kMargin)) {
      // Replaced only after the fill, so the texts set above do not pass through
      // MarginEditBoxProc. The earlier procedure is kept for it and for WM_DESTROY.
      ui->BindingMarginEditProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MarginEditBoxProc)));
    }
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  // Windows sends some messages before WM_INITDIALOG, when no UiInfo is attached yet.
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandPrintDetailDlg(dialog, ui, wParam); return TRUE;
    case WM_NOTIFY: {
      auto* notify = reinterpret_cast<NMHDR*>(lParam);
      if (notify == nullptr || notify->code != UDN_DELTAPOS || notify->idFrom != kMarginSpin) {
        return FALSE;
      }
      StepMargin(dialog, ui, reinterpret_cast<NMUPDOWN*>(lParam));
      // A zero answer lets the up-down control finish the step; the scroll message that follows
      // clears MarginSpin.
      return AnswerNotify(dialog, 0);
    }
    case WM_VSCROLL:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kMarginSpin) ui->MarginSpin = 0;
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY:
      // A dialog gets WM_DESTROY before its children are destroyed, so the field still exists and
      // can be given its own procedure back.
      if (HWND edit = GetDlgItem(dialog, kMargin)) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(ui->BindingMarginEditProc));
      }
      ui->BindingMarginEditProc = nullptr;
      ui->MarginSpin = 0;
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR ShowPrintDetailDialog(HWND parent, UiInfo* info) {
  return DialogBoxParamW(info->hResource, MAKEINTRESOURCEW(kPrintDetailTemplate), parent,
                         PrintDetailProc, reinterpret_cast<LPARAM>(info));
}
