// Services of the graphics engine that the kernel-mode modules of the set call.
#pragma once

#include "platform/types.h"

using HDEV = void*;

extern "C" {

// Memory: blocks tagged with four characters; FL_ZERO_MEMORY clears them.
inline constexpr ULONG FL_ZERO_MEMORY = 0x1;
QD_PLATFORM_API PVOID EngAllocMem(ULONG flags, ULONG bytes, ULONG tag);
QD_PLATFORM_API void EngFreeMem(PVOID memory);

// Read-only views of whole files.
QD_PLATFORM_API HANDLE EngLoadModule(LPWSTR path);
QD_PLATFORM_API PVOID EngMapModule(HANDLE module, PULONG size);
QD_PLATFORM_API void EngFreeModule(HANDLE module);

// Executable images by full path.
QD_PLATFORM_API HANDLE EngLoadImage(LPWSTR path);
QD_PLATFORM_API PVOID EngFindImageProcAddress(HANDLE image, LPSTR name);
QD_PLATFORM_API void EngUnloadImage(HANDLE image);

// Code pages. EngMultiByteToWideChar converts bytes of the given code page into at most
// wideBytes bytes of UTF-16 and returns the bytes written, or -1.
QD_PLATFORM_API void EngGetCurrentCodePage(USHORT* oemCodePage, USHORT* ansiCodePage);
QD_PLATFORM_API INT EngMultiByteToWideChar(UINT codePage, LPWSTR wide, INT wideBytes,
                                           LPSTR text, INT textBytes);

// The full path of the data file of the device's printer, owned by the engine.
QD_PLATFORM_API LPWSTR EngGetPrinterDataFileName(HDEV device);

// The printer's information (level 2, with its stored job settings) for a printer handle of
// the spooler; asked first for the size (ERROR_INSUFFICIENT_BUFFER, *needed set), then into
// a buffer of that size, like the spooler's GetPrinterW.
QD_PLATFORM_API BOOL EngGetPrinter(HANDLE printer, DWORD level, LPBYTE buffer,
                                   DWORD bufferSize, LPDWORD needed);

}  // extern "C"

namespace platform {

// A device of the graphics engine for an open printer (a handle of OpenPrinterW); the
// engine passes it to the graphics driver as its HDEV. The printer handle stays the
// caller's.
QD_PLATFORM_API HDEV CreateDevice(HANDLE printer);
QD_PLATFORM_API void DeleteDevice(HDEV device);
QD_PLATFORM_API HANDLE PrinterOfDevice(HDEV device);

}  // namespace platform
