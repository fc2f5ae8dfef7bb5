// The common property-sheet service: it runs a printer interface's property-sheet function
// (DrvDocumentPropertySheets, DrvDevicePropertySheets) through its reasons and shows the
// pages that function adds as one modal property sheet.
//
// Order: PROPSHEETUI_REASON_INIT (the function adds its pages with the service's callback;
// a result below 1 fails the call and nothing else is asked), GET_INFO_HEADER (title,
// icon, flags), the sheet runs; every CPSFUNC_SET_RESULT from a page calls the function with
// SET_RESULT and a SETRESULT_INFO; when the sheet ends, DESTROY (lParam 1 after OK, else 0).
#pragma once

#include "platform/prsht.h"

using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE comPropSheet, UINT function, LPARAM lParam1,
                                     LPARAM lParam2);

struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;  // the function's own, kept between the calls
  ULONG_PTR Result;
};

using PFNPROPSHEETUI = LONG (*)(PROPSHEETUI_INFO* info, LPARAM lParam);

struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;  // an icon of hInst, unless PSUIHDRF_USEHICON
  };
};

struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;  // the handle given in CPSFUNC_SET_RESULT
  LRESULT Result;
};

inline constexpr WORD PROPSHEETUI_INFO_VERSION = 0x0100;
inline constexpr WORD PROPSHEETUI_REASON_INIT = 0;
inline constexpr WORD PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr WORD PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr WORD PROPSHEETUI_REASON_SET_RESULT = 3;

inline constexpr WORD PSUIHDRF_NOAPPLYNOW = 0x2;
inline constexpr WORD PSUIHDRF_PROPTITLE = 0x4;  // caption "<title> Properties"
inline constexpr WORD PSUIHDRF_USEHICON = 0x8;

// Callback functions. ADD_HPROPSHEETPAGE (lParam1 = HPROPSHEETPAGE) and ADD_PROPSHEETPAGEW
// (lParam1 = PROPSHEETPAGEW*) return a handle of the added page, 0 when refused; SET_RESULT
// (lParam1 = that handle, lParam2 = the result) returns 1.
inline constexpr UINT CPSFUNC_ADD_HPROPSHEETPAGE = 0;
inline constexpr UINT CPSFUNC_ADD_PROPSHEETPAGEW = 1;
inline constexpr UINT CPSFUNC_SET_RESULT = 9;

inline constexpr LONG CPSUI_CANCEL = 0;
inline constexpr LONG CPSUI_OK = 1;
inline constexpr LONG ERR_CPSUI_GETLASTERROR = -1;
inline constexpr LONG ERR_CPSUI_INVALID_PARAMETER = -3;
inline constexpr LONG ERR_CPSUI_NO_PROPSHEETPAGE = -11;
inline constexpr LONG ERR_CPSUI_TOO_MANY_PROPSHEETPAGES = -12;

extern "C" {
// Returns CPSUI_OK or CPSUI_CANCEL (also in *result), or an ERR_CPSUI_ code.
QD_PLATFORM_API LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI function, LPARAM lParam,
                                            LPDWORD result);
}
