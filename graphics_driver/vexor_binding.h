// Binding the rendering engine: the module the device description names, and its eighteen
// exports found by name.
#pragma once

#include "pdev.h"

// The rendering engine's export names, in the order of VexorEntries.
extern const char* const lpFunctionName[VEXOR_FUNCTION_COUNT];

// Loads the rendering engine beside the printer's data file and binds every name. False
// when the path cannot be formed, the module does not load or a name is missing; nothing
// stays loaded then.
BOOL LoadVexor(PDEV* pdev, HDEV device);
// Unloads the rendering engine, if loaded, and forgets its entries.
void FreeVexor(PDEV* pdev);
