// Writing values into the fixed-width fields of a copied command template.
#pragma once

#include "platform/types.h"

// Writes value as count decimal digits, most significant first, with leading zeros. A value
// outside the field is held to it (below 0: all zeros; too large: all nines), so a field never
// grows and never holds anything but digits.
void PutDigits(BYTE* field, int count, LONGLONG value);

// Writes at most maxUnits UTF-16 units of text (up to its first zero unit), converted to the
// system's ANSI code page, into a field of width bytes. Characters are taken whole: the first
// one that does not fit ends the text, and positions left over keep what the template holds.
// Control characters are written as blanks so that the text cannot end the field early.
void PutAnsiText(BYTE* field, int width, const WCHAR* text, int maxUnits);
