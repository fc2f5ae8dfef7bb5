// The headers a printer interface's property-sheet entry points receive.
#pragma once

#include "platform/compstui.h"
#include "platform/devmode.h"

struct DOCUMENTPROPERTYHEADER {
  WORD cbSize;
  WORD Reserved;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
  DEVMODEW* pdmIn;
  DEVMODEW* pdmOut;
  DWORD cbOut;
  DWORD fMode;
};

struct DEVICEPROPERTYHEADER {
  WORD cbSize;
  WORD Flags;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
};

// fMode of the document header.
inline constexpr DWORD DM_UPDATE = 0x1;
inline constexpr DWORD DM_COPY = 0x2;
inline constexpr DWORD DM_PROMPT = 0x4;
inline constexpr DWORD DM_MODIFY = 0x8;
inline constexpr DWORD DM_NOPERMISSION = 0x20;
inline constexpr DWORD DM_USER_DEFAULT = 0x40;
// Flags of the device header.
inline constexpr WORD DPS_NOPERMISSION = 0x1;
