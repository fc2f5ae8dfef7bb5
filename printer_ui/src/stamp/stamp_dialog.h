// The stamp dialog (template 2000), opened from the option page's stamp button: the stamp
// switch, the stamp chosen from the stamp table or edited, its font, style, size, colour,
// position, density and angle, the user's entries registered, modified and deleted in the
// stamp registration file, and a preview of the stamped page.
//
// A stamp is a table entry (StampNumber = its Number) or edited (StampNumber 255, the values
// in the stamp fields of UiInfo); StampBaseNumber keeps the entry an edited stamp came from,
// which Modify writes it back into. The dialog edits UiInfo in place; its caller puts the
// stamp fields back when it does not end with OK.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "stamp/stamp_dialog_controls.h"
#include "state/ui_info.h"

INT_PTR WatermarkSheetProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the dialog modally over parent: IDOK or IDCANCEL (-1 when it cannot be shown).
INT_PTR ShowStampDialog(HWND parent, UiInfo* ui);

// The stamp fields the dialog may change (Stamp through StampAngle, and StampBaseNumber),
// which its caller keeps to put back when the dialog does not end with OK.
struct StampFieldsBackup {
  StampControlValues fields;
  BYTE StampBaseNumber;
};
StampFieldsBackup BackUpStampFields(const UiInfo* ui);
void RestoreStampFields(UiInfo* ui, const StampFieldsBackup& saved);

void InitWatermarkSheet(HWND dialog, UiInfo* ui);
// Stores the controls into UiInfo: 1, or 0 while the dialog is filling its controls.
BOOL SaveWatermarkSheet(HWND dialog, UiInfo* ui);
void CommandWatermarkSheet(HWND dialog, UiInfo* ui, WPARAM wParam);
// What is offered: every control follows the stamp switch; delete for a user entry,
// register for an edited stamp while the last user entry is free, modify while the edited
// stamp came from a user entry. The controls are then set from the stamp fields.
void MenulinkWatermark(HWND dialog, UiInfo* ui);

// The notification code of an edit in the stamp text's field: the field keeps its caret.
inline constexpr WORD STAMP_TEXT_EDITED = 5;  // CBN_EDITCHANGE
// Refills the stamp list: the edited stamp first (when it is the stamp), then every entry in
// use in table order; the field shows the stamp's text.
void InsertWatermarkList(HWND dialog, UiInfo* ui, WORD code);
// Owner drawing of the list's items: supplied entries black, the user's blue, the edited
// stamp red; the selected one on the highlight colour in the inverted colour.
void DrawStampName(const DRAWITEMSTRUCT* item);

// 1 when done, 0 when not (and nothing changed). Each writes the whole table to the stamp
// registration file; a file that cannot be written keeps the change in the table only.
BOOL RegistWatermark(HWND dialog, UiInfo* ui);
BOOL ModifyWatermark(HWND dialog, UiInfo* ui);
BOOL DeleteWatermark(HWND dialog, UiInfo* ui);

// Font enumeration callback (parameter: the UiInfo, whose hFontDlg is the dialog): lists
// the TrueType families in the face list, except the vertical ones (names beginning "@").
int pfnEnumFontProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                    LPARAM parameter);
// Fills the face list with every TrueType family of the screen.
void FillFaceList(HWND dialog, UiInfo* ui);

// Subclass procedure of the font-size field.
LRESULT FontSizeEditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
// Characters the font-size field holds: enough for the largest size the device allows, and
// at least two.
int FontSizeFieldLength(const EpdInfo* model);

// Redraws the preview at once.
void RepaintStampPreview(HWND dialog);
// Writes the stamp table to the stamp registration file; 1 when written.
BOOL WriteStampTable(const UiInfo* ui);
