// The custom paper size as the dialog shows and reads it: millimetres in hundredths of a
// millimetre shown with one decimal, inches in hundredths of an inch shown with two, and the
// device's limits.
#pragma once

#include <cstddef>

#include "platform/types.h"
#include "shared/epd.h"

// Longest text the formatters write, terminator included.
inline constexpr size_t SIZE_TEXT_UNITS = 16;

// The text as hundredths: "12" 1200, "12." 1200, "12.3" 1230, "12.34" 1234 (decimals beyond
// the second are cut); -1 when it holds a character other than a digit or a point. An
// absurdly long number reads as a value beyond every limit.
LONG WideStringToValue(LPCWSTR text);
// The same reading, for either unit.
LONG StringToMm(LPCWSTR text);

// "%d.%d": whole millimetres and the first decimal, truncated (21056 gives "210.5").
void MmToString(LPWSTR text, size_t units, LONG value);
// "%d.%d%d": whole inches and two decimals (850 gives "8.50").
void InchToString(LPWSTR text, size_t units, LONG value);

// 1 when Min <= value <= Max.
BOOL CheckCapacity(const EditRange& range, LONG value);
// The value clamped into [Min, Max].
LONG CorrectValue(const EditRange& range, LONG value);
