// Services of the spooler that the user-mode modules of the set call.
#pragma once

#include "platform/types.h"

struct PRINTER_DEFAULTSW;

struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};

extern "C" {

QD_PLATFORM_API BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer,
                                  PRINTER_DEFAULTSW* defaults);
QD_PLATFORM_API BOOL ClosePrinter(HANDLE printer);
// Asked once with a too small buffer for the size (ERROR_INSUFFICIENT_BUFFER, *needed set),
// then into a buffer of that size; the strings follow the record in the same buffer.
QD_PLATFORM_API BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level,
                                       LPBYTE buffer, DWORD bufferSize, LPDWORD needed);

}  // extern "C"
