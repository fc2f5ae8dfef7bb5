// The engine's memory and byte routines.
#pragma once

#include "platform/winddi.h"

// Pool tag "VXem" (its bytes in memory spell the tag).
inline constexpr ULONG kEngineMemoryTag = 0x6D655856;

// The graphics engine's pool with the low byte of flags as allocation flags.
PVOID AllocMemory(ULONG size, ULONG flags);
void FreeMemory(PVOID memory);

// Copies count bytes forwards, four at a time and then the rest.
void VXmemcpy(PVOID destination, const void* source, ULONG count);
// Fills count bytes with the low byte of value.
void VXmemset(PVOID destination, ULONG value, ULONG count);
