/*
 * Converts between a colour entry's fixed-width Name and a string, reading up to the first zero or
 * the full width.
 */
#include "colour/color_names.h"

#include <algorithm>

std::u16string ColorNameOf(const CustomColorData& entry) {
  size_t n = 0;
  while (n < COLOR_NAME_UNITS && entry.Name[n] != 0) ++n;
  return std::u16string(entry.Name, entry.Name + n);
}

bool HasColorName(const CustomColorData& entry) { return entry.Name[0] != 0; }

void SetColorName(CustomColorData* entry, const std::u16string& name) {
  std::fill(std::begin(entry->Name), std::end(entry->Name), u'\0');
  // One unit is held back so that the name stays zero-terminated.
  const size_t n = std::min(name.size(), COLOR_NAME_UNITS - 1);
  std::copy_n(name.begin(), n, entry->Name);
}
