// Services of the spooler that the user-mode modules of the set call.
#pragma once

#include "platform/devmode.h"
#include "platform/types.h"

// Access to a printer. Opening without an access request gives PRINTER_ACCESS_USE; changing
// the printer (its data values) needs PRINTER_ACCESS_ADMINISTER, which is granted only to a
// caller that may write the printer's place in the store. In the spooler's own context
// (platform/spooler_context.h) a handle opened without a request gets administer access
// on the same condition.
inline constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
inline constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
inline constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  DEVMODEW* pDevMode;
  DWORD DesiredAccess;
};

struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};

struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  DEVMODEW* pDevMode;  // the printer's stored job settings, or null when it has none
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

// Types of printer data values.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// The spooler library's file name in the system directory (GetSystemDirectoryW), and its two
// entries, found by name: leave the client's context for the spooler's own (the token returns
// to it) and return to the client's.
inline constexpr const WCHAR* SPOOLER_LIBRARY_FILE = u"spoolss.so";
using PFN_RevertToPrinterSelf = HANDLE (*)();
using PFN_ImpersonatePrinterClient = BOOL (*)(HANDLE token);

extern "C" {

QD_PLATFORM_API BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
QD_PLATFORM_API BOOL ClosePrinter(HANDLE printer);

// The two queries below are asked once with a too small buffer for the size
// (ERROR_INSUFFICIENT_BUFFER, *needed set), then into a buffer of that size; the strings and
// records they point to follow the record in the same buffer.
QD_PLATFORM_API BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level,
                                       LPBYTE buffer, DWORD bufferSize, LPDWORD needed);
// Level 2 only. pDevMode points into the buffer and is read from the store at each call.
QD_PLATFORM_API BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufferSize,
                                 LPDWORD needed);

// Printer data values, by name (names compare exactly). Both return an error code,
// ERROR_SUCCESS on success. Setting a value needs PRINTER_ACCESS_ADMINISTER and is written
// to the store at once. Reading asks for the size like the queries above, but reports a too
// small buffer as ERROR_MORE_DATA; a value that does not exist is ERROR_FILE_NOT_FOUND.
QD_PLATFORM_API DWORD SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data,
                                      DWORD bytes);
QD_PLATFORM_API DWORD GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data,
                                      DWORD bufferSize, LPDWORD needed);

}  // extern "C"
