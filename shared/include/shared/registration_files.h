// The two registration files of the set: the stamp file (StampInfo entries) and the colour
// file (CustomColorData entries), both named in the EPD file's Module section and kept beside
// the printer driver's data file.
//
// User mode reads them (the path from CreateFileName; the read-only attribute is cleared
// first). A file that is missing, cannot be opened or is shorter than the part asked for
// leaves that part of the buffer zero. Kernel mode does not read them: its readers only
// report whether a buffer was given.
#pragma once

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/job_settings_values.h"

inline constexpr DWORD DEFAULT_STAMP_ENTRY = 0;
inline constexpr DWORD SUPPLIED_STAMP_ENTRIES = 10;  // entries 0..9; 10..19 are the user's
inline constexpr DWORD DEFAULT_COLOR_ENTRY = 3;
inline constexpr DWORD SUPPLIED_COLOR_ENTRIES = 6;  // entries 0..5; 6..15 are the user's
inline constexpr DWORD UNREGISTERED_COLOR_ENTRY = 16;
inline constexpr BYTE UNREGISTERED_COLOR_NUMBER = CUSTOM_COLOR_MODE_UNREGISTERED;

// Kinds of ReadWatermarkData: entry 0 (288 bytes) or the whole table (5760 bytes).
inline constexpr DWORD STAMP_READ_DEFAULT = 1;
inline constexpr DWORD STAMP_READ_ALL = 2;
// Kinds of ReadCustomColorData: entry 3 (156 bytes; kinds 1 and 3), the whole table (2652
// bytes) or entry 16 (156 bytes).
inline constexpr DWORD COLOR_READ_DEFAULT = 1;
inline constexpr DWORD COLOR_READ_ALL = 2;
inline constexpr DWORD COLOR_READ_PRESET = 3;
inline constexpr DWORD COLOR_READ_UNREGISTERED = 4;

// buffer must hold the part the kind names. Returns 1, or 0 when buffer is null or the kind
// is unknown (user mode); kernel mode returns whether buffer is given.
BOOL ReadWatermarkData(HANDLE printer, LPCWSTR fileName, void* buffer, DWORD kind);
BOOL ReadCustomColorData(HANDLE printer, LPCWSTR fileName, void* buffer, DWORD kind);
