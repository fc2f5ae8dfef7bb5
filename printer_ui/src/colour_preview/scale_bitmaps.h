// The scale pictures beside the sliders of the colour-adjustment and density pages: a bitmap
// of the resource module per control (another for the palette display on the
// colour-adjustment page), stretched into the owner-drawn control.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// The bitmap of a scale control for the display (0 when id is not a scale control).
WORD ScaleBitmapOf(UINT controlId, LONG paletteDisplay);

// Draws only when the whole item is to be drawn and the control is enabled.
void DrawColorSclollBars(UiInfo* ui, const DRAWITEMSTRUCT* item);
