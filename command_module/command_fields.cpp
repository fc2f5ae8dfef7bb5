/*
 * Both writers put values into fields of a command template already copied to the output, and stay
 * within the width they are given, so the commas around a field survive.
 */
#include "command_fields.h"

#include "platform/kernel32.h"

namespace {

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void PutDigits(BYTE* field, int count, LONGLONG value) {
  LONGLONG limit = 1;
  for (int i = 0; i < count; ++i) limit *= 10;
  if (value < 0) value = 0;
  if (value >= limit) value = limit - 1;
  // Filled from the right: 42 in a three-digit field gives 2, 4, then 0, read as "042".
  for (int i = count - 1; i >= 0; --i) {
    field[i] = static_cast<BYTE>('0' + value % 10);
    value /= 10;
  }
}

void PutAnsiText(BYTE* field, int width, const WCHAR* text, int maxUnits) {
  int written = 0;
  int unit = 0;
  while (unit < maxUnits && text[unit] != 0) {
    int units = 1;
    // A surrogate pair is converted in one call, because neither half is a character by itself.
    if (IsHighSurrogate(text[unit]) && unit + 1 < maxUnits && IsLowSurrogate(text[unit + 1])) {
      units = 2;
    }
    char converted[16];
    int bytes = WideCharToMultiByte(CP_ACP, 0, text + unit, units, converted,
                                    static_cast<int>(sizeof converted), nullptr, nullptr);
    if (bytes <= 0) {
      converted[0] = '?';
      bytes = 1;
    }
    if (written + bytes > width) break;
    for (int i = 0; i < bytes; ++i) {
      auto c = static_cast<BYTE>(converted[i]);
      // Only single-byte results are tested; the bytes of a multi-byte character pass unchanged.
      field[written + i] = bytes == 1 && (c < 0x20 || c == 0x7F) ? ' ' : c;
    }
    written += bytes;
    unit += units;
  }
}
