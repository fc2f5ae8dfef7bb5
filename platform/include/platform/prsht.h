// Property sheets: pages made from dialog templates, shown as one modal sheet with OK,
// Cancel and (unless PSH_NOAPPLYNOW) Apply.
//
// A page's dialog is created when the page is first shown. Its WM_INITDIALOG gets in lParam
// the sheet's copy of the page's PROPSHEETPAGEW (the caller's parameter is its lParam). The
// sheet window is the page's parent. Notifications come as WM_NOTIFY with a PSHNOTIFY whose
// hwndFrom is the sheet; a page answers through DWLP_MSGRESULT.
//   Switching pages: PSN_KILLACTIVE to the current page (a non-zero answer keeps it), then
//   PSN_SETACTIVE to the new one.
//   OK and Apply: PSN_KILLACTIVE to the current page (non-zero stops), then PSN_APPLY
//   (lParam 1 for OK, 0 for Apply) to every page created so far, in page order; an answer
//   of PSNRET_INVALID or PSNRET_INVALID_NOCHANGEPAGE stops and keeps the sheet open.
//   PSM_APPLY from a page applies like the Apply button but without asking the current page
//   to deactivate (the current page is the one asking).
//   Cancel: PSN_QUERYCANCEL to the current page (non-zero keeps the sheet), then PSN_RESET
//   to every created page.
// The sheet passes WM_ACTIVATE on to its current page.
// PropertySheetW returns 1 after OK, 0 after Cancel, -1 when the sheet cannot be made.
#pragma once

#include "platform/winuser.h"

struct PropertySheetPage;
using HPROPSHEETPAGE = PropertySheetPage*;

inline constexpr DWORD PSP_DEFAULT = 0x0;
inline constexpr DWORD PSP_USEHICON = 0x2;
inline constexpr DWORD PSP_USEICONID = 0x4;
inline constexpr DWORD PSP_USETITLE = 0x8;

// dwSize of the first version of the record (ten 32-bit fields), still accepted.
inline constexpr DWORD PROPSHEETPAGEW_V1_SIZE = 40;
inline constexpr DWORD PROPSHEETHEADERW_V1_SIZE = 40;

struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;  // the resource module of the template
  LPCWSTR pszTemplate;  // MAKEINTRESOURCEW(template id)
  HICON hIcon;
  LPCWSTR pszTitle;  // with PSP_USETITLE; else the template's caption
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  void* pfnCallback;
  UINT* pcRefParent;
};

inline constexpr DWORD PSH_DEFAULT = 0x0;
inline constexpr DWORD PSH_PROPTITLE = 0x1;
inline constexpr DWORD PSH_USEHICON = 0x2;
inline constexpr DWORD PSH_USEICONID = 0x4;
inline constexpr DWORD PSH_PROPSHEETPAGE = 0x8;  // ppsp holds page records, else phpage
inline constexpr DWORD PSH_NOAPPLYNOW = 0x80;
// The sheet's caption shows no help button (it does by default).
inline constexpr DWORD PSH_NOCONTEXTHELP = 0x02000000;

struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  HICON hIcon;  // with PSH_USEHICON; with PSH_USEICONID MAKEINTRESOURCEW of an icon id
  LPCWSTR pszCaption;
  UINT nPages;
  UINT nStartPage;
  const PROPSHEETPAGEW* ppsp;
  HPROPSHEETPAGE* phpage;
  void* pfnCallback;
};

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};

inline constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
inline constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
inline constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
inline constexpr UINT PSN_RESET = static_cast<UINT>(-203);
inline constexpr UINT PSN_HELP = static_cast<UINT>(-205);
inline constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);
inline constexpr LONG_PTR PSNRET_NOERROR = 0;
inline constexpr LONG_PTR PSNRET_INVALID = 1;
inline constexpr LONG_PTR PSNRET_INVALID_NOCHANGEPAGE = 2;

inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;  // wParam = index
inline constexpr UINT PSM_CHANGED = WM_USER + 104;    // wParam = the page
inline constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;  // wParam = the page
inline constexpr UINT PSM_APPLY = WM_USER + 110;
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr UINT PSM_SETTITLEW = WM_USER + 120;
inline constexpr WPARAM PSBTN_OK = 3;
inline constexpr WPARAM PSBTN_APPLYNOW = 4;
inline constexpr WPARAM PSBTN_CANCEL = 5;
// The sheet's Apply button.
inline constexpr int ID_APPLY_NOW = 0x3021;

extern "C" {
QD_PLATFORM_API HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
QD_PLATFORM_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
QD_PLATFORM_API INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);
}
