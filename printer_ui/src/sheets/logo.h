// The logo of the pages: a bitmap of the resource module drawn into an owner-drawn button.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// Draws bitmap bitmapId stretched into the item's rectangle, its white pixels transparent
// (the button's background shows through them).
void DrawLogo(const UiInfo* ui, const DRAWITEMSTRUCT* item, WORD bitmapId);
