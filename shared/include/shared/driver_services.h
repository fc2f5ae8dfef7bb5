// Helpers built into several modules of the set. The kernel-mode and the user-mode flavour of
// the shared library implement them over the graphics engine or over kernel32 and the
// spooler; everything else of the shared library is the same in both.
#pragma once

#include "platform/types.h"

inline constexpr ULONG GLOBAL_MEMORY_TAG = 0x474D454D;
inline constexpr size_t FILE_NAME_UNITS = 260;

// Zero-filled blocks: the engine's pool in kernel mode, the global heap in user mode.
void* AllocateGlobalMemory(size_t bytes);
void FreeGlobalMemory(void* memory);

// The text file of an EPD: open (null when it cannot be opened), size, read, close.
HANDLE OpenTextFile(LPCWSTR path);
DWORD GetTextFileSize(HANDLE file);
BOOL ReadTextFile(HANDLE file, void* buffer, DWORD bytes);
void CloseTextFile(HANDLE file);

// Converts a zero-terminated ANSI text, terminator included, to UTF-16 with the system's ANSI
// code page, into at most capacity units (a longer text is cut and still terminated).
void AsciiToUnicode(LPWSTR destination, LPCSTR text, size_t capacity);

// Full path of the EPD file: kernel mode, the data file of the device's printer; user mode,
// the data file of the printer's driver. False when there is none.
BOOL GetEpdFilePath(HANDLE handle, LPWSTR path, size_t capacity);

// Loads a module of the set by file name into *slot unless the slot already holds one.
// Kernel mode: beside the printer's data file (handle: the device); user mode: beside the
// calling module's own file (handle: its instance). Returns 1 once the path is formed, 0
// when the directory cannot be found; the caller tests the slot.
BOOL LoadTarvoModule(HANDLE handle, HANDLE* slot, LPCWSTR moduleFileName);

// The printer's information at level 2 (a PRINTER_INFO_2W with its stored job settings) for
// a printer handle: EngGetPrinter in kernel mode, GetPrinterW in user mode. Asked first with
// a too small buffer for the size, then into a buffer of that size.
BOOL GetPrinterInformation(HANDLE printer, LPBYTE buffer, DWORD bufferSize, LPDWORD needed);

// User mode: the path of a set file beside the printer driver's data file, in a buffer of
// FILE_NAME_UNITS units that it clears first. 0 when the data file's path has no directory.
BOOL CreateFileName(HANDLE printer, LPWSTR path, LPCWSTR fileName);
