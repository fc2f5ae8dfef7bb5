// Copies between a colour adjustment as the job settings and the colour registration file
// keep it (CustomColorData) and as the colour pages edit it (ColorSetting).
#pragma once

#include "shared/devmode.h"
#include "state/ui_info.h"

void SetColorCorect(ColorSetting* setting, const CustomColorData* data);
// Leaves the entry's Number and Name as they are.
void StoreCustromColor(CustomColorData* data, const ColorSetting* setting);
