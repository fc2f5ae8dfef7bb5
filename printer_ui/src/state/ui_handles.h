// Handle kinds of windows and GDI objects that the printer interface keeps: distinct pointer
// types (the same the platform's window manager and GDI declare), and the window procedure.
#pragma once

#include "platform/types.h"

struct HWND__;
struct HDC__;
struct HBRUSH__;
struct HPEN__;
using HWND = HWND__*;
using HDC = HDC__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using WNDPROC = LONG_PTR (*)(HWND window, UINT message, ULONG_PTR wParam, LONG_PTR lParam);
// The common property-sheet service's callback, through which a sheet adds pages and reports
// results.
using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE comPropSheet, UINT function, LONG_PTR lParam1,
                                     LONG_PTR lParam2);
