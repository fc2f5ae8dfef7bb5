// Names of the colour registration file's entries as the pages show and compare them: an
// entry's Name fills its 64 units and need not be terminated.
#pragma once

#include <string>

#include "shared/devmode.h"
#include "state/color_modes.h"

std::u16string ColorNameOf(const CustomColorData& entry);
bool HasColorName(const CustomColorData& entry);
// Sets the entry's Name (cut to 63 units), clearing the rest of it.
void SetColorName(CustomColorData* entry, const std::u16string& name);
