// The spool-side processor's colour table: a built-in table for the colour presets, or one
// computed from the printer's colour look-up file for the custom settings.
#pragma once

#include "devicedata/builtin_colour_tables.h"
#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

// Results of MakeDownloadColCorTbl besides 0 (no table): 1, a table to apply to every
// colour; 5, a table to apply to every colour but the pure primaries and secondaries.
inline constexpr LONG COLOR_TABLE_APPLY = 1;
inline constexpr LONG COLOR_TABLE_KEEP_PRIMARIES = 5;

// Fills the 14,739-byte table for the job's ColorMode: 0 or 5, none (0); 2, std_rdt (5);
// 3, pho_rdt (1); 4, ext_rdt (1); 1 or 6 and above, computed from the look-up record of the
// settings' base colour with the lightness limits 100 and 0 (5 for base colour 2, else 1; 0
// for a base colour outside 1..4 or a look-up record that is missing, short or not strictly
// ascending, and the table is then left as it was).
LONG MakeDownloadColCorTbl(HANDLE printer, const DriverDevmode* settings, const EpdInfo* epd,
                           BYTE* table);
