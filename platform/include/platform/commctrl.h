// Common controls: trackbars and up-down controls.
#pragma once

#include "platform/winuser.h"

inline constexpr const WCHAR TRACKBAR_CLASSW[] = u"msctls_trackbar32";
inline constexpr const WCHAR UPDOWN_CLASSW[] = u"msctls_updown32";

extern "C" QD_PLATFORM_API void InitCommonControls();

// Trackbars. The trackbar moves its own position (keys, clicks, dragging) and then tells
// its parent with WM_HSCROLL (WM_VSCROLL for TBS_VERT): LOWORD(wParam) = the code below,
// HIWORD(wParam) = the position for TB_THUMBPOSITION / TB_THUMBTRACK, lParam = the
// trackbar; every user action ends with TB_ENDTRACK.
inline constexpr DWORD TBS_HORZ = 0x0;
inline constexpr DWORD TBS_AUTOTICKS = 0x1;
inline constexpr DWORD TBS_VERT = 0x2;
inline constexpr DWORD TBS_BOTH = 0x8;
inline constexpr DWORD TBS_NOTICKS = 0x10;
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;  // lParam = MAKELONG(minimum, maximum)
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

// Up-down controls. A step (arrow click or key) first asks the parent with WM_NOTIFY
// UDN_DELTAPOS (an NMUPDOWN); a non-zero answer refuses the step. The handler may change
// iPos and iDelta: the new position is iPos + iDelta as the handler left them, kept in the
// range (wrapped with UDS_WRAP), whatever UDM_SETPOS the handler sent meanwhile. With
// UDS_SETBUDDYINT the buddy's text is then set to the number. Finally the parent gets
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_LINEUP for a step up, SB_LINEDOWN for a
// step down, or SB_THUMBPOSITION when the host sets a position, HIWORD(wParam) = the new
// position and lParam = the up-down control.
inline constexpr DWORD UDS_WRAP = 0x1;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_ALIGNLEFT = 0x8;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;  // lParam = MAKELONG(upper, lower)
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;  // result = MAKELONG(upper, lower)
inline constexpr UINT UDM_SETPOS = WM_USER + 103;    // lParam = MAKELONG(position, 0)
inline constexpr UINT UDM_GETPOS = WM_USER + 104;    // result = MAKELONG(position, error)
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // wParam = lower, lParam = upper
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam, lParam: int* lower, upper
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;  // lParam: BOOL* error, may be null
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
