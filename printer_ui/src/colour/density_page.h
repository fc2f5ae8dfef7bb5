// The density page of the detail colour sheet (template 5500): a switch for the toner density
// adjustment and the black, cyan, magenta and yellow sliders with their values and scales
// (the colour ones only for a colour mode).
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR DensitySheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Loads the current colour setting, then fills the controls.
void InitDensitySheet(HWND page, UiInfo* ui);
void SaveDensitySheet(HWND page, UiInfo* ui);
void CommandDensitySheet(HWND page, UiInfo* ui, WPARAM wParam);
INT_PTR NotifyDensitySheet(HWND page, UiInfo* ui, const NMHDR* notify);
// The sliders follow the switch, the colour sliders also the colour mode; the values are
// rewritten and the scales repainted.
void DensitySheetMenuLink(HWND page, UiInfo* ui);
// The density values of the default job settings' CustomColor1 with WorkColor's colour
// values; it replaces WorkColor, and the keeper of the current mode (UnregisteredColor for
// CustomColorMode 255, PresetColor for the modes 0 to 5).
void DensitySetDefault(UiInfo* ui);
