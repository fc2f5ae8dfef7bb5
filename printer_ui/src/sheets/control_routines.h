// The small control routines every page and dialog of the sheets uses: text checks of the
// key filters, enabling, combo boxes filled from the device description's lists, check and
// radio buttons, scroll bars, up-down controls, trackbars and owner-drawn buttons.
#pragma once

#include <cstddef>

#include "platform/winuser.h"
#include "shared/epd.h"

// 1 when each of the first textLength characters of text (all of it for -1) is among the first
// allowedCount characters of allowed (all of it for -1).
BOOL ConfirmWideString(LPCWSTR text, LPCWSTR allowed, int textLength, int allowedCount);

// out = text before the selection [start, end), the first insertLength characters of insert
// (all of it for -1), then text after the selection; terminated. out holds outUnits units;
// 0, with out empty, when the result does not fit (or the selection lies outside text).
BOOL InsertWideString(LPWSTR out, size_t outUnits, LPCWSTR text, int start, int end, LPCWSTR insert,
                      int insertLength);

// Disables every control of the dialog whose id lies in [first, last].
void DisableControl(HWND dialog, int first, int last);

// The item data of the combo box's selection (CB_ERR without one).
LONG GetComboBoxItem(HWND dialog, int id);
// Fills the combo box with every label of list (item data = its value) and selects the item
// whose value is value, else the first.
void InsertComboBox(HWND dialog, int id, const ListItem* list, LONG value);

// Checks the button exactly when value is 1.
void SetCheckButton(HWND dialog, int id, LONG value);
LONG GetCheckButton(HWND dialog, int id);  // 1 when checked, else 0
// The first checked button of [first, last], or last + 1 when none is.
int GetCheckRadioButtonID(HWND dialog, int first, int last);

// Range and position of a scroll-bar control, a trackbar; both redrawn.
void SetScroll(HWND dialog, int id, int minimum, int maximum, int position);
void SetSlider(HWND dialog, int id, int minimum, int maximum, int position);
// The up-down control's buddy and range, and value written signed into the buddy.
void SetSpinCtrl(HWND dialog, int upDownId, int buddyId, int minimum, int maximum, int value);

// Redraws the control's whole client area at once, without erasing it first.
void InvalidateButton(HWND dialog, int id);
