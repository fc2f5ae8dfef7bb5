// The printer interface's two switches in WIN.INI (in the Windows directory): whether the
// duplex-memory warning is shown ([Duplex Memory] Display, "On" or "Off"), and the paper size
// chosen in a sheet hosted by "Microsoft Word" that its next request without user interface
// takes over ([Select Paper] Paper Type, a paper code as decimal text; absent reads as
// "NONE", 0 as no pending choice).
#pragma once

#include "platform/types.h"

// Reads a key of WIN.INI into buffer (units units, cut to fit): the default when it is absent.
DWORD ReadWinIniString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                       DWORD units);
BOOL WriteWinIniString(LPCWSTR section, LPCWSTR key, LPCWSTR value);

// 1 unless [Duplex Memory] Display reads "Off".
LONG ReadDuplexMemoryDisplay();
BOOL WriteDuplexMemoryDisplayOn();
BOOL WriteDuplexMemoryDisplayOff();

// The pending paper choice: its code, or 0 when there is none ("NONE", 0, or text that is not
// a paper code).
SHORT ReadSelectPaper();
BOOL WriteSelectPaper(LONG paperCode);
