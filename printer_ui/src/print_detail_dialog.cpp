/*
 * Runs a modal dialog that answers help requests and ends with the number of the button clicked,
 * OK or Cancel. The UiInfo pointer travels through DialogBoxParamW to WM_INITDIALOG, is attached
 * there and is fetched again for each later message.
 */
#include "print_detail_dialog.h"

#include "context_help.h"
#include "page_protocol.h"

namespace {

constexpr WORD kPrintDetailTemplate = 3500;

// The dialog as far as the paper page needs it: it ends with OK or Cancel.
INT_PTR PrintDetailShellProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    AttachDialogUiInfo(dialog, lParam);
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(dialog);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // Escape also arrives as IDCANCEL with code 0, which equals BN_CLICKED, so it ends the
      // dialog too.
      if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
      return AnswerHelpRequest(ui, message, wParam, lParam);
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR ShowPrintDetailDialog(HWND parent, UiInfo* info) {
  return DialogBoxParamW(info->hResource, MAKEINTRESOURCEW(kPrintDetailTemplate), parent,
                         PrintDetailShellProc, reinterpret_cast<LPARAM>(info));
}
