// The document property sheet as the common property-sheet service runs it: one step of its
// protocol by the sheet information's reason (DrvDocumentPropertySheets with sheet
// information).
#pragma once

#include "platform/compstui.h"

// parameter: the DOCUMENTPROPERTYHEADER at creation, else what the reason passes.
LONG DocumentSheetReason(PROPSHEETUI_INFO* info, LONG_PTR parameter);
