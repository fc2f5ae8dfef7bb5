// Numbers of the resource module's dialog templates, strings, icons and bitmaps that more than
// one page or dialog uses. Control ids live with the page that owns them.
#pragma once

#include "platform/types.h"

// Dialog templates.
inline constexpr WORD PAPER_PAGE_TEMPLATE = 1000;
inline constexpr WORD COLOR_PAGE_TEMPLATE = 1500;
inline constexpr WORD STAMP_DIALOG_TEMPLATE = 2000;
inline constexpr WORD OPTION_PAGE_TEMPLATE = 2500;
inline constexpr WORD ABOUT_PAGE_TEMPLATE = 3000;
inline constexpr WORD DUPLEX_WARNING_TEMPLATE = 9100;

// The icon of the property sheets' header.
inline constexpr WORD SHEET_ICON = 64062;

// Logos: the small one of the document pages, the large one of the About page.
inline constexpr WORD SMALL_LOGO_BITMAP = 720;
inline constexpr WORD ABOUT_LOGO_BITMAP = 721;

// The characters allowed in the user-information and paper-change messages.
inline constexpr UINT MESSAGE_CHARACTERS_STRING = 9000;

// The beep of a keystroke or paste that a field refuses.
inline constexpr UINT REFUSED_KEY_BEEP = 10;
