// The entry points of a printer interface module as the spooler and applications call them
// (found by name in the module the printer's driver information names as its configuration
// file), with their codes and records.
#pragma once

#include "platform/devmode.h"
#include "platform/types.h"

// Capability indexes of DrvDeviceCapabilities.
inline constexpr WORD DC_FIELDS = 1;
inline constexpr WORD DC_PAPERS = 2;
inline constexpr WORD DC_PAPERSIZE = 3;
inline constexpr WORD DC_MINEXTENT = 4;
inline constexpr WORD DC_MAXEXTENT = 5;
inline constexpr WORD DC_BINS = 6;
inline constexpr WORD DC_DUPLEX = 7;
inline constexpr WORD DC_SIZE = 8;
inline constexpr WORD DC_EXTRA = 9;
inline constexpr WORD DC_VERSION = 10;
inline constexpr WORD DC_DRIVER = 11;
inline constexpr WORD DC_BINNAMES = 12;
inline constexpr WORD DC_ENUMRESOLUTIONS = 13;
inline constexpr WORD DC_FILEDEPENDENCIES = 14;
inline constexpr WORD DC_TRUETYPE = 15;
inline constexpr WORD DC_PAPERNAMES = 16;
inline constexpr WORD DC_ORIENTATION = 17;
inline constexpr WORD DC_COPIES = 18;
inline constexpr WORD DC_BINADJUST = 19;
inline constexpr WORD DC_EMF_COMPLIANT = 20;
inline constexpr WORD DC_DATATYPE_PRODUCED = 21;
inline constexpr WORD DC_COLLATE = 22;
// Units of one name slot of DC_BINNAMES and DC_PAPERNAMES.
inline constexpr size_t CCHBINNAME = 24;
inline constexpr size_t CCHPAPERNAME = 64;
// DC_TRUETYPE: TrueType fonts are printed as bitmaps.
inline constexpr DWORD DCTT_BITMAP = 0x1;

// Events of DrvPrinterEvent.
inline constexpr INT PRINTER_EVENT_CONFIGURATION_CHANGE = 0;
inline constexpr INT PRINTER_EVENT_ADD_CONNECTION = 1;
inline constexpr INT PRINTER_EVENT_DELETE_CONNECTION = 2;
inline constexpr INT PRINTER_EVENT_INITIALIZE = 3;
inline constexpr INT PRINTER_EVENT_DELETE = 4;
inline constexpr INT PRINTER_EVENT_CACHE_REFRESH = 5;
inline constexpr INT PRINTER_EVENT_CACHE_DELETE = 6;
inline constexpr DWORD PRINTER_EVENT_FLAG_NO_UI = 0x1;

// DrvDocumentEvent: the result that lets the application go on.
inline constexpr INT DOCUMENTEVENT_SUCCESS = 1;

// The record of DevQueryPrintEx: may the job with these settings print on the printer?
struct DEVQUERYPRINT_INFO {
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  DEVMODEW* pDevMode;
  LPWSTR pszErrorStr;  // why not, for a job that may not print
  DWORD cchErrorStr;
  DWORD cchNeeded;
};

// The sheet information of the common property-sheet service (its own header describes it).
struct PROPSHEETUI_INFO;

// The entry points, as a loader binds them.
using PFN_DrvDocumentPropertySheets = LONG (*)(PROPSHEETUI_INFO* info, LONG_PTR parameter);
using PFN_DrvDeviceCapabilities = DWORD (*)(HANDLE printer, LPWSTR deviceName, WORD index,
                                            void* output, DEVMODEW* devmode);
using PFN_DrvConvertDevMode = BOOL (*)(LPWSTR printerName, DEVMODEW* source, DEVMODEW* destination,
                                       LONG* size, DWORD mode);
using PFN_DrvPrinterEvent = BOOL (*)(LPWSTR printerName, INT event, DWORD flags,
                                     LONG_PTR parameter);
using PFN_DevQueryPrintEx = BOOL (*)(DEVQUERYPRINT_INFO* info);
