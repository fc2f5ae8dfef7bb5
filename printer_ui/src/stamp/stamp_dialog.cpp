#include "stamp/stamp_dialog.h"

#include <algorithm>
#include <iterator>

#include "platform/commctrl.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "stamp/confirm_change_status.h"
#include "stamp/stamp_dialog_controls.h"
#include "stamp/stamp_preview.h"
#include "stamp/stamp_table.h"
#include "state/resource_ids.h"

namespace {

constexpr UINT kListItemHeight = 15;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void EnableControl(HWND dialog, int id, bool enable) {
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// Selects the item whose data is value, else the first.
void SelectComboData(HWND dialog, int id, LONG value) {
  const LRESULT count = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
  LRESULT chosen = 0;
  for (LRESULT i = 0; i < count; ++i) {
    if (SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
      chosen = i;
      break;
    }
  }
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// The angle trackbar's ends, in its positions of five degrees. Both ends are divided, so
// that every position, the ends included, stands for its position times five.
int AngleLow(const UiInfo* ui) { return ui->Epd->Angle.Min / STAMP_ANGLE_STEP; }
int AngleHigh(const UiInfo* ui) { return ui->Epd->Angle.Max / STAMP_ANGLE_STEP; }

void SetAngleSlider(HWND dialog, const UiInfo* ui) {
  SetSlider(dialog, STAMP_ANGLE, AngleLow(ui), AngleHigh(ui), ui->StampAngle / STAMP_ANGLE_STEP);
  SendDlgItemMessageW(dialog, STAMP_ANGLE, TBM_SETTICFREQ, 1, 0);
  SendDlgItemMessageW(dialog, STAMP_ANGLE, TBM_SETPAGESIZE, 0, 1);
}

// Sets a control from the stamp fields without the change notifications it sends counting
// as the user's edits.
struct QuietFill {
  explicit QuietFill(UiInfo* ui) : ui_(ui), was_(ui->Initialising) { ui->Initialising = 1; }
  ~QuietFill() { ui_->Initialising = was_; }
  QuietFill(const QuietFill&) = delete;
  QuietFill& operator=(const QuietFill&) = delete;

 private:
  UiInfo* ui_;
  LONG was_;
};

void SetFontSizeText(HWND dialog, UiInfo* ui, LONG size) {
  QuietFill quiet(ui);
  DWORD start = 0, end = 0;
  SendDlgItemMessageW(dialog, STAMP_FONT_SIZE, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  SetDlgItemInt(dialog, STAMP_FONT_SIZE, static_cast<UINT>(size), TRUE);
  SendDlgItemMessageW(dialog, STAMP_FONT_SIZE, EM_SETSEL, start, static_cast<LPARAM>(end));
}

// The stamp now differs from the entry it was: it becomes the edited stamp, remembering the
// entry it came from.
void MarkEdited(UiInfo* ui, BYTE previousNumber) {
  if (previousNumber != EDITED_STAMP) ui->StampBaseNumber = previousNumber;
  ui->StampNumber = EDITED_STAMP;
}

// A change in the text, face, style, size, colour or position: when the controls differ
// from the stamp fields, they are the edited stamp now.
void EditStamp(HWND dialog, UiInfo* ui, WORD code) {
  const BYTE previous = ui->StampNumber;
  if (ConfirmChangeStatus(dialog, ui)) return;
  MarkEdited(ui, previous);
  InsertWatermarkList(dialog, ui, code);
  MenulinkWatermark(dialog, ui);
  RepaintStampPreview(dialog);
}

// After a trackbar or the font-size spin set its value.
void FinishStepEdit(HWND dialog, UiInfo* ui) {
  MarkEdited(ui, ui->StampNumber);
  InsertWatermarkList(dialog, ui, 0);
  SaveWatermarkSheet(dialog, ui);
  MenulinkWatermark(dialog, ui);
  RepaintStampPreview(dialog);
}

bool FontSizeInRange(HWND dialog, const UiInfo* ui) {
  BOOL translated = FALSE;
  const UINT size = GetDlgItemInt(dialog, STAMP_FONT_SIZE, &translated, FALSE);
  return translated && static_cast<LONG>(size) >= ui->Epd->FontSize.Min &&
         static_cast<LONG>(size) <= ui->Epd->FontSize.Max;
}

void ScrollTrackbar(HWND dialog, UiInfo* ui, HWND bar, WPARAM wParam) {
  const int id = GetDlgCtrlID(bar);
  if (id != STAMP_DENSITY && id != STAMP_ANGLE) return;
  const bool angle = id == STAMP_ANGLE;
  const int low = angle ? AngleLow(ui) : ui->Epd->Density.Min;
  const int high = angle ? AngleHigh(ui) : ui->Epd->Density.Max;
  int position = 0;
  switch (LOWORD(wParam)) {
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK: position = static_cast<SHORT>(HIWORD(wParam)); break;
    case TB_TOP: position = low; break;
    case TB_BOTTOM: position = high; break;
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
      position = static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0));
      SendMessageW(bar, TBM_SETPAGESIZE, 0, 1);
      break;
    default: return;
  }
  if (angle) {
    ui->StampAngle = static_cast<SHORT>(position * STAMP_ANGLE_STEP);
  } else {
    ui->StampDensity = static_cast<SHORT>(position);
  }
  SendMessageW(bar, TBM_SETPOS, TRUE, position);
  FinishStepEdit(dialog, ui);
}

void StepFontSize(HWND dialog, UiInfo* ui, WPARAM wParam) {
  BOOL translated = FALSE;
  LONG size = static_cast<LONG>(GetDlgItemInt(dialog, STAMP_FONT_SIZE, &translated, TRUE));
  switch (LOWORD(wParam)) {
    case SB_LINEUP: ++size; break;
    case SB_LINEDOWN: --size; break;
    case SB_THUMBPOSITION: size = static_cast<SHORT>(HIWORD(wParam)); break;
    default: return;
  }
  // A step never leaves the device's range: the field would hold a size the printer cannot
  // use and the next step would go on from it.
  size = std::clamp(size, ui->Epd->FontSize.Min,
                    std::max(ui->Epd->FontSize.Min, ui->Epd->FontSize.Max));
  SetFontSizeText(dialog, ui, size);
  FinishStepEdit(dialog, ui);
}

void CreatePreviewObjects(UiInfo* ui) {
  ui->hWhiteBrush = CreateSolidBrush(kWhite);
  ui->hGreyBrush = CreateSolidBrush(kGrey);
  ui->hBlackPen = CreatePen(PS_SOLID, 0, kBlack);
}

void DeletePreviewObjects(UiInfo* ui) {
  if (ui->hWhiteBrush != nullptr) DeleteObject(ui->hWhiteBrush);
  if (ui->hGreyBrush != nullptr) DeleteObject(ui->hGreyBrush);
  if (ui->hBlackPen != nullptr) DeleteObject(ui->hBlackPen);
  ui->hWhiteBrush = nullptr;
  ui->hGreyBrush = nullptr;
  ui->hBlackPen = nullptr;
}

void FillForApply(HWND dialog, UiInfo* ui) { InitWatermarkSheet(dialog, ui); }
void StoreForApply(HWND dialog, UiInfo* ui) { SaveWatermarkSheet(dialog, ui); }

}  // namespace

void RepaintStampPreview(HWND dialog) { InvalidateButton(dialog, STAMP_PREVIEW); }

void InitWatermarkSheet(HWND dialog, UiInfo* ui) {
  ui->Initialising = 1;
  SetCheckButton(dialog, STAMP_ON, ui->Stamp);
  SendDlgItemMessageW(dialog, STAMP_TEXT, CB_LIMITTEXT, STAMP_NAME_CHARACTERS, 0);
  SendDlgItemMessageW(dialog, STAMP_FONT_SIZE, EM_LIMITTEXT,
                      static_cast<WPARAM>(FontSizeFieldLength(ui->Epd)), 0);
  InsertWatermarkList(dialog, ui, 0);
  FillFaceList(dialog, ui);
  const LRESULT face =
      SendDlgItemMessageW(dialog, STAMP_FACE, CB_FINDSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(ui->StampFaceName));
  SendDlgItemMessageW(dialog, STAMP_FACE, CB_SETCURSEL, face == CB_ERR ? 0 : face, 0);
  InsertComboBox(dialog, STAMP_STYLE, ui->Epd->StampStyleList, ui->StampStyle);
  InsertComboBox(dialog, STAMP_COLOR, ui->Epd->StampColorList, ui->StampColor);
  InsertComboBox(dialog, STAMP_POSITION, ui->Epd->StampPositionList, ui->StampPosition);
  SetSlider(dialog, STAMP_DENSITY, ui->Epd->Density.Min, ui->Epd->Density.Max, ui->StampDensity);
  SetAngleSlider(dialog, ui);
  SetDlgItemInt(dialog, STAMP_ANGLE_TEXT, static_cast<UINT>(ui->StampAngle), TRUE);
  MenulinkWatermark(dialog, ui);
  if (!ui->Permission) DisableControl(dialog, STAMP_GROUP, STAMP_PREVIEW);
  ui->Initialising = 0;
}

BOOL SaveWatermarkSheet(HWND dialog, UiInfo* ui) {
  if (!ui->Permission) return 1;
  if (ui->Initialising) return 0;
  ui->Stamp = GetCheckButton(dialog, STAMP_ON);
  if (ui->Stamp != 1) return 1;
  const LRESULT selected = SendDlgItemMessageW(dialog, STAMP_TEXT, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    ui->StampNumber = static_cast<BYTE>(
        SendDlgItemMessageW(dialog, STAMP_TEXT, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  }
  if (ui->StampNumber != EDITED_STAMP) {
    WatermarkToStampInfo(ui, ui->StampTable, ui->StampNumber);
    return 1;
  }
  const StampControlValues shown = ReadStampControls(dialog);
  std::copy(std::begin(shown.StampText), std::end(shown.StampText), ui->StampText);
  std::copy(std::begin(shown.StampFaceName), std::end(shown.StampFaceName), ui->StampFaceName);
  ui->StampStyle = shown.StampStyle;
  ui->StampFontSize = shown.StampFontSize;
  ui->StampColor = shown.StampColor;
  ui->StampPosition = shown.StampPosition;
  ui->StampDensity = shown.StampDensity;
  ui->StampAngle = shown.StampAngle;
  return 1;
}

void MenulinkWatermark(HWND dialog, UiInfo* ui) {
  const bool on = ui->Stamp == 1;
  // Without permission every control stays as the fill left it: disabled.
  if (ui->Permission) {
    for (int id = STAMP_TEXT_LABEL; id <= STAMP_DARK_LABEL; ++id) EnableControl(dialog, id, on);
  }
  if (!on) return;
  if (ui->Permission) {
    // Register and Modify act on the edited stamp only, and an entry without text is a free
    // one: neither is offered when pressing it would do nothing.
    const bool edited = ui->StampNumber == EDITED_STAMP && ui->StampText[0] != 0;
    EnableControl(dialog, STAMP_DELETE, IsUserStamp(ui->StampNumber));
    EnableControl(dialog, STAMP_REGISTER,
                  edited && !IsStampEntryInUse(ui->StampTable[LAST_USER_STAMP]));
    EnableControl(dialog, STAMP_MODIFY, edited && IsUserStamp(ui->StampBaseNumber));
  }
  QuietFill quiet(ui);
  const LRESULT face =
      SendDlgItemMessageW(dialog, STAMP_FACE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(ui->StampFaceName));
  SendDlgItemMessageW(dialog, STAMP_FACE, CB_SETCURSEL, face == CB_ERR ? 0 : face, 0);
  SelectComboData(dialog, STAMP_STYLE, ui->StampStyle);
  SelectComboData(dialog, STAMP_COLOR, ui->StampColor);
  SelectComboData(dialog, STAMP_POSITION, ui->StampPosition);
  SendDlgItemMessageW(dialog, STAMP_DENSITY, TBM_SETPOS, TRUE, ui->StampDensity);
  SendDlgItemMessageW(dialog, STAMP_ANGLE, TBM_SETPOS, TRUE, ui->StampAngle / STAMP_ANGLE_STEP);
  SetDlgItemInt(dialog, STAMP_ANGLE_TEXT, static_cast<UINT>(ui->StampAngle), TRUE);
  SetFontSizeText(dialog, ui, ui->StampFontSize);
}

void CommandWatermarkSheet(HWND dialog, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (id) {
    case IDOK:
      if (code != BN_CLICKED) return;
      SaveWatermarkSheet(dialog, ui);
      MenulinkWatermark(dialog, ui);
      EndDialog(dialog, IDOK);
      return;
    case IDCANCEL:
      if (code == BN_CLICKED) EndDialog(dialog, IDCANCEL);
      return;
    case STAMP_ON:
      if (code != BN_CLICKED) return;
      SaveWatermarkSheet(dialog, ui);
      MenulinkWatermark(dialog, ui);
      RepaintStampPreview(dialog);
      return;
    case STAMP_TEXT:
      if (code == CBN_SELCHANGE &&
          SendDlgItemMessageW(dialog, STAMP_TEXT, CB_GETCURSEL, 0, 0) != CB_ERR) {
        SaveWatermarkSheet(dialog, ui);
        // A chosen entry is the stamp now, not an edit of the entry an earlier edit came
        // from; editing it again notes it as the base.
        if (ui->StampNumber != EDITED_STAMP) ui->StampBaseNumber = NO_BASE_STAMP;
        InsertWatermarkList(dialog, ui, 0);
        MenulinkWatermark(dialog, ui);
        RepaintStampPreview(dialog);
      } else if (code == CBN_EDITCHANGE) {
        EditStamp(dialog, ui, code);
      }
      return;
    case STAMP_FACE:
    case STAMP_STYLE:
    case STAMP_COLOR:
    case STAMP_POSITION:
      if (code == CBN_SELCHANGE) EditStamp(dialog, ui, code);
      return;
    case STAMP_FONT_SIZE:
      if (code == EN_CHANGE && FontSizeInRange(dialog, ui)) EditStamp(dialog, ui, code);
      return;
    case STAMP_REGISTER:
      if (code == BN_CLICKED) RegistWatermark(dialog, ui);
      return;
    case STAMP_MODIFY:
      if (code == BN_CLICKED) ModifyWatermark(dialog, ui);
      return;
    case STAMP_DELETE:
      if (code == BN_CLICKED) DeleteWatermark(dialog, ui);
      return;
    default: return;
  }
}

INT_PTR WatermarkSheetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    // Asked while the list is made, before the dialog has its UiInfo.
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (wParam != STAMP_TEXT || measure == nullptr) return FALSE;
    measure->itemHeight = kListItemHeight;
    return TRUE;
  }
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachDialogUiInfo(dialog, lParam);
    ui->Initialising = 1;
    SetSpinCtrl(dialog, STAMP_FONT_SIZE_SPIN, STAMP_FONT_SIZE, ui->Epd->FontSize.Min,
                ui->Epd->FontSize.Max, ui->StampFontSize);
    InitWatermarkSheet(dialog, ui);
    CreatePreviewObjects(ui);
    if (HWND edit = GetDlgItem(dialog, STAMP_FONT_SIZE)) {
      ui->StampFontSizeEditProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FontSizeEditBoxProc)));
    }
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandWatermarkSheet(dialog, ui, wParam); return TRUE;
    case WM_HSCROLL:
      if (!ui->Initialising) ScrollTrackbar(dialog, ui, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_VSCROLL:
      if (!ui->Initialising &&
          GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == STAMP_FONT_SIZE_SPIN) {
        StepFontSize(dialog, ui, wParam);
      }
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (wParam == STAMP_TEXT) {
        DrawStampName(item);
      } else if (wParam == STAMP_PREVIEW) {
        StampMain(dialog, item);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case WM_NOTIFY:
      return AnswerPageNotify(dialog, ui, reinterpret_cast<const NMHDR*>(lParam),
                              REINIT_STAMP_DIALOG, {FillForApply, StoreForApply, nullptr});
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY:
      if (HWND edit = GetDlgItem(dialog, STAMP_FONT_SIZE)) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(ui->StampFontSizeEditProc));
      }
      ui->StampFontSizeEditProc = nullptr;
      DeletePreviewObjects(ui);
      return TRUE;
    default: return FALSE;
  }
}

