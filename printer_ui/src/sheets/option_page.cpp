/*
 * Moves the option page's settings between its controls and UiInfo, and keeps dependent controls
 * in step. Activating the page fills it; after that each relevant click, selection or edit stores
 * the whole page at once and then runs the links, which read some states from the controls and
 * toner save from UiInfo, so the store must come first. The stamp button opens a dialog that works
 * on the same record. The message field is subclassed so that its input can be filtered.
 */
#include "sheets/option_page.h"

#include "sheets/context_help.h"
#include "sheets/control_routines.h"
#include "sheets/logo.h"
#include "sheets/page_protocol.h"
#include "sheets/text_field_filter.h"
#include "stamp/stamp_dialog.h"
#include "state/resource_ids.h"

namespace {

// The order of the ids matters: radio groups, storing buttons and the enabling and disabling loops
// use numeric ranges of them.
enum : int {
  kFirstControl = 2501,
  kTagPaperOn = 2502,
  kBetweenPages = 2503,  // TagPaper 2
  kBeforeJob = 2504,     // TagPaper 3
  kAfterJob = 2505,      // TagPaper 4
  kTagPaperSource = 2507,
  kUserInformation = 2511,
  kUserMessage = 2512,
  kSmoothing = 2514,
  kTonerSave = 2515,
  kWhitePaper = 2516,
  kFine = 2517,
  kWakeUp = 2519,
  kEmfSpool = 2520,
  kSpecialText = 2521,
  kCompress = 2522,
  kDuplexUnit = 2523,
  kStampButton = 2524,
  kLogo = 2525,
  kLastControl = 2525,
};

constexpr BYTE kTagBetweenPages = 2;
constexpr BYTE kTagBeforeJob = 3;
constexpr BYTE kTagAfterJob = 4;
// The automatic source cannot feed tag paper.
constexpr LRESULT kAutomaticSource = 7;
constexpr int kUserMessageCharacters = USER_INFORMATION_UNITS - 1;

// Pairs a check box with its UiInfo field, so that fill and store walk the same table and a new
// plain switch needs one entry in it. Its id must also pass IsStoringButton for a click to be
// stored.
struct FlagControl {
  int id;
  LONG UiInfo::*field;
};
constexpr FlagControl kFlags[] = {
    {kSmoothing, &UiInfo::Smoothing},     {kTonerSave, &UiInfo::TonerSave},
    {kWhitePaper, &UiInfo::WhitePaper},   {kFine, &UiInfo::Fine},
    {kWakeUp, &UiInfo::WakeUp},           {kEmfSpool, &UiInfo::EMFSpool},
    {kSpecialText, &UiInfo::SpecialText}, {kCompress, &UiInfo::Compress},
};

// A click on these stores the page and runs the links. Compress is among them: a change that
// waited for the next apply would be lost when the page is left and shown again (showing it
// fills it from UiInfo).
bool IsStoringButton(int id) {
  // The ranges cover 2502-2505, 2511, 2514-2517 and 2519-2523. The source list (2507) and the
  // message (2512) report changes with other codes, and the stamp button (2524) has its own path.
  return (id >= kTagPaperOn && id <= kAfterJob) || id == kUserInformation ||
         (id >= kSmoothing && id <= kFine) || (id >= kWakeUp && id <= kDuplexUnit);
}

void RemoveAutomaticSource(HWND page) {
  const LRESULT count = SendDlgItemMessageW(page, kTagPaperSource, CB_GETCOUNT, 0, 0);
  // Runs from the last item down, because a deletion moves the items behind it: going up, the item
  // after a deleted one would be skipped.
  for (LRESULT i = count - 1; i >= 0; --i) {
    if (SendDlgItemMessageW(page, kTagPaperSource, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
        kAutomaticSource) {
      SendDlgItemMessageW(page, kTagPaperSource, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
  }
  // A stored automatic source was the selection: the first source that can feed tag paper
  // takes its place, so that a store never reads an empty selection.
  if (SendDlgItemMessageW(page, kTagPaperSource, CB_GETCURSEL, 0, 0) == CB_ERR) {
    SendDlgItemMessageW(page, kTagPaperSource, CB_SETCURSEL, 0, 0);
  }
}

void EnableControl(HWND page, int id, bool enable) {
  if (HWND control = GetDlgItem(page, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// The stamp dialog edits the stamp fields in place; anything but OK puts them back.
void OpenStampDialog(HWND page, UiInfo* ui) {
  // The copy is taken before the dialog opens, since the dialog changes the fields in the record
  // itself.
  const StampFieldsBackup saved = BackUpStampFields(ui);
  if (ShowStampDialog(page, ui) == IDOK) {
    SaveOptionSheet(page, ui);
    MenuLinkOptionSheet(page, ui);
  } else {
    RestoreStampFields(ui, saved);
  }
}

}  // namespace

void InitOptionSheet(HWND page, UiInfo* ui) {
  // Setting the message text below sends EN_CHANGE. Without this flag CommandOptionSheet would
  // store a half-filled page over the settings still to be shown.
  ui->Initialising = 1;
  SetCheckButton(page, kTagPaperOn, ui->TagPaperOn);
  // Any value other than 3 or 4, for example 0, shows as "between pages", so one radio button is
  // always checked.
  const int tag = ui->TagPaper == kTagBeforeJob  ? kBeforeJob
                  : ui->TagPaper == kTagAfterJob ? kAfterJob
                                                 : kBetweenPages;
  CheckRadioButton(page, kBetweenPages, kAfterJob, tag);
  InsertComboBox(page, kTagPaperSource, ui->Epd->PrintSourceList, ui->TagPaperSource);
  SetCheckButton(page, kUserInformation, ui->UserInfomation);
  SendDlgItemMessageW(page, kUserMessage, EM_LIMITTEXT, kUserMessageCharacters, 0);
  // Copies at most kUserMessageCharacters units into a zeroed buffer, so the text is terminated
  // even if the stored field is not.
  WCHAR message[USER_INFORMATION_UNITS] = {};
  for (int i = 0; i < kUserMessageCharacters && ui->UserInfomationMessage[i] != 0; ++i) {
    message[i] = ui->UserInfomationMessage[i];
  }
  SetDlgItemTextW(page, kUserMessage, message);
  for (const FlagControl& flag : kFlags) SetCheckButton(page, flag.id, ui->*flag.field);
  SetCheckButton(page, kDuplexUnit, ui->DuplexUnit);
  // The links run before the disabling: without permission they only drop the automatic source and
  // return, and the next line then disables the whole page.
  MenuLinkOptionSheet(page, ui);
  if (!ui->Permission) DisableControl(page, kFirstControl, kLastControl);
  ui->Initialising = 0;
}

void SaveOptionSheet(HWND page, UiInfo* ui) {
  // Without permission the record keeps its values, whatever the controls show.
  if (!ui->Permission) return;
  ui->TagPaperOn = static_cast<BYTE>(GetCheckButton(page, kTagPaperOn));
  const int tag = GetCheckRadioButtonID(page, kBetweenPages, kAfterJob);
  // If no radio button is checked, the lookup returns kAfterJob + 1, which falls through to
  // "between pages". Disabled controls are read like enabled ones, so switching tag paper off
  // keeps its position and source.
  ui->TagPaper = tag == kBeforeJob  ? kTagBeforeJob
                 : tag == kAfterJob ? kTagAfterJob
                                    : kTagBetweenPages;
  const LONG source = GetComboBoxItem(page, kTagPaperSource);
  // With no selection the stored source stays; CB_ERR is never written as a source.
  if (source != CB_ERR) ui->TagPaperSource = static_cast<SHORT>(source);
  ui->UserInfomation = GetCheckButton(page, kUserInformation);
  GetDlgItemTextW(page, kUserMessage, ui->UserInfomationMessage, USER_INFORMATION_UNITS);
  for (const FlagControl& flag : kFlags) ui->*flag.field = GetCheckButton(page, flag.id);
  // The model's duplex unit is always fitted; the box only shows it.
  ui->DuplexUnit = 1;
}

void MenuLinkOptionSheet(HWND page, UiInfo* ui) {
  // Done before the permission check, so that a read-only page does not list the automatic source
  // either.
  RemoveAutomaticSource(page);
  // Without permission every control stays as the fill left it: disabled.
  if (!ui->Permission) return;
  const bool tagPaper = GetCheckButton(page, kTagPaperOn) == 1;
  // Covers ids 2503 to 2507. EnableControl ignores an id that has no control, so gaps in the range
  // do no harm.
  for (int id = kBetweenPages; id <= kTagPaperSource; ++id) EnableControl(page, id, tagPaper);
  // Reads the stored toner save, not its check box, so a click takes effect here only after
  // SaveOptionSheet has run.
  EnableControl(page, kSpecialText, ui->TonerSave != 1);
  EnableControl(page, kUserMessage, GetCheckButton(page, kUserInformation) == 1);
}

void CommandOptionSheet(HWND page, UiInfo* ui, WPARAM wParam) {
  if (ui->Initialising) return;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // The stamp button is handled first because the page is stored only if its dialog ends with OK.
  if (code == BN_CLICKED && id == kStampButton) {
    OpenStampDialog(page, ui);
    return;
  }
  // The notification code is checked together with the id, so that focus changes and other
  // messages from the same controls do not cause a store. Typing in the message field stores the
  // page at each change.
  const bool storing = (code == BN_CLICKED && IsStoringButton(id)) ||
                       (code == CBN_SELCHANGE && id == kTagPaperSource) ||
                       (code == EN_CHANGE && id == kUserMessage);
  if (!storing) return;
  SaveOptionSheet(page, ui);
  MenuLinkOptionSheet(page, ui);
}

LRESULT DisplayEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  UiInfo* ui = EditUiInfo(edit);
  if (ui == nullptr || ui->UserInformationEditProc == nullptr) {
    // Without a record or a saved procedure there is nothing to forward to, so the message gets
    // the default window handling.
    return DefWindowProcW(edit, message, wParam, lParam);
  }
  const TextFieldRules rules{ui->hResource, MESSAGE_CHARACTERS_STRING, kUserMessageCharacters};
  return FilterTextField(edit, message, wParam, lParam, ui->UserInformationEditProc, rules);
}

INT_PTR OptionSheetProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    UiInfo* ui = AttachPageUiInfo(page, lParam);
    if (HWND edit = GetDlgItem(page, kUserMessage)) {
      // The previous procedure is kept in UiInfo, where DisplayEditBoxProc finds it through the
      // edit's parent. The controls are not filled here but at PSN_SETACTIVE.
      ui->UserInformationEditProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DisplayEditBoxProc)));
    }
    return TRUE;
  }
  UiInfo* ui = DialogUiInfo(page);
  if (ui == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: CommandOptionSheet(page, ui, wParam); return TRUE;
    case WM_NOTIFY:
      return AnswerPageNotify(page, ui, reinterpret_cast<const NMHDR*>(lParam), REINIT_OPTION_PAGE,
                              {InitOptionSheet, SaveOptionSheet, MenuLinkOptionSheet});
    case WM_DRAWITEM:
      if (wParam != kLogo) return FALSE;
      DrawLogo(ui, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), SMALL_LOGO_BITMAP);
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return AnswerHelpRequest(ui, message, wParam, lParam);
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children are destroyed, so the edit still exists here.
      // Its own procedure is put back before the saved pointer is cleared, and the edit's last
      // messages go straight to it.
      if (HWND edit = GetDlgItem(page, kUserMessage)) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(ui->UserInformationEditProc));
      }
      ui->UserInformationEditProc = nullptr;
      return TRUE;
    default: return FALSE;
  }
}
