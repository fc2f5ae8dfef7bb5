// The colour modes of the colour page and where a custom setting lives in the colour
// registration file's image (UiInfo::ColorTable).
#pragma once

#include "platform/types.h"
#include "shared/job_settings_values.h"
#include "shared/registration_files.h"

// ColorMode values the pages write: 0 automatic, 1 normal (the default: the colour
// correction computed from the base colour), 2 to 4 the presets, 5 monochrome, 16 a custom
// setting; 0 to 5 keep their adjustments in PresetColor.
inline constexpr BYTE COLOR_MODE_NORMAL = COLOR_MODE_FIRST_PRESET;
inline constexpr BYTE COLOR_MODE_LAST_PRESET = COLOR_MODE_MONOCHROME;

// CustomColorMode 255: a custom setting that is not registered (UnregisteredColor); 6 to 15:
// the registered entry of that number.
inline constexpr BYTE CUSTOM_COLOR_UNREGISTERED = UNREGISTERED_COLOR_NUMBER;
inline constexpr DWORD FIRST_USER_COLOR_ENTRY = SUPPLIED_COLOR_ENTRIES;       // 6
inline constexpr DWORD LAST_USER_COLOR_ENTRY = UNREGISTERED_COLOR_ENTRY - 1;  // 15
inline constexpr DWORD MOST_USER_COLOR_ENTRIES = LAST_USER_COLOR_ENTRY - FIRST_USER_COLOR_ENTRY + 1;
static_assert(MOST_USER_COLOR_ENTRIES == 10);

// Units of an entry's Name.
inline constexpr size_t COLOR_NAME_UNITS = 64;
