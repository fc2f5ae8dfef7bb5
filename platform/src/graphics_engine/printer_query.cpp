// The engine's printer query: the spooler's level-2 printer information for the printer
// handle the graphics driver was given.
#include "platform/winddi.h"
#include "platform/winspool.h"

BOOL EngGetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  return GetPrinterW(printer, level, buffer, bufferSize, needed);
}
