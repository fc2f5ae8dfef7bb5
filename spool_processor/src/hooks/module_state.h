// Process-wide state of the spool-side processor, set up when the module is loaded.
#pragma once

#include "platform/kernel32.h"

// The module's own instance: the command module is loaded from the same directory.
extern HINSTANCE hModule;
// The job lock: taken by DrvSplStartDoc and released by DrvSplClose of the same job, on
// whichever thread the spooler closes it, so jobs of one process print one after the other.
extern CRITICAL_SECTION UmpdSection;
