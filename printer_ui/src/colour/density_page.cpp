/*
 * Runs the page that edits the density part of WorkColor, the same working copy the
 * colour-adjustment page uses. InitDensitySheet takes the setting from its keeper and fills the
 * controls; a click on the switch or a moved slider goes through Changed, which saves the controls
 * and then adjusts what is enabled. The fill is separate from the load, so that a reset can show
 * values the keeper does not hold yet. Initialising blocks commands and scrolling during a fill.
 */
#include "colour/density_page.h"

#include <iterator>

#include "colour/color_setting.h"
#include "colour/current_color_setting.h"
#include "colour_preview/scale_bitmaps.h"
#include "shared/job_settings.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/page_protocol.h"
#include "sheets/scroll_steps.h"
#include "state/color_modes.h"

namespace {

enum : int {
  kFirstControl = 5501,
  kDensityOn = 5502,
  kFirstDensityControl = 5503,
  kLastBlackControl = 5510,
  kDefaults = 5524,
  kLastControl = 5524,
};

// The controls from firstControl to value have consecutive numbers and are enabled as one group,
// for cyan 5512 to 5514. The scale lies outside the group and is only repainted.
struct Slider {
  int bar;
  int value;
  int firstControl;  // of its group: label, bar, value
  EditRange EpdInfo::*range;
  SHORT ColorSetting::*field;
  UINT scale;
};

constexpr Slider kSliders[] = {
    {5509, 5510, 5508, &EpdInfo::Black, &ColorSetting::GammaStep, 5511},
    {5513, 5514, 5512, &EpdInfo::Cyan, &ColorSetting::Cyan, 5515},
    {5517, 5518, 5516, &EpdInfo::Magenta, &ColorSetting::Magenta, 5519},
    {5521, 5522, 5520, &EpdInfo::Yellow, &ColorSetting::Yellow, 5523},
};
// Black has to stay first in kSliders: DensitySheetMenuLink treats the sliders after this index as
// the colour ones.
constexpr size_t kBlack = 0;

const Slider* SliderOf(int bar) {
  for (const Slider& s : kSliders) {
    if (s.bar == bar) return &s;
  }
  return nullptr;
}

bool IsScale(UINT id) {
  for (const Slider& s : kSliders) {
    if (s.scale == id) return true;
  }
  return false;
}

// Numbers in the range that have no control are skipped.
void EnableRange(HWND page, int first, int last, bool enable) {
  for (int id = first; id <= last; ++id) {
    if (HWND control = GetDlgItem(page, id)) EnableWindow(control, enable ? TRUE : FALSE);
  }
}

// The controls from WorkColor as it is.
void FillDensityControls(HWND page, UiInfo* ui) {
  ui->Initialising = 1;
  SetCheckButton(page, kDensityOn, ui->WorkColor.GammaEnable);
  for (const Slider& s : kSliders) {
    const EditRange& range = ui->Epd->*s.range;
    SetScroll(page, s.bar, range.Min, range.Max, ui->WorkColor.*s.field);
  }
  // Also writes the value texts, which is why the loop above sets only the bars.
  DensitySheetMenuLink(page, ui);
  if (!ui->Permission) DisableControl(page, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

void Changed(HWND page, UiInfo* ui) {
  // Set before the save, which picks the keeper by this number; a registered entry has no keeper
  // that a save may write.
  ui->CustomColorMode = CUSTOM_COLOR_UNREGISTERED;
  SaveDensitySheet(page, ui);
  DensitySheetMenuLink(page, ui);
  SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

}  // namespace

void InitDensitySheet(HWND page, UiInfo* ui) {
  LoadCurrentColorSetting(ui);
  FillDensityControls(page, ui);
}

void SaveDensitySheet(HWND page, UiInfo* ui) {
  // Without permission neither WorkColor nor a keeper is touched.
  if (!ui->Permission) return;
  ui->WorkColor.GammaEnable = GetCheckButton(page, kDensityOn);
  for (const Slider& s : kSliders) {
    ui->WorkColor.*s.field = static_cast<SHORT>(GetScrollPos(GetDlgItem(page, s.bar), SB_CTL));
  }
  SaveColorCorrectSeparately(ui);
}

void DensitySheetMenuLink(HWND page, UiInfo* ui) {
  // Without permission every control stays as the fill left it: disabled.
  if (ui->Permission) {
    // Only the value 1 counts as on. Switched on in monochrome, controls 5503 to 5510 are enabled
    // while the cyan, magenta and yellow groups are disabled.
    const bool on = ui->WorkColor.GammaEnable == 1;
    const bool colours = on && ui->ColorMode != COLOR_MODE_MONOCHROME;
    EnableRange(page, kFirstDensityControl, kLastBlackControl, on);
    for (size_t i = kBlack + 1; i < std::size(kSliders); ++i) {
      EnableRange(page, kSliders[i].firstControl, kSliders[i].value, colours);
    }
  }
  for (const Slider& s : kSliders) {
    SetDlgItemInt(page, s.value, static_cast<UINT>(ui->WorkColor.*s.field), TRUE);
    InvalidateButton(page, static_cast<int>(s.scale));
  }
}

void DensitySetDefault(UiInfo* ui) {
  // The defaults are built afresh for the current EpdInfo at each reset.
  DriverDevmode defaults{};
  SetDefaultDEVMODE(&defaults, ui->Epd, 0);
  ColorSetting d{};
  SetColorCorect(&d, &defaults.dmPrivate.CustomColor1);
  ColorSetting s = ui->WorkColor;
  s.GammaEnable = d.GammaEnable;
  s.GammaStep = d.GammaStep;
  s.Cyan = d.Cyan;
  s.Magenta = d.Magenta;
  s.Yellow = d.Yellow;
  ui->WorkColor = s;
  // In the custom mode a registered entry meets neither this test nor the next, so its defaults
  // are only in WorkColor until Changed makes the setting unregistered and saves it.
  if (ui->CustomColorMode == CUSTOM_COLOR_UNREGISTERED) ui->UnregisteredColor = s;
  if (ui->ColorMode <= COLOR_MODE_LAST_PRESET) ui->PresetColor = s;
}

void CommandDensitySheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising || HIWORD(wParam) != BN_CLICKED) return;
  switch (LOWORD(wParam)) {
    case kDensityOn: Changed(page, ui); break;
    case kDefaults:
      DensitySetDefault(ui);
      // The defaults are shown as they are: reloading the current setting would put a
      // registered entry's values back over them.
      FillDensityControls(page, ui);
      // Comes after the fill because it reads the controls back: with the old positions still in
      // the bars, the defaults would be lost.
      Changed(page, ui);
      break;
    default: break;
  }
}

INT_PTR NotifyDensitySheet(HWND page, UiInfo* ui, const NMHDR* notify) {
  return AnswerDetailPageNotify(page, ui, notify, InitDensitySheet, SaveDensitySheet);
}

INT_PTR DensitySheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitDensitySheet(page, AttachPageUiInfo(page, lParam));
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandDensitySheet(page, ui, wParam); return TRUE;
    case WM_HSCROLL: {
      if (ui->Initialising) return TRUE;
      HWND bar = reinterpret_cast<HWND>(lParam);
      // Scrolling from a bar that is not in kSliders is left unhandled.
      if (SliderOf(GetDlgCtrlID(bar)) == nullptr) return FALSE;
      // Saving and notifying the sheet are needed only when the step is reported as a change.
      if (StepScrollBar(bar, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)))) {
        Changed(page, ui);
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || !IsScale(item->CtlID)) return FALSE;
      DrawColorSclollBars(ui, item);
      return TRUE;
    }
    case WM_NOTIFY: return NotifyDensitySheet(page, ui, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}
