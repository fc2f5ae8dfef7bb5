// How the pages and dialogs of the sheets find their state record, and the notifications
// every page answers the same way.
//
// A page or dialog keeps its UiInfo as the window's user data, taken at WM_INITDIALOG from
// its creation parameter (for a page, the lParam of its PROPSHEETPAGEW); a subclassed edit
// control finds it through its parent.
//
// The page protocol: PSN_SETACTIVE fills the page's controls from UiInfo; PSN_APPLY either
// fills them again (when the page's bit of ReinitFlags is set: the settings were replaced
// behind the page, as restore defaults does) and clears the bit, or stores the controls into
// UiInfo and reports the result to the common property sheet. Every answer is 0.
//
// A fill on PSN_SETACTIVE also clears the page's bit: the page then shows what UiInfo holds,
// which is what the re-fill would show. A page first shown after the settings were replaced
// thus stores what the user changes there at the next apply, instead of re-filling over it.
#pragma once

#include "platform/prsht.h"
#include "state/ui_info.h"

UiInfo* AttachPageUiInfo(HWND page, LPARAM initParameter);      // from the PROPSHEETPAGEW
UiInfo* AttachDialogUiInfo(HWND dialog, LPARAM initParameter);  // the parameter is the UiInfo
UiInfo* DialogUiInfo(HWND dialog);                              // null before WM_INITDIALOG
UiInfo* EditUiInfo(HWND edit);                                  // of a control's dialog

// Tells the common property sheet that the settings were accepted (CPSFUNC_SET_RESULT with
// hLastPage and CPSUI_OK).
void ReportSheetResult(const UiInfo* ui);

struct PageRoutines {
  void (*fill)(HWND page, UiInfo* ui);
  void (*store)(HWND page, UiInfo* ui);
  void (*afterStore)(HWND page, UiInfo* ui);  // may be null
};

// Answers a WM_NOTIFY of the sheet by the page protocol. Returns the dialog procedure's
// result (TRUE with the answer in DWLP_MSGRESULT) or FALSE for notifications it leaves alone.
INT_PTR AnswerPageNotify(HWND page, UiInfo* ui, const NMHDR* notify, DWORD reinitBit,
                         const PageRoutines& routines);

// Answers a WM_NOTIFY of the detail colour sheet's pages, which keep no re-init state: fill
// on activation, store on leaving and on apply (which also marks the page unchanged).
INT_PTR AnswerDetailPageNotify(HWND page, UiInfo* ui, const NMHDR* notify,
                               void (*fill)(HWND page, UiInfo* ui),
                               void (*store)(HWND page, UiInfo* ui));

// The answer of a dialog procedure to a notification: answer in DWLP_MSGRESULT, TRUE.
INT_PTR AnswerNotify(HWND dialog, LONG_PTR answer);
