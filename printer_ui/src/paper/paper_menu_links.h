// The links of the paper page: after a change, they work out which choices the other controls
// offer and what they show. Each takes the page and its UiInfo.
#pragma once

#include "platform/winuser.h"
#include "shared/epd.h"
#include "state/ui_info.h"

// The print papers offered for the paper size, the layouts offered for the pair (one page per
// sheet, the chosen two-page order, the chosen four-page order), PrintPaper and Layout set
// from what the combos then select; the scaling; the custom size's item with its size.
void PaperSizeMenuLink(HWND page, UiInfo* ui);
// The scaling percentage of the paper size printed on the print paper in the layout.
void LinkScaling(HWND page, UiInfo* ui);
// Thick paper, transparencies and envelopes: a warning when they are to come from a tray that
// cannot feed them, and no duplex printing of them.
void PaperSourceMenuLink(HWND page, UiInfo* ui);
// Duplex printing takes no thick paper or transparencies: the media combo goes back to its
// first item (the next store takes it over).
void DuplexMenuLink(HWND page, UiInfo* ui);
// Duplex printing switched on at 600 dpi: the duplex-memory warning, unless the user switched
// it off.
void DuplexMenuLink2(HWND page, UiInfo* ui);
// The picture of the orientation and the pages per sheet.
void IconMenuLink(HWND page, UiInfo* ui);
// The paper-change message can be edited exactly while its switch is on.
void ChangePaperMenuLink(HWND page, UiInfo* ui);

// Replaces the custom size's item of the paper size combo (item data 256) by one that shows
// its size, "<label> <width>x<length> mm" or "... in" in the unit sizes->SizeUnit names, at the
// same place (at the end when there was none), and selects it when select is set. Nothing is
// inserted when list has no custom size.
void CreateCusotmSizeName(HWND page, const ListItem* list, const UiInfo* sizes, BOOL select);

// The icon of the picture for an orientation (2 landscape) and a layout.
WORD LayoutIconId(LONG orientation, LONG layout);
