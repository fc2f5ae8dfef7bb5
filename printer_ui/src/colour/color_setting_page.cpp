/*
 * Runs the page that edits the colour part of WorkColor. WM_INITDIALOG loads the current setting
 * and fills the controls from it. A user's change goes through Changed, which marks the setting
 * unregistered, reads the controls back into WorkColor and its keeper, refreshes the display and
 * tells the property sheet. Code that alters WorkColor directly has to refill the controls before
 * calling Changed. The Initialising flag in UiInfo shuts out commands and scrolling while a fill
 * is running.
 */
#include "colour/color_setting_page.h"

#include "colour/color_names.h"
#include "colour/color_setting.h"
#include "colour/current_color_setting.h"
#include "colour_preview/sample_drawing.h"
#include "colour_preview/scale_bitmaps.h"
#include "shared/job_settings.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/scroll_steps.h"
#include "state/color_modes.h"

namespace {

enum : int {
  kFirstControl = 5001,
  kPreview = 5002,
  kSample = 5003,
  kBaseColor = 5045,
  kDefaults = 5046,
  kLastControl = 5046,
  kBalance = 5047,
};

// Ties a scroll bar to its value control, its range in EpdInfo and its field in ColorSetting. The
// member pointers let filling, saving and refreshing each be one loop over kSliders.
struct Slider {
  int bar;
  int value;
  EditRange EpdInfo::*range;
  SHORT ColorSetting::*field;
};

constexpr Slider kSliders[] = {
    {5008, 5009, &EpdInfo::Lightness, &ColorSetting::Lightness},
    {5014, 5015, &EpdInfo::Satruration, &ColorSetting::Satruration},
    {5020, 5021, &EpdInfo::Contrast, &ColorSetting::Contrast},
    {5029, 5030, &EpdInfo::Red, &ColorSetting::Red},
    {5034, 5035, &EpdInfo::Green, &ColorSetting::Green},
    {5039, 5040, &EpdInfo::Blue, &ColorSetting::Blue},
};

// Null for a bar that is not in the table; WM_HSCROLL then reports the message as not handled.
const Slider* SliderOf(int bar) {
  for (const Slider& s : kSliders) {
    if (s.bar == bar) return &s;
  }
  return nullptr;
}

// A change of any control: the setting is no longer a registered one.
void Changed(HWND page, UiInfo* ui) {
  // Must come before the save: SaveColorCorrectSeparately chooses the keeper by CustomColorMode,
  // and in the custom mode a registered entry's number would leave the change in no keeper.
  ui->CustomColorMode = CUSTOM_COLOR_UNREGISTERED;
  SaveColorSettingSheet(page, ui);
  ColorSettingSheetMenuLink(page, ui);
  SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

// The scale pictures beside the sliders.
constexpr UINT kScales[] = {5012, 5018, 5024, 5033, 5038, 5043};

bool IsScale(UINT id) {
  for (UINT scale : kScales) {
    if (scale == id) return true;
  }
  return false;
}

}  // namespace

void InitColorSettingSheet(HWND page, UiInfo* ui) {
  // Notifications raised while the controls are being filled are ignored, so a half-filled page is
  // not read back into WorkColor.
  ui->Initialising = 1;
  InsertComboBox(page, kPreview, ui->Epd->PreviewList, ui->WorkColor.Preview);
  InsertComboBox(page, kBaseColor, ui->Epd->BaseColorList, ui->WorkColor.BaseColor);
  for (const Slider& s : kSliders) {
    const EditRange& range = ui->Epd->*s.range;
    SetScroll(page, s.bar, range.Min, range.Max, ui->WorkColor.*s.field);
    // TRUE has the number shown as signed: a value of -3 becomes 4294967293 in the cast, yet
    // appears as -3.
    SetDlgItemInt(page, s.value, static_cast<UINT>(ui->WorkColor.*s.field), TRUE);
  }
  if (!ui->Permission) DisableControl(page, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

void SaveColorSettingSheet(HWND page, UiInfo* ui) {
  if (!ui->Permission) return;
  const LONG preview = GetComboBoxItem(page, kPreview);
  // With nothing selected the old value stays; casting CB_ERR, which is -1, would store 255.
  if (preview != CB_ERR) ui->WorkColor.Preview = static_cast<BYTE>(preview);
  const LONG baseColor = GetComboBoxItem(page, kBaseColor);
  if (baseColor != CB_ERR) ui->WorkColor.BaseColor = static_cast<BYTE>(baseColor);
  for (const Slider& s : kSliders) {
    // Read from the bar itself, so the bar must already stand at its new position when a save
    // runs.
    ui->WorkColor.*s.field = static_cast<SHORT>(GetScrollPos(GetDlgItem(page, s.bar), SB_CTL));
  }
  SaveColorCorrectSeparately(ui);
}

void ColorSettingSheetMenuLink(HWND page, UiInfo* ui) {
  InvalidateButton(page, kSample);
  InvalidateButton(page, kBalance);
  for (const Slider& s : kSliders) {
    SetDlgItemInt(page, s.value, static_cast<UINT>(ui->WorkColor.*s.field), TRUE);
  }
}

void ChangeColorSetting(HWND page, UiInfo* ui) {
  const LONG chosen = GetComboBoxItem(page, kBaseColor);
  const LRESULT count = SendDlgItemMessageW(page, kBaseColor, CB_GETCOUNT, 0, 0);
  // The chosen item is counted from 1 and the list box messages from 0: of three items, item 3 is
  // read at index 2.
  if (chosen == CB_ERR || chosen < 1 || chosen > count) return;
  const WPARAM at = static_cast<WPARAM>(chosen - 1);
  const LRESULT length = SendDlgItemMessageW(page, kBaseColor, CB_GETLBTEXTLEN, at, 0);
  if (length < 0) return;
  // One unit more than the length, for the terminating null that CB_GETLBTEXT writes. The resize
  // below drops it again, since it would make the comparison with the entry's name fail.
  std::u16string label(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessageW(page, kBaseColor, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(label.data()));
  label.resize(static_cast<size_t>(length));
  for (const CustomColorData& entry : ui->ColorTable) {
    if (!HasColorName(entry)) break;
    if (ColorNameOf(entry) == label) {
      ui->WorkColor.BaseColor = entry.BaseColor;
      return;
    }
  }
}

void ColorSettingSetDefault(UiInfo* ui) {
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, ui->Epd, 0);
  // The defaults go through a temporary, because SetColorCorect straight into WorkColor would
  // replace the density values as well.
  ColorSetting d{};
  SetColorCorect(&d, &defaults.dmPrivate.CustomColor1);
  ColorSetting& w = ui->WorkColor;
  w.Preview = d.Preview;
  w.BaseColor = d.BaseColor;
  w.Lightness = d.Lightness;
  w.Satruration = d.Satruration;
  w.Contrast = d.Contrast;
  w.Red = d.Red;
  w.Green = d.Green;
  w.Blue = d.Blue;
}

void CommandColorSettingSheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == kPreview) {
    Changed(page, ui);
  } else if (code == CBN_SELCHANGE && id == kBaseColor) {
    ChangeColorSetting(page, ui);
    // Changed reads the controls back, so they are refilled first; otherwise the combo box would
    // overwrite the BaseColor just taken from the table.
    InitColorSettingSheet(page, ui);
    Changed(page, ui);
  } else if (code == BN_CLICKED && id == kDefaults) {
    ColorSettingSetDefault(ui);
    // Here too the refill comes first, or the old slider positions would be saved over the
    // defaults.
    InitColorSettingSheet(page, ui);
    Changed(page, ui);
  }
}

INT_PTR NotifyColorSettingSheet(HWND page, UiInfo* ui, const NMHDR* notify) {
  return AnswerDetailPageNotify(page, ui, notify, InitColorSettingSheet, SaveColorSettingSheet);
}

INT_PTR ColorSettingSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachPageUiInfo(page, lParam);
    // Loaded here and not in InitColorSettingSheet, which also runs after a reset to the defaults:
    // a reload there would bring the keeper's old values back.
    LoadCurrentColorSetting(ui);
    InitColorSettingSheet(page, ui);
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  // A dialog can receive messages before WM_INITDIALOG has attached the UiInfo.
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandColorSettingSheet(page, ui, wParam); return TRUE;
    case WM_HSCROLL: {
      if (ui->Initialising) return TRUE;
      HWND bar = reinterpret_cast<HWND>(lParam);
      if (SliderOf(GetDlgCtrlID(bar)) == nullptr) return FALSE;
      // The high word holds the thumb position during a drag. It is taken as signed, so 65531
      // means position -5.
      if (StepScrollBar(bar, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)))) {
        Changed(page, ui);
      }
      return TRUE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        InvalidateButton(page, kSample);
        InvalidateButton(page, kBalance);
      }
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return FALSE;
      if (item->CtlID == kSample || item->CtlID == kBalance) {
        DrawSampleBmp(ui, item);
      } else if (IsScale(item->CtlID)) {
        DrawColorSclollBars(ui, item);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case WM_NOTIFY:
      return NotifyColorSettingSheet(page, ui, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}
