#include "paper/custom_size_dialog.h"

#include <iterator>

#include "paper/custom_size_fields.h"
#include "paper/custom_size_text.h"
#include "platform/commctrl.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"

namespace {

constexpr WORD kCustomSizeTemplate = 4500;

enum : int {
  kFirstControl = 4501,
  kWidthEdit = 4502,
  kWidthUpDown = 4503,
  kWidthUnit = 4504,
  kWidthRange = 4505,
  kLengthEdit = 4507,
  kLengthUpDown = 4508,
  kLengthUnit = 4509,
  kLengthRange = 4510,
  kMillimetres = 4512,
  kInches = 4513,
  kShapeIcon = 4515,
  kShapeText = 4516,
  kLastControl = 4516,
};

enum : UINT {
  kMillimetreUnit = 111,
  kInchUnit = 112,
  kRangeSeparator = 113,
  kLandscapeText = 114,
  kPortraitText = 115,
};
constexpr WORD kLandscapeIcon = 505;
constexpr WORD kPortraitIcon = 506;

constexpr BYTE kUnitMm = 1;
constexpr BYTE kUnitInch = 2;
constexpr int kFieldCharacters = 5;
constexpr int kReadUnits = 128;
constexpr int kTextUnits = 64;

bool InMillimetres(const UiInfo* ui) { return ui->SizeUnit == kUnitMm; }

// A size in the unit's own text.
void SizeText(const UiInfo* ui, LPWSTR text, size_t units, LONG value) {
  if (InMillimetres(ui)) {
    MmToString(text, units, value);
  } else {
    InchToString(text, units, value);
  }
}

const EditRange& WidthRange(const UiInfo* ui) {
  return InMillimetres(ui) ? ui->Epd->WidthMm : ui->Epd->WidthInch;
}
const EditRange& LengthRange(const UiInfo* ui) {
  return InMillimetres(ui) ? ui->Epd->LengthMm : ui->Epd->LengthInch;
}

// The up-down steps: tenths of a millimetre, hundredths of an inch.
LONG StepsOf(const UiInfo* ui, LONG value) { return InMillimetres(ui) ? value / 10 : value; }

void SetUpDownRanges(HWND dialog, const UiInfo* ui) {
  const EditRange& width = WidthRange(ui);
  const EditRange& length = LengthRange(ui);
  SendDlgItemMessageW(dialog, kWidthUpDown, UDM_SETRANGE32,
                      static_cast<WPARAM>(StepsOf(ui, width.Min)), StepsOf(ui, width.Max));
  SendDlgItemMessageW(dialog, kLengthUpDown, UDM_SETRANGE32,
                      static_cast<WPARAM>(StepsOf(ui, length.Min)), StepsOf(ui, length.Max));
}

// "( <min><separator><max><unit>)"
void RangeText(const UiInfo* ui, const EditRange& range, LPCWSTR unit, LPWSTR out, size_t units) {
  WCHAR minimum[SIZE_TEXT_UNITS];
  WCHAR maximum[SIZE_TEXT_UNITS];
  WCHAR separator[kTextUnits];
  SizeText(ui, minimum, SIZE_TEXT_UNITS, range.Min);
  SizeText(ui, maximum, SIZE_TEXT_UNITS, range.Max);
  LoadStringW(ui->hResource, kRangeSeparator, separator, kTextUnits);
  size_t at = 0;
  for (LPCWSTR part :
       {static_cast<LPCWSTR>(u"( "), static_cast<LPCWSTR>(minimum), static_cast<LPCWSTR>(separator),
        static_cast<LPCWSTR>(maximum), unit, static_cast<LPCWSTR>(u")")}) {
    for (; *part != 0 && at + 1 < units; ++part) out[at++] = *part;
  }
  out[at] = 0;
}

void ReadField(HWND dialog, int id, LONG* value) {
  WCHAR text[kReadUnits] = {};
  GetDlgItemTextW(dialog, id, text, kReadUnits);
  *value = WideStringToValue(text);
}

// The buddy's text as a position of its up-down control, at most the control's maximum.
LONG TypedSteps(HWND dialog, const UiInfo* ui, int upDown) {
  const int buddy = upDown == kWidthUpDown ? kWidthEdit : kLengthEdit;
  const EditRange& range = upDown == kWidthUpDown ? WidthRange(ui) : LengthRange(ui);
  LONG value = 0;
  ReadField(dialog, buddy, &value);
  value = StepsOf(ui, value);
  const LONG most = StepsOf(ui, range.Max);
  return value > most ? most : value;
}

// Before a step: the step starts from what the user typed, not from where the control was.
void StartStepFromTypedValue(HWND dialog, const UiInfo* ui, NMUPDOWN* step) {
  const int upDown = static_cast<int>(step->hdr.idFrom);
  const LONG typed = TypedSteps(dialog, ui, upDown);
  SendDlgItemMessageW(dialog, upDown, UDM_SETPOS32, 0, typed);
  step->iDelta += typed - step->iPos;
}

// After a step: the new position, in the unit's text, in the buddy; its change notification
// stores and checks it.
void ShowStep(HWND dialog, const UiInfo* ui, HWND upDown) {
  const int id = GetDlgCtrlID(upDown);
  if (id != kWidthUpDown && id != kLengthUpDown) return;
  const LONG position = static_cast<LONG>(SendMessageW(upDown, UDM_GETPOS32, 0, 0));
  WCHAR text[SIZE_TEXT_UNITS];
  if (InMillimetres(ui)) {
    MmToString(text, SIZE_TEXT_UNITS, position * 10);
  } else {
    InchToString(text, SIZE_TEXT_UNITS, position);
  }
  SetDlgItemTextW(dialog, id == kWidthUpDown ? kWidthEdit : kLengthEdit, text);
}

// Keeps the unit the user did not touch exact: a value still as the dialog found it takes its
// other unit as the dialog found it, instead of a conversion that may drift.
void KeepUntouchedUnitExact(UiInfo* ui) {
  if (InMillimetres(ui)) {
    if (ui->SavedWidthMm == ui->CustomWidthMm) ui->CustomWidthInch = ui->SavedWidthInch;
    if (ui->SavedLengthMm == ui->CustomLengthMm) ui->CustomLengthInch = ui->SavedLengthInch;
  } else {
    if (ui->SavedWidthInch == ui->CustomWidthInch) ui->CustomWidthMm = ui->SavedWidthMm;
    if (ui->SavedLengthInch == ui->CustomLengthInch) ui->CustomLengthMm = ui->SavedLengthMm;
  }
}

void Subclass(HWND dialog, int id, WNDPROC procedure, WNDPROC* previous) {
  if (HWND edit = GetDlgItem(dialog, id)) {
    *previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  }
}

void Unsubclass(HWND dialog, int id, WNDPROC* previous) {
  HWND edit = GetDlgItem(dialog, id);
  if (edit != nullptr && *previous != nullptr) {
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*previous));
  }
  *previous = nullptr;
}

}  // namespace

