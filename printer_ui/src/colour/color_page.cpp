/*
 * Moves the colour settings between UiInfo and the controls of the page. InitColorSheet fills the
 * controls, SaveColorSheet reads them back, and ColorSheetMenuLink enables them according to the
 * values in ui, so it has to run after a save. User actions reach CommandColorSheet or
 * ScrollLevelStep through ColorSheetProc. While a fill is running, Initialising is set and the
 * notifications it causes are ignored. Without Permission nothing is read back from the controls.
 */
#include "colour/color_page.h"

#include "colour/color_names.h"
#include "colour/color_regist_dialog.h"
#include "colour/current_color_setting.h"
#include "colour/detail_color_sheet.h"
#include "colour/print_mode_dialog.h"
#include "platform/commctrl.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/logo.h"
#include "sheets/page_protocol.h"
#include "sheets/scroll_steps.h"
#include "state/color_modes.h"
#include "state/resource_ids.h"

namespace {

// The First and Last values bound ranges that are walked by number, so a new control must not be
// given an id inside a range it does not belong to.
enum : int {
  kFirstControl = 1501,
  kStandard = 1502,    // ColorMode 2
  kPhoto = 1503,       // 3
  kGraphics = 1504,    // 4
  kMonochrome = 1505,  // 5
  kCustom = 1506,      // 16
  kAutomatic = 1507,   // 0
  kCustomSetting = 1508,
  kColorLevelOn = 1515,
  kFirstLevelControl = 1516,
  kPosterise = 1518,  // ColorLevelKind 2
  kThreshold = 1519,  // 3
  kLevelStep = 1520,
  kLastLevelControl = 1521,
  kNormal = 1522,  // 1
  kDetails = 1523,
  kRegister = 1526,
  kBlackRemoval = 1527,
  kLastControl = 1527,
  kLogo = 1528,
};

constexpr BYTE kLevelPosterise = 2;
constexpr BYTE kLevelThreshold = 3;
constexpr int kLevelSteps = 1;  // the trackbar runs 0..1

struct ModeButton {
  int id;
  BYTE mode;
};
constexpr ModeButton kModes[] = {
    {kAutomatic, COLOR_MODE_AUTOMATIC},
    {kNormal, COLOR_MODE_NORMAL},
    {kStandard, 2},
    {kPhoto, 3},
    {kGraphics, 4},
    {kMonochrome, COLOR_MODE_MONOCHROME},
    {kCustom, COLOR_MODE_CUSTOM},
};

// A mode without a row falls to the Custom button: 40 gives kCustom, just as COLOR_MODE_CUSTOM
// does.
int ButtonOfMode(BYTE mode) {
  for (const ModeButton& m : kModes) {
    if (m.mode == mode) return m.id;
  }
  return kCustom;
}

// Each button is set singly because the ids are not consecutive: a CheckRadioButton range reaching
// kNormal would also clear the colour-level buttons between.
void CheckModeButton(HWND page, BYTE mode) {
  const int checked = ButtonOfMode(mode);
  for (const ModeButton& m : kModes) {
    CheckDlgButton(page, m.id, m.id == checked ? BST_CHECKED : BST_UNCHECKED);
  }
}

// The mode of the checked button. A mode the buttons cannot show (a custom value other
// than 16 shows as Custom) is kept while the Custom button stays checked, so that looking
// at the page never changes the setting.
BYTE ModeOfButtons(HWND page, BYTE stored) {
  for (const ModeButton& m : kModes) {
    if (IsDlgButtonChecked(page, m.id) != BST_CHECKED) continue;
    // With 40 stored and Custom still checked, 40 is returned; with 2 stored, a checked Custom
    // button gives COLOR_MODE_CUSTOM.
    if (m.id == kCustom && ButtonOfMode(stored) == kCustom) return stored;
    return m.mode;
  }
  return stored;
}

bool IsModeButton(int id) {
  for (const ModeButton& m : kModes) {
    if (m.id == id) return true;
  }
  return false;
}

// A missing control is passed over, so a caller may walk a whole id range that has gaps.
void EnableControl(HWND page, int id, bool enable) {
  if (HWND control = GetDlgItem(page, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// The Number of the first entry whose Name is the selected custom setting's; false when
// nothing is selected or no entry has that name.
bool SelectedCustomNumber(HWND page, const UiInfo* ui, BYTE* number) {
  const LRESULT selected = SendDlgItemMessageW(page, kCustomSetting, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return false;
  const LRESULT length =
      SendDlgItemMessageW(page, kCustomSetting, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length < 0) return false;
  // CB_GETLBTEXT also writes a terminating zero, which needs the extra unit; the resize afterwards
  // drops it so that the comparison sees the bare name.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessageW(page, kCustomSetting, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  for (const CustomColorData& entry : ui->ColorTable) {
    if (ColorNameOf(entry) == text) {
      *number = entry.Number;
      return true;
    }
  }
  return false;
}

// Clicks on these buttons change a setting directly and are saved at once. Details and Register
// are left out because they open windows of their own.
bool IsStoringButton(int id) {
  return IsModeButton(id) || id == kColorLevelOn || id == kPosterise || id == kThreshold ||
         id == kBlackRemoval;
}

// The detail sheet edits the three settings and may make the setting an unregistered one;
// all of it is put back when the sheet is cancelled.
void ShowDetails(HWND page, UiInfo* ui) {
  const ColorSetting work = ui->WorkColor;
  const ColorSetting preset = ui->PresetColor;
  const ColorSetting unregistered = ui->UnregisteredColor;
  const BYTE customColorMode = ui->CustomColorMode;
  // Zero and negative results both count as cancelled and lead to the restore below.
  if (ShowDetailColorProperty(page, ui) > 0) {
    // The controls must be refilled before the save. Otherwise SaveColorSheet would read the old
    // mode and custom choice from the page and overwrite what the sheet has just set.
    InitColorSheet(page, ui);
    SaveColorSheet(page, ui);
    ColorSheetMenuLink(page, ui);
    return;
  }
  ui->WorkColor = work;
  ui->PresetColor = preset;
  ui->UnregisteredColor = unregistered;
  ui->CustomColorMode = customColorMode;
}

// The colour-level trackbar moves by the step from the stored position.
void ScrollLevelStep(HWND page, UiInfo* ui, WPARAM wParam) {
  const int current = ui->ColorLevelStep;
  const int step = ScrollStep(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), current);
  if (step == 0) return;
  int position = current + step;
  // Keeps the position on the trackbar: from 1, a step of +1 gives 2 and is cut back to 1.
  position = position < 0 ? 0 : position > kLevelSteps ? kLevelSteps : position;
  // The new position reaches ui only through SaveColorSheet, which asks the trackbar for it, so
  // the thumb has to be moved first.
  SendDlgItemMessageW(page, kLevelStep, TBM_SETPOS, TRUE, position);
  SaveColorSheet(page, ui);
}

}  // namespace

void SetBasicColorComboBox(HWND page, const CustomColorData* table, BYTE customColorMode) {
  SendDlgItemMessageW(page, kCustomSetting, CB_RESETCONTENT, 0, 0);
  auto add = [&](const CustomColorData& entry, LPARAM data) {
    const std::u16string name = ColorNameOf(entry);
    const LRESULT at = SendDlgItemMessageW(page, kCustomSetting, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(name.c_str()));
    // A failed CB_ADDSTRING returns a negative value, and there is then no item to attach the
    // number to.
    if (at >= 0) {
      SendDlgItemMessageW(page, kCustomSetting, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    }
  };
  // The unregistered setting goes in first because the selection below expects it at item 0.
  add(table[UNREGISTERED_COLOR_ENTRY], CUSTOM_COLOR_UNREGISTERED);
  for (DWORD i = FIRST_USER_COLOR_ENTRY; i <= LAST_USER_COLOR_ENTRY; ++i) {
    if (HasColorName(table[i])) add(table[i], table[i].Number);
  }
  // With item 0 taken, entry 6 is item 1 and entry 8 is item 3. This holds only while the named
  // entries follow one another without a gap, since nameless ones are not added.
  const int position =
      customColorMode == CUSTOM_COLOR_UNREGISTERED
          ? 0
          : static_cast<int>(customColorMode) - static_cast<int>(SUPPLIED_COLOR_ENTRIES - 1);
  const LRESULT count = SendDlgItemMessageW(page, kCustomSetting, CB_GETCOUNT, 0, 0);
  // Position -1 clears the selection. SelectedCustomNumber then finds nothing, and a later save
  // keeps the stored CustomColorMode.
  SendDlgItemMessageW(page, kCustomSetting, CB_SETCURSEL,
                      static_cast<WPARAM>(position >= 0 && position < count ? position : -1), 0);
}

void InitColorSheet(HWND page, UiInfo* ui) {
  // Filling can send the page the same notifications as a user's action; the mark keeps them from
  // saving a half-filled page.
  ui->Initialising = 1;
  CheckModeButton(page, ui->ColorMode);
  SetBasicColorComboBox(page, ui->ColorTable, ui->CustomColorMode);
  SetCheckButton(page, kColorLevelOn, ui->ColorLevelOn);
  CheckRadioButton(page, kPosterise, kThreshold,
                   ui->ColorLevelKind == kLevelThreshold ? kThreshold : kPosterise);
  SetSlider(page, kLevelStep, 0, kLevelSteps, ui->ColorLevelStep);
  SetCheckButton(page, kBlackRemoval, ui->BGUCR);
  ColorSheetMenuLink(page, ui);
  // Comes after the fill so that the controls end up disabled; ColorSheetMenuLink leaves them
  // alone without Permission.
  if (!ui->Permission) DisableControl(page, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

void SaveColorSheet(HWND page, UiInfo* ui) {
  if (!ui->Permission) return;
  // The previous mode and custom choice are kept to detect a change further down; reloading the
  // setting on every save would discard edits for no reason.
  const BYTE mode = ui->ColorMode;
  const BYTE customColorMode = ui->CustomColorMode;
  ui->ColorMode = ModeOfButtons(page, mode);
  BYTE number = 0;
  // Without a selection, or with a name that no entry bears, the stored choice stays.
  if (SelectedCustomNumber(page, ui, &number)) ui->CustomColorMode = number;
  ui->ColorLevelOn = GetCheckButton(page, kColorLevelOn);
  ui->ColorLevelKind = GetCheckButton(page, kThreshold) == 1 ? kLevelThreshold : kLevelPosterise;
  ui->ColorLevelStep = static_cast<BYTE>(SendDlgItemMessageW(page, kLevelStep, TBM_GETPOS, 0, 0));
  ui->BGUCR = GetCheckButton(page, kBlackRemoval);
  // The setting in effect (what the job is printed with) follows a newly chosen mode or
  // custom setting at once, not only once the detail sheet has been opened for it.
  if (ui->ColorMode != mode || ui->CustomColorMode != customColorMode) {
    LoadCurrentColorSetting(ui);
  }
  // Monochrome's fine screen is not a colour resolution: leaving monochrome takes the
  // resolution colour prints it with, which the print-mode dialog offers.
  if (ui->ColorMode != mode) ui->Resolution = ResolutionOfColorMode(ui->Resolution, ui->ColorMode);
}

void ColorSheetMenuLink(HWND page, UiInfo* ui) {
  // Without permission every control stays as the fill left it: disabled.
  if (!ui->Permission) return;
  const bool custom = ui->ColorMode == COLOR_MODE_CUSTOM;
  EnableControl(page, kCustomSetting, custom);
  // Registration copies the unregistered setting into the table, so the button is offered only
  // while that setting is the chosen one.
  EnableControl(page, kRegister, custom && ui->CustomColorMode == CUSTOM_COLOR_UNREGISTERED);
  for (int id = kFirstLevelControl; id <= kLastLevelControl; ++id) {
    EnableControl(page, id, ui->ColorLevelOn == 1);
  }
}

void CommandColorSheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if ((code == BN_CLICKED && IsStoringButton(id)) ||
      (code == CBN_SELCHANGE && id == kCustomSetting)) {
    // Saving comes first because the enabling reads ui and not the buttons.
    SaveColorSheet(page, ui);
    ColorSheetMenuLink(page, ui);
  } else if (code == BN_CLICKED && id == kDetails) {
    ShowDetails(page, ui);
  } else if (code == BN_CLICKED && id == kRegister) {
    ShowColorRegistDialog(page, ui);
    // Refilled whatever the dialog returned: a deletion changes the table and the choice even when
    // the dialog is then simply closed.
    InitColorSheet(page, ui);
  }
}

INT_PTR ColorSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Only attaches the UiInfo. The fill is handed to AnswerPageNotify as a routine, together with
    // the save.
    AttachPageUiInfo(page, lParam);
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandColorSheet(page, ui, wParam); return TRUE;
    case WM_HSCROLL:
      // lParam holds the handle of the control that scrolled; scrolling from controls other than
      // the level trackbar is left unhandled.
      if (ui->Initialising || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != kLevelStep) {
        return FALSE;
      }
      ScrollLevelStep(page, ui, wParam);
      return TRUE;
    case WM_NOTIFY:
      return AnswerPageNotify(page, ui, reinterpret_cast<const NMHDR*>(lParam), REINIT_COLOR_PAGE,
                              {InitColorSheet, SaveColorSheet, nullptr});
    case WM_DRAWITEM:
      if (wParam != kLogo) return FALSE;
      DrawLogo(ui, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), SMALL_LOGO_BITMAP);
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}
