// The option page of the document sheet (template 2500): tag paper, the user-information
// message, print quality and printer switches, the stamp button and the logo.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

INT_PTR OptionSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

void InitOptionSheet(HWND page, UiInfo* ui);
void SaveOptionSheet(HWND page, UiInfo* ui);
void CommandOptionSheet(HWND page, UiInfo* ui, WPARAM wParam);
// Which controls are offered: the tag paper never comes from the automatic source, its
// controls follow the tag paper switch, special text is off the menu while toner save is
// stored, the message follows its switch.
void MenuLinkOptionSheet(HWND page, UiInfo* ui);

// Subclass procedure of the user-information message field.
LRESULT DisplayEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
