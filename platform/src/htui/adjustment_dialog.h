// The halftone module's one dialog: the values of a record listed by name, one shown at a
// time in a number field with an up-down control, each held to its range, a defaults button,
// OK and Cancel. It edits a working copy; the caller's record changes only on OK.
#pragma once

#include <cstddef>
#include <string>

#include "adjustment_fields.h"
#include "platform/winuser.h"

struct AdjustmentRequest {
  std::u16string caption;      // empty: the template's
  std::u16string description;  // the line above the values
  FieldTable table;
  bool monochrome = false;  // leave out the colour-only values
  bool editable = true;
  BYTE* record = nullptr;          // written on OK
  const BYTE* defaults = nullptr;  // what the defaults button restores
  size_t size = 0;                 // of the record and of the defaults
};

// 1 when the user confirmed (and the record was written), 0 when the dialog was cancelled or
// could not change anything, -1 when it could not be shown.
LONG RunAdjustmentDialog(const AdjustmentRequest& request);

// The module's instance, kept by its load entry: the dialog comes from its resources.
extern HMODULE g_htuiModule;
