// The tone table of the grey output path, read from the printer's gamma-table file.
#pragma once

#include "hooks/spl_context.h"

// The gamma-table file holds 42 tables of 256 bytes: for the gamma steps -10..+10, then the
// same steps for toner save.
inline constexpr LONG GAMMA_STEP_LIMIT = 10;
inline constexpr DWORD GAMMA_TABLE_COUNT = 2 * (2 * GAMMA_STEP_LIMIT + 1);
inline constexpr DWORD GAMMA_TONER_SAVE_OFFSET = (2 * GAMMA_STEP_LIMIT + 1) * GAMMA_TABLE_SIZE;
static_assert(GAMMA_TONER_SAVE_OFFSET == 5376);

// Fills the context's gamma table for its settings: the table of the gamma step of
// CustomColor1 (when its gamma is enabled, else step 0), the toner-save one when TonerSave is
// 1, whose darkest entry then takes the value of the next. A file that cannot be read, or a
// step outside -10..+10, gives the straight table 0..255 instead.
void LoadGammaTable(SplContext* context);
