// The paper page's summary of the other pages' settings (the owner-drawn list 1026): a label
// column and a value column, split at the separator of string 131.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// Empties the list and puts in the labels: colour, base colour (only for a custom colour
// setting), resolution, black removal, smoothing, toner save, stamp.
void InfoTytleMenuLink(HWND page, UiInfo* ui);
// Replaces every line by " <label><value>".
void InfoSetMenuLink(HWND page, UiInfo* ui);
// Draws one line: the label from the item's left edge, the rest, the separator first, from
// the left edge plus the label column's width (measured once, over every label) plus 3.
void ShowInfomation(HWND page, UiInfo* ui, const DRAWITEMSTRUCT* item);
