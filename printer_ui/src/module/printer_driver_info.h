#pragma once

#include "platform/types.h"

// The printer's driver information at the level asked for, in a block of
// AllocateGlobalMemory (freed with FreeGlobalMemory); null when the spooler cannot give it.
void* MyGetPrinterDriver(HANDLE printer, DWORD level);
