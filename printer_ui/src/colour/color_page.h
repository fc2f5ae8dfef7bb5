// The colour page of the document sheet (template 1500): the colour mode (automatic, the
// three presets, monochrome, or a custom setting chosen from the registered ones), the colour
// levels, black under-colour removal, the detail colour sheet and the registration dialog.
#pragma once

#include "platform/winuser.h"
#include "shared/devmode.h"
#include "state/ui_info.h"

INT_PTR ColorSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

void InitColorSheet(HWND page, UiInfo* ui);
void SaveColorSheet(HWND page, UiInfo* ui);
void CommandColorSheet(HWND page, UiInfo* ui, WPARAM wParam);
// The custom choice and the register button follow the colour mode; the colour-level
// controls follow their switch.
void ColorSheetMenuLink(HWND page, UiInfo* ui);
// The custom settings: first the unregistered one (entry 16's Name, data 255), then every
// registered entry 6..15 with a Name (data = its Number); selects the unregistered one for
// CustomColorMode 255, else the item CustomColorMode - 5.
void SetBasicColorComboBox(HWND page, const CustomColorData* table, BYTE customColorMode);
