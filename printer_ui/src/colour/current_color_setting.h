// The colour setting the detail colour sheet shows and edits (WorkColor), and the keepers it
// comes from and goes back to by the colour mode: PresetColor for the modes 0 to 5,
// UnregisteredColor for a custom setting that is not registered, the registered entry of the
// colour table for a registered one.
#pragma once

#include "state/ui_info.h"

// WorkColor ← the keeper of the current mode; any other combination leaves WorkColor as it
// is.
void LoadCurrentColorSetting(UiInfo* ui);
// WorkColor → PresetColor or UnregisteredColor. A registered setting changes only through
// the registration dialog.
void SaveColorCorrectSeparately(UiInfo* ui);
