// The colour-adjustment page of the detail colour sheet (template 5000): the sample picture
// and the colour-balance chart recoloured live, the base colour, and the lightness,
// saturation, contrast and red/green/blue balance sliders with their values and scales.
// Every change turns the setting into an unregistered custom one (CustomColorMode 255) or a
// preset adjustment.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR ColorSettingSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

void InitColorSettingSheet(HWND page, UiInfo* ui);
void SaveColorSettingSheet(HWND page, UiInfo* ui);
void CommandColorSettingSheet(HWND page, UiInfo* ui, WPARAM wParam);
INT_PTR NotifyColorSettingSheet(HWND page, UiInfo* ui, const NMHDR* notify);
// After a change: the previews are repainted, the six values rewritten.
void ColorSettingSheetMenuLink(HWND page, UiInfo* ui);
// WorkColor.BaseColor ← the BaseColor of the colour table's entry named like the chosen base
// colour (searched from entry 0 up to the first entry without a name); nothing when none is.
void ChangeColorSetting(HWND page, UiInfo* ui);
// Preview, base colour and the six adjustments from the default job settings' CustomColor1;
// the density values stay.
void ColorSettingSetDefault(UiInfo* ui);
