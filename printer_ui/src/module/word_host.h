// Whether the sheet is shown by "Microsoft Word": Word asks for the paper size again without
// user interface after its sheet closes, and the paper chosen here is carried over to that
// request (through WIN.INI, when the sheet is destroyed).
#pragma once

#include "platform/winuser.h"

// 1 when window or a window up its parent chain has a title starting "Microsoft Word".
LONG IsMicrosoftWord(HWND window);
