// The two registration files as the property sheets keep them: read by entry or whole (the
// shared readers), and written whole. Both live beside the printer driver's data file under
// the names the EPD file gives.
//
// A write replaces an existing file only, never creating one, and never leaves it
// half-written: the bytes go to a fresh file beside it, which then takes its place. A file
// that is missing or read-only is not updated (result 0); the caller's table keeps the change.
#pragma once

#include "platform/types.h"
#include "shared/registration_files.h"

// Writes the whole stamp table (STAMP_FILE_SIZE bytes). 1 when written; 0 without a buffer or
// when the file is not updated.
BOOL WriteWatermarkData(HANDLE printer, LPCWSTR fileName, const void* buffer);
// Writes the whole colour table (COLOR_FILE_SIZE bytes), like WriteWatermarkData.
BOOL WriteCustomColorData(HANDLE printer, LPCWSTR fileName, const void* buffer);
