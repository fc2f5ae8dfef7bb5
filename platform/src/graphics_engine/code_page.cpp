/*
 * Reports the OEM and ANSI code pages and converts multibyte text to UTF-16.
 */
#include "platform/kernel32.h"
#include "platform/winddi.h"

void EngGetCurrentCodePage(USHORT* oemCodePage, USHORT* ansiCodePage) {
  if (oemCodePage != nullptr) *oemCodePage = 437;
  if (ansiCodePage != nullptr) *ansiCodePage = static_cast<USHORT>(GetACP());
}

// Output sizes are in bytes, not characters: a 10-byte buffer takes 5 units, and 5 units written
// return 10. Bad arguments and failed conversions return -1.
INT EngMultiByteToWideChar(UINT codePage, LPWSTR wide, INT wideBytes, LPSTR text, INT textBytes) {
  if (wide == nullptr || text == nullptr || wideBytes < 2 || textBytes <= 0) return -1;
  int units = MultiByteToWideChar(codePage, 0, text, textBytes, wide, wideBytes / 2);
  return units > 0 ? units * 2 : -1;
}
