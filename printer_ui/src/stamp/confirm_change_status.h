// Whether the stamp dialog's controls still show the stamp kept in UiInfo.
#pragma once

#include "platform/winuser.h"
#include "state/ui_info.h"

// 1 when the controls of the stamp dialog equal the stamp fields of ui (text, face, style,
// size, colour, density, angle, position; the stamp switch is not compared). Otherwise the
// values of the controls replace the stamp fields, the switch with them and StampNumber
// cleared (the caller numbers the edited stamp), and the result is 0.
BOOL ConfirmChangeStatus(HWND stampDialog, UiInfo* ui);
