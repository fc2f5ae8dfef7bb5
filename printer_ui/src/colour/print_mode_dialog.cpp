/*
 * Runs the dialog that chooses the resolution and opens the system's halftone adjustment. The
 * resolution is held by the radio buttons until OK stores it, so cancelling drops it. The halftone
 * adjustment works on UiInfo directly and is not undone by cancelling. The colour mode decides
 * which choices are open: the fine resolution and the halftone button need monochrome.
 */
#include "colour/print_mode_dialog.h"

#include <string>

#include "platform/kernel32.h"
#include "shared/driver_services.h"
#include "shared/job_settings.h"
#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/duplex_warning.h"
#include "sheets/page_protocol.h"
#include "state/color_modes.h"

namespace {

enum : int {
  kFirstControl = 4001,
  k300 = 4002,          // Resolution -2
  k300Enhanced = 4003,  // -3
  k600 = 4004,          // -4
  k300Fine = 4005,      // -1, monochrome only
  kHalftone = 1524,
};

constexpr SHORT kResolution300 = -2;
constexpr SHORT kResolution300Enhanced = -3;
constexpr SHORT kResolution600 = -4;
constexpr SHORT kResolution300Fine = -1;

// The resolution is first fitted to the colour mode: -1 in a colour mode becomes -3 and shows as
// button 4003. Values without a button of their own end there too.
int ButtonOfResolution(SHORT resolution, BYTE colorMode) {
  switch (ResolutionOfColorMode(resolution, colorMode)) {
    case kResolution600: return k600;
    case kResolution300: return k300;
    case kResolution300Fine: return k300Fine;
    default: return k300Enhanced;
  }
}

void EnableControl(HWND dialog, int id, bool enable) {
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// The user adjusts the halftone description in the system's dialog; the result changes
// UiInfo's DevHTInfo in place when the user confirms.
void AdjustHalftone(UiInfo* ui) {
  HtuiEntries entries{};
  if (!GetHTUIAddress(&entries)) return;
  // A local copy, to which data keeps a pointer; it has to live until the adjustment call has
  // returned.
  DEVHTINFO defaults = DefDevHTInfo2;
  DEVHTADJDATA data = HalftoneAdjustmentOf(ui, &defaults);
  std::u16string title(HALFTONE_CALLER_TITLE);
  entries.DeviceColorAdjustment(title.data(), &data);
  // The library may be released only now, as the function just called lies in it.
  FreeHTUIAddress(&entries);
}

}  // namespace

// On success the entries own the loaded module, and the caller has to hand them to
// FreeHTUIAddress. On failure they are left cleared and nothing stays loaded.
BOOL LoadHTUIEntries(LPCWSTR path, HtuiEntries* entries) {
  *entries = {};
  HMODULE module = LoadLibraryW(path);
  if (module == nullptr) return 0;
  auto colour =
      reinterpret_cast<PFN_HTUI_ColorAdjustmentW>(GetProcAddress(module, "HTUI_ColorAdjustmentW"));
  auto device = reinterpret_cast<PFN_HTUI_DeviceColorAdjustmentW>(
      GetProcAddress(module, "HTUI_DeviceColorAdjustmentW"));
  // Both functions must be found; one alone counts as failure.
  if (colour == nullptr || device == nullptr) {
    FreeLibrary(module);
    return 0;
  }
  *entries = {module, colour, device};
  return 1;
}

BOOL GetHTUIAddress(HtuiEntries* entries) {
  *entries = {};
  WCHAR path[FILE_NAME_UNITS] = {};
  const UINT n = GetSystemDirectoryW(path, FILE_NAME_UNITS);
  size_t name = 0;
  while (HTUI_LIBRARY_FILE[name] != 0) ++name;
  // Room is needed for the directory, a separator, the name and the terminating null: 19 and 9
  // characters take 30 units. A directory too long for the buffer fails here as well, because the
  // call then returns the size it needs.
  if (n == 0 || n + 1 + name + 1 > FILE_NAME_UNITS) return 0;
  path[n] = u'/';
  // Runs up to and including name, so the terminating null is copied too.
  for (size_t i = 0; i <= name; ++i) path[n + 1 + i] = HTUI_LIBRARY_FILE[i];
  return LoadHTUIEntries(path, entries);
}

void FreeHTUIAddress(HtuiEntries* entries) {
  // Cleared entries are accepted, and since the entries are cleared below, a second call does
  // nothing.
  if (entries->module != nullptr) FreeLibrary(entries->module);
  *entries = {};
}

SHORT ResolutionOfColorMode(SHORT resolution, BYTE colorMode) {
  if (resolution == kResolution300Fine && colorMode != COLOR_MODE_MONOCHROME) {
    return kResolution300Enhanced;
  }
  return resolution;
}

// The result points to defaults and to the DevHTInfo in ui, so both must outlive its use. The same
// resolution can give different values: -3 means 600 dpi in monochrome but 300 in a colour mode,
// while -4 is 600 in both and the others are 300.
DEVHTADJDATA HalftoneAdjustmentOf(UiInfo* ui, DEVHTINFO* defaults) {
  const bool monochrome = ui->ColorMode == COLOR_MODE_MONOCHROME;
  DWORD dpi = 300;
  if (monochrome) {
    if (ui->Resolution == kResolution300Enhanced || ui->Resolution == kResolution600) dpi = 600;
  } else if (ui->Resolution == kResolution600) {
    dpi = 600;
  }
  return {monochrome ? 0 : DEVHTADJF_COLOR_DEVICE, dpi, dpi, defaults, &ui->DevHTInfo};
}

void PrintModeMenuLink(HWND dialog, UiInfo* ui) {
  // Without permission every control stays as the fill left it: disabled.
  if (!ui->Permission) return;
  const bool monochrome = ui->ColorMode == COLOR_MODE_MONOCHROME;
  EnableControl(dialog, k300Fine, monochrome);
  EnableControl(dialog, kHalftone, monochrome);
}

void InitPrintModeDlg(HWND dialog, UiInfo* ui) {
  // Clicks reported while the buttons are being set are ignored.
  ui->Initialising = 1;
  CheckRadioButton(dialog, k300, k300Fine, ButtonOfResolution(ui->Resolution, ui->ColorMode));
  PrintModeMenuLink(dialog, ui);
  if (!ui->Permission) {
    // The fine screen and the halftone adjustment change the settings too.
    DisableControl(dialog, kFirstControl, k300Fine);
    EnableControl(dialog, kHalftone, false);
  }
  ui->Initialising = 0;
}

void SavePrintModeDlg(HWND dialog, UiInfo* ui) {
  if (ui->Permission != 1) return;
  // A value the checked button shows (one the buttons do not name shows as 300 dpi
  // enhanced) stays as it is: looking at the dialog changes nothing.
  const int checked = GetCheckRadioButtonID(dialog, k300, k300Fine);
  // For example, -1 in a colour mode shows as button 4003; OK with that button still checked keeps
  // -1 instead of storing -3.
  if (checked == ButtonOfResolution(ui->Resolution, ui->ColorMode)) return;
  switch (checked) {
    case k300: ui->Resolution = kResolution300; break;
    case k600: ui->Resolution = kResolution600; break;
    case k300Fine: ui->Resolution = kResolution300Fine; break;
    default: ui->Resolution = kResolution300Enhanced; break;
  }
}

void CommandPrintModeDlg(HWND dialog, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising || HIWORD(wParam) != BN_CLICKED) return;
  switch (LOWORD(wParam)) {
    case k300:
    case k300Enhanced:
    case k600:
      // Asks which button is checked, not which was clicked: the warning needs 600 dpi together
      // with both duplex values being 1.
      if (GetCheckButton(dialog, k600) == 1 && ui->Duplex == 1 && ui->DuplexMemoryDisplay == 1) {
        ShowDuplexMemoryWarning(dialog, ui);
      }
      break;
    case kHalftone:
      // Tested here as well as by disabling the button, since the adjustment writes to UiInfo at
      // once.
      if (ui->Permission) AdjustHalftone(ui);
      break;
    case IDOK:
      SavePrintModeDlg(dialog, ui);
      // The dialog ends with 1 after OK and with 2 after cancel; the resolution is saved before it
      // closes, while the buttons can still be read.
      EndDialog(dialog, 1);
      break;
    case IDCANCEL: EndDialog(dialog, 2); break;
    default: break;
  }
}

INT_PTR PrintModeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitPrintModeDlg(dialog, AttachDialogUiInfo(dialog, lParam));
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  // Messages that come before WM_INITDIALOG has attached the UiInfo get the default handling.
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandPrintModeDlg(dialog, ui, wParam); return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    default: return FALSE;
  }
}

// The ui pointer travels as the dialog parameter to WM_INITDIALOG, where it is attached for the
// later messages. The call returns only when the dialog has ended.
INT_PTR ShowPrintModeDialog(HWND parent, UiInfo* ui) {
  return DialogBoxParamW(ui->hResource, MAKEINTRESOURCEW(PRINT_MODE_TEMPLATE), parent,
                         PrintModeProc, reinterpret_cast<LPARAM>(ui));
}