void MenulinkCustomSize(HWND dialog, UiInfo* ui, BOOL rewrite) {
  const LONG wasInitialising = ui->Initialising;
  ui->Initialising = 1;
  const bool mm = InMillimetres(ui);
  const LONG width = mm ? ui->CustomWidthMm : ui->CustomWidthInch;
  const LONG length = mm ? ui->CustomLengthMm : ui->CustomLengthInch;
  if (rewrite) {
    WCHAR text[SIZE_TEXT_UNITS];
    SizeText(ui, text, SIZE_TEXT_UNITS, width);
    SetDlgItemTextW(dialog, kWidthEdit, text);
    SizeText(ui, text, SIZE_TEXT_UNITS, length);
    SetDlgItemTextW(dialog, kLengthEdit, text);
  }
  WCHAR unit[kTextUnits];
  LoadStringW(ui->hResource, mm ? kMillimetreUnit : kInchUnit, unit, kTextUnits);
  SetDlgItemTextW(dialog, kWidthUnit, unit);
  SetDlgItemTextW(dialog, kLengthUnit, unit);
  WCHAR range[4 * kTextUnits];
  RangeText(ui, WidthRange(ui), unit, range, std::size(range));
  SetDlgItemTextW(dialog, kWidthRange, range);
  RangeText(ui, LengthRange(ui), unit, range, std::size(range));
  SetDlgItemTextW(dialog, kLengthRange, range);
  SetUpDownRanges(dialog, ui);

  const bool landscape = length < width;
  HICON icon =
      LoadIconW(ui->hResource, MAKEINTRESOURCEW(landscape ? kLandscapeIcon : kPortraitIcon));
  SendDlgItemMessageW(dialog, kShapeIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  WCHAR shape[kTextUnits];
  LoadStringW(ui->hResource, landscape ? kLandscapeText : kPortraitText, shape, kTextUnits);
  SetDlgItemTextW(dialog, kShapeText, shape);
  ui->Initialising = wasInitialising;
}

void InitCustomSizeDlg(HWND dialog, UiInfo* ui) {
  ui->Initialising = 1;
  CheckRadioButton(dialog, kMillimetres, kInches, InMillimetres(ui) ? kMillimetres : kInches);
  SendDlgItemMessageW(dialog, kWidthEdit, EM_LIMITTEXT, kFieldCharacters, 0);
  SendDlgItemMessageW(dialog, kLengthEdit, EM_LIMITTEXT, kFieldCharacters, 0);
  MenulinkCustomSize(dialog, ui, TRUE);
  if (!ui->Permission) DisableControl(dialog, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

BOOL SaveCustomSizeDlg(HWND dialog, UiInfo* ui, BOOL validate) {
  if (!ui->Permission) return 1;
  LONG width = 0;
  LONG length = 0;
  ReadField(dialog, kWidthEdit, &width);
  ReadField(dialog, kLengthEdit, &length);
  LONG widthMm, lengthMm, widthInch, lengthInch;
  BYTE unit;
  BOOL valid = 1;
  if (GetCheckButton(dialog, kMillimetres) == 1) {
    widthMm = width;
    lengthMm = length;
    widthInch = static_cast<LONG>(static_cast<LONGLONG>(width) * 10 / 254);
    lengthInch = static_cast<LONG>(static_cast<LONGLONG>(length) * 10 / 254);
    unit = kUnitMm;
    if (validate) {
      valid =
          CheckCapacity(ui->Epd->WidthMm, widthMm) && CheckCapacity(ui->Epd->LengthMm, lengthMm);
    }
  } else {
    widthInch = width;
    lengthInch = length;
    widthMm = static_cast<LONG>(static_cast<LONGLONG>(width) * 254 / 10);
    lengthMm = static_cast<LONG>(static_cast<LONGLONG>(length) * 254 / 10);
    unit = kUnitInch;
    if (validate) {
      valid = CheckCapacity(ui->Epd->WidthInch, widthInch) &&
              CheckCapacity(ui->Epd->LengthInch, lengthInch);
    }
  }
  ui->CustomWidthMm = CorrectValue(ui->Epd->WidthMm, widthMm);
  ui->CustomLengthMm = CorrectValue(ui->Epd->LengthMm, lengthMm);
  ui->CustomWidthInch = CorrectValue(ui->Epd->WidthInch, widthInch);
  ui->CustomLengthInch = CorrectValue(ui->Epd->LengthInch, lengthInch);
  ui->SizeUnit = unit;
  return valid;
}

void CommandCustomSizeDlg(HWND dialog, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == EN_CHANGE && (id == kWidthEdit || id == kLengthEdit)) {
    if (SaveCustomSizeDlg(dialog, ui, TRUE)) {
      ui->SavedWidthMm = 0;
      ui->SavedLengthMm = 0;
      ui->SavedWidthInch = 0;
      ui->SavedLengthInch = 0;
      MenulinkCustomSize(dialog, ui, FALSE);
    }
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kMillimetres:
    case kInches:
      // Showing the size in the other unit changes no value: what the edits show now is the
      // size as found, kept exact in both units unless typed over.
      ui->SavedWidthMm = ui->CustomWidthMm;
      ui->SavedLengthMm = ui->CustomLengthMm;
      ui->SavedWidthInch = ui->CustomWidthInch;
      ui->SavedLengthInch = ui->CustomLengthInch;
      ui->SizeUnit = id == kMillimetres ? kUnitMm : kUnitInch;
      MenulinkCustomSize(dialog, ui, TRUE);
      break;
    case IDOK:
      SaveCustomSizeDlg(dialog, ui, FALSE);
      KeepUntouchedUnitExact(ui);
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: break;
  }
}

INT_PTR CustomSizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachDialogUiInfo(dialog, lParam);
    InitCustomSizeDlg(dialog, ui);
    ui->SavedWidthMm = ui->CustomWidthMm;
    ui->SavedLengthMm = ui->CustomLengthMm;
    ui->SavedWidthInch = ui->CustomWidthInch;
    ui->SavedLengthInch = ui->CustomLengthInch;
    Subclass(dialog, kWidthEdit, WidthEditBoxProc, &ui->CustomWidthEditProc);
    Subclass(dialog, kLengthEdit, LengthEditBoxProc, &ui->CustomLengthEditProc);
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandCustomSizeDlg(dialog, ui, wParam); return TRUE;
    case WM_NOTIFY: {
      auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
      if (step != nullptr && step->hdr.code == UDN_DELTAPOS &&
          (step->hdr.idFrom == kWidthUpDown || step->hdr.idFrom == kLengthUpDown)) {
        StartStepFromTypedValue(dialog, ui, step);
        return AnswerNotify(dialog, 0);
      }
      return FALSE;
    }
    case WM_VSCROLL: ShowStep(dialog, ui, reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY:
      Unsubclass(dialog, kWidthEdit, &ui->CustomWidthEditProc);
      Unsubclass(dialog, kLengthEdit, &ui->CustomLengthEditProc);
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR ShowCustomSizeDialog(HWND parent, UiInfo* ui) {
  return DialogBoxParamW(ui->hResource, MAKEINTRESOURCEW(kCustomSizeTemplate), parent,
                         CustomSizeProc, reinterpret_cast<LPARAM>(ui));
}
