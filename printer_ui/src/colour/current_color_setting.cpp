/*
 * Moves the edited setting between WorkColor and the keeper chosen by the colour mode. Both
 * functions look at ColorMode and CustomColorMode when called, so a caller that changes the mode
 * with an edit must set it before saving.
 */
#include "colour/current_color_setting.h"

#include "colour/color_setting.h"
#include "state/color_modes.h"

void LoadCurrentColorSetting(UiInfo* ui) {
  if (ui->ColorMode == COLOR_MODE_CUSTOM) {
    // The range test also keeps the index into ColorTable within the user entries.
    if (ui->CustomColorMode >= FIRST_USER_COLOR_ENTRY &&
        ui->CustomColorMode <= LAST_USER_COLOR_ENTRY) {
      SetColorCorect(&ui->WorkColor, &ui->ColorTable[ui->CustomColorMode]);
    } else if (ui->CustomColorMode == CUSTOM_COLOR_UNREGISTERED) {
      ui->WorkColor = ui->UnregisteredColor;
    }
  } else if (ui->ColorMode <= COLOR_MODE_LAST_PRESET) {
    ui->WorkColor = ui->PresetColor;
  }
}

void SaveColorCorrectSeparately(UiInfo* ui) {
  if (ui->ColorMode <= COLOR_MODE_LAST_PRESET) {
    ui->PresetColor = ui->WorkColor;
  } else if (ui->ColorMode == COLOR_MODE_CUSTOM &&
             ui->CustomColorMode == CUSTOM_COLOR_UNREGISTERED) {
    ui->UnregisteredColor = ui->WorkColor;
  }
}