StampFieldsBackup BackUpStampFields(const UiInfo* ui) {
  StampFieldsBackup saved{};
  StampControlValues& f = saved.fields;
  f.Stamp = ui->Stamp;
  f.StampNumber = ui->StampNumber;
  std::copy(std::begin(ui->StampText), std::end(ui->StampText), f.StampText);
  std::copy(std::begin(ui->StampFaceName), std::end(ui->StampFaceName), f.StampFaceName);
  f.StampStyle = ui->StampStyle;
  f.StampFontSize = ui->StampFontSize;
  f.StampColor = ui->StampColor;
  f.StampPosition = ui->StampPosition;
  f.StampDensity = ui->StampDensity;
  f.StampAngle = ui->StampAngle;
  saved.StampBaseNumber = ui->StampBaseNumber;
  return saved;
}

void RestoreStampFields(UiInfo* ui, const StampFieldsBackup& saved) {
  const StampControlValues& f = saved.fields;
  ui->Stamp = f.Stamp;
  ui->StampNumber = f.StampNumber;
  std::copy(std::begin(f.StampText), std::end(f.StampText), ui->StampText);
  std::copy(std::begin(f.StampFaceName), std::end(f.StampFaceName), ui->StampFaceName);
  ui->StampStyle = f.StampStyle;
  ui->StampFontSize = f.StampFontSize;
  ui->StampColor = f.StampColor;
  ui->StampPosition = f.StampPosition;
  ui->StampDensity = f.StampDensity;
  ui->StampAngle = f.StampAngle;
  ui->StampBaseNumber = saved.StampBaseNumber;
}

INT_PTR ShowStampDialog(HWND parent, UiInfo* ui) {
  return DialogBoxParamW(ui->hResource, MAKEINTRESOURCEW(STAMP_DIALOG_TEMPLATE), parent,
                         WatermarkSheetProc, reinterpret_cast<LPARAM>(ui));
}
