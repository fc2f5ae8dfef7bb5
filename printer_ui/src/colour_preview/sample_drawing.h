// Owner drawing of the colour preview on the colour-adjustment page: the sample picture
// (control 5003, the sample WorkColor.Preview) and the colour-balance chart (control 5047,
// not shown with 256-colour samples), recoloured with WorkColor's adjustments and stretched
// into the control.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

inline constexpr UINT COLOR_BALANCE_CONTROL = 5047;

// Draws only when the whole item is to be drawn.
void DrawSampleBmp(UiInfo* ui, const DRAWITEMSTRUCT* item);
// The slot's 24-bit picture through the work buffer, with RGB colours.
void DrawRGBColorBmp(SampleSet* set, int slot);
// The slot's 256-colour picture, its colour table recoloured and shown through a logical
// palette realised in the item's context.
void DrawColorPaletteBmp(SampleSet* set, int slot);
