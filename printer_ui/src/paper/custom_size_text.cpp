#include "paper/custom_size_text.h"

namespace {

// Beyond every paper size in hundredths; a longer number stops growing here.
constexpr LONGLONG kLargestReading = 100000000;

// Appends the decimal digits of value (not negative) at text[*at], keeping room for the
// terminator.
void AppendNumber(LPWSTR text, size_t units, size_t* at, LONG value) {
  WCHAR digits[12];
  size_t count = 0;
  ULONG rest = value < 0 ? 0 : static_cast<ULONG>(value);
  do {
    digits[count++] = static_cast<WCHAR>(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count > 0 && *at + 1 < units) text[(*at)++] = digits[--count];
}

void AppendCharacter(LPWSTR text, size_t units, size_t* at, WCHAR c) {
  if (*at + 1 < units) text[(*at)++] = c;
}

}  // namespace

LONG WideStringToValue(LPCWSTR text) {
  LONGLONG value = 0;
  int decimals = 0;
  bool afterPoint = false;
  for (const WCHAR* c = text; *c != 0; ++c) {
    if (*c == u'.') {
      afterPoint = true;
    } else if (*c >= u'0' && *c <= u'9') {
      if (value < kLargestReading) value = value * 10 + (*c - u'0');
      if (afterPoint) ++decimals;
    } else {
      return -1;
    }
  }
  for (; decimals > 2; --decimals) value /= 10;
  if (decimals == 0) value *= 100;
  if (decimals == 1) value *= 10;
  return static_cast<LONG>(value < kLargestReading ? value : kLargestReading);
}

LONG StringToMm(LPCWSTR text) { return WideStringToValue(text); }

void MmToString(LPWSTR text, size_t units, LONG value) {
  if (units == 0) return;
  size_t at = 0;
  AppendNumber(text, units, &at, value / 100);
  AppendCharacter(text, units, &at, u'.');
  AppendNumber(text, units, &at, (value / 10) % 10);
  text[at] = 0;
}

void InchToString(LPWSTR text, size_t units, LONG value) {
  if (units == 0) return;
  size_t at = 0;
  AppendNumber(text, units, &at, value / 100);
  AppendCharacter(text, units, &at, u'.');
  AppendNumber(text, units, &at, (value / 10) % 10);
  AppendNumber(text, units, &at, value % 10);
  text[at] = 0;
}

BOOL CheckCapacity(const EditRange& range, LONG value) {
  return range.Min <= value && value <= range.Max ? 1 : 0;
}

LONG CorrectValue(const EditRange& range, LONG value) {
  if (value < range.Min) return range.Min;
  if (value > range.Max) return range.Max;
  return value;
}
