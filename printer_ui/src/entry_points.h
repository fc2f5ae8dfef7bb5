// The exported entry points of the printer interface module.
#pragma once

#include "platform/devmode.h"
#include "platform/printer_interface.h"
#include "platform/types.h"
#include "ui_handles.h"

QD_EXPORT BOOL DllInitialize(HINSTANCE instance, DWORD reason, void* reserved);

// Without sheet information (null): job settings without user interface, parameter being a
// DOCUMENTPROPERTYHEADER. This module shows no property sheets: a call with sheet information
// fails with -1 (last error ERROR_NOT_SUPPORTED).
QD_EXPORT LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LONG_PTR parameter);

QD_EXPORT DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD index, void* output,
                                      DEVMODEW* devmode);

QD_EXPORT BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* source, DEVMODEW* destination,
                                 LONG* size, DWORD mode);

QD_EXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LONG_PTR parameter);

QD_EXPORT BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* info);

QD_EXPORT INT DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inputBytes, void* input,
                               ULONG outputBytes, void* output);
