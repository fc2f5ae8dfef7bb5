// The colour table sent behind the "\eW" command.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

// Builds the 14,739-byte colour table from the look-up record of the settings' base colour
// and their adjustments. 0 (table left as it was) for a base colour outside 1..4 or a look-up
// record that is missing, short or not strictly ascending; 1 when the table is written.
LONG MakeDownloadColCorTbl(HANDLE printer, const DriverDevmode* settings, const EpdInfo* epd,
                           BYTE* table);
