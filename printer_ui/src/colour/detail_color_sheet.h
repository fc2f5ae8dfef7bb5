// The detail colour sheet opened from the colour page: a modal property sheet with the
// colour-adjustment page (template 5000) and the density page (template 5500), or the
// density page alone.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

inline constexpr WORD COLOR_SETTING_PAGE_TEMPLATE = 5000;
inline constexpr WORD DENSITY_PAGE_TEMPLATE = 5500;
inline constexpr UINT DETAIL_COLOR_CAPTION_STRING = 106;

// Both pages for a custom setting (ColorMode 16) whose CustomColorMode is not 0, unless it is
// 6 or more with WorkColor.BaseColor 0; the density page alone otherwise.
UINT DetailColorPageCount(const UiInfo* ui);

// Shows the sheet over the colour page: 1 after OK, 0 after cancel, -1 when it cannot be
// shown.
INT_PTR ShowDetailColorProperty(HWND page, UiInfo* ui);
