// The exported entry points of the printer interface module.
#pragma once

#include "platform/devmode.h"
#include "platform/printer_interface.h"
#include "platform/types.h"
#include "state/ui_handles.h"

QD_EXPORT BOOL DllInitialize(HINSTANCE instance, DWORD reason, void* reserved);

// With sheet information: a step of the document property sheet, run by the common
// property-sheet service (the sheet information's lParamInit is the DOCUMENTPROPERTYHEADER).
// Without (null): job settings without user interface, parameter being a
// DOCUMENTPROPERTYHEADER.
QD_EXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LONG_PTR parameter);
// A step of the device property sheet; lParamInit is the DEVICEPROPERTYHEADER.
QD_EXPORT LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LONG_PTR parameter);

QD_EXPORT DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD index, void* output,
                                      DEVMODEW* devmode);

QD_EXPORT BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* source, DEVMODEW* destination,
                                 LONG* size, DWORD mode);

QD_EXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LONG_PTR parameter);

QD_EXPORT BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);

QD_EXPORT INT DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inputBytes, void* input,
                               ULONG outputBytes, void* output);
