// The step a scroll message asks for, the same for the colour-level trackbar and the scroll
// bars of the detail colour sheet: a line or a page to the left -1, to the right +1, a thumb
// position or drag the new position less the current one; any other code 0.
#pragma once

#include "platform/winuser.h"

int ScrollStep(WORD code, int thumbPosition, int current);

// Applies a scroll message to a scroll-bar control, moving it by the step (held to its
// range). True when the position changed.
bool StepScrollBar(HWND bar, WORD code, int thumbPosition);
