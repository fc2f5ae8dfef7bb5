// The print-mode dialog (template 4000), opened from the paper page: the resolution (300 dpi,
// 300 dpi enhanced, 600 dpi, and 300 dpi fine in monochrome), the duplex-memory warning for
// 600 dpi duplex printing, and the halftone adjustment of the system's halftone module for
// monochrome printing. It edits Resolution and DevHTInfo of UiInfo in place; the caller puts
// them back when the dialog ends with anything but 1.
#pragma once

#include "platform/htui.h"
#include "platform/winuser.h"
#include "state/ui_info.h"

inline constexpr WORD PRINT_MODE_TEMPLATE = 4000;
// The caller title the halftone dialog is shown with.
inline constexpr const WCHAR* HALFTONE_CALLER_TITLE = u"RB3817 Test";

INT_PTR PrintModeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the dialog modally over parent: 1 after OK, 2 after cancel, -1 when it cannot be
// shown.
INT_PTR ShowPrintModeDialog(HWND parent, UiInfo* ui);

void InitPrintModeDlg(HWND dialog, UiInfo* ui);
void SavePrintModeDlg(HWND dialog, UiInfo* ui);
void CommandPrintModeDlg(HWND dialog, UiInfo* ui, WPARAM wParam);
// Resolution -1 and the halftone adjustment are offered for monochrome printing only.
void PrintModeMenuLink(HWND dialog, UiInfo* ui);
// The resolution a colour mode is printed with: the fine screen -1 is monochrome's own, and
// a colour mode prints it as 300 dpi enhanced (-3), the button the dialog shows it by.
SHORT ResolutionOfColorMode(SHORT resolution, BYTE colorMode);

// The halftone module and its two entries, as long as it is loaded.
struct HtuiEntries {
  HMODULE module;
  PFN_HTUI_ColorAdjustmentW ColorAdjustment;
  PFN_HTUI_DeviceColorAdjustmentW DeviceColorAdjustment;
};
// Loads the system's halftone module (htui.so in the system directory) and finds both
// entries: 1, or 0 with nothing loaded when the module or either entry is missing.
BOOL GetHTUIAddress(HtuiEntries* entries);
// The same for a module of the given path.
BOOL LoadHTUIEntries(LPCWSTR path, HtuiEntries* entries);
void FreeHTUIAddress(HtuiEntries* entries);

// The record the halftone dialog is given: the device flags and resolution of the chosen
// print mode, the driver's default halftone description and UiInfo's own, which the dialog
// edits.
DEVHTADJDATA HalftoneAdjustmentOf(UiInfo* ui, DEVHTINFO* defaults);
