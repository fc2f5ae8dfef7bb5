// The colour registration dialog (template 6000), opened from the colour page for a custom
// setting that is not registered: the registered names (entries 6 to 15 of the colour
// registration file, at most ten), a name field of at most 10 bytes in the system's ANSI code
// page, and register, delete, modify and close. Each change writes the whole colour table to
// the registration file (a file that cannot be written leaves only the table in UiInfo
// changed); cancelling the colour page does not undo it.
#pragma once

#include <string>

#include "platform/winuser.h"
#include "shared/devmode.h"
#include "state/ui_info.h"

inline constexpr WORD COLOR_REGIST_TEMPLATE = 6000;
inline constexpr UINT DUPLICATE_COLOR_NAME_STRING = 109;
inline constexpr UINT DUPLICATE_COLOR_NAME_CAPTION = 110;
inline constexpr int COLOR_NAME_MOST_BYTES = 10;

INT_PTR ColorRegistProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the dialog modally over parent; its result (6005 registered, 6007 modified, 6008 or
// IDCANCEL closed; -1 when it cannot be shown).
INT_PTR ShowColorRegistDialog(HWND parent, UiInfo* ui);

void InitColorRegistDlg(HWND dialog, UiInfo* ui);
void CommandColorRegistDlg(HWND dialog, UiInfo* ui, WPARAM wParam);
// Lists the Name of every entry from firstEntry on that has one, stopping after the entry
// followed by one of Number 255 (or after entry 16); selects the first, and shows in the
// name field the Name of the entry whose Number is selectedNumber.
void RegistColorSettingListBox(HWND dialog, const CustomColorData* table, DWORD firstEntry,
                               BYTE selectedNumber);
void RegistColorMenuLink(HWND dialog, UiInfo* ui);
// Each 1 when done, 0 when not.
BOOL RegistColorSetting(HWND dialog, UiInfo* ui);
BOOL DeleteColorSetting(HWND dialog, UiInfo* ui);
BOOL ModifyColorSetting(HWND dialog, UiInfo* ui);

// Subclass procedure of the name field.
LRESULT ColorEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
// The bytes the text takes in the system's ANSI code page.
int AnsiBytes(const std::u16string& text);
