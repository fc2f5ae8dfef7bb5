#include "module/win_ini.h"

#include <cstdio>

#include "platform/kernel32.h"
#include "shared/driver_services.h"

namespace {

constexpr WCHAR kDuplexMemory[] = u"Duplex Memory";
constexpr WCHAR kDisplay[] = u"Display";
constexpr WCHAR kSelectPaper[] = u"Select Paper";
constexpr WCHAR kPaperType[] = u"Paper Type";
constexpr WCHAR kWinIni[] = u"/WIN.INI";

// Longest text of the two keys that is read.
constexpr DWORD kValueUnits = 32;

bool WinIniPath(WCHAR (&path)[FILE_NAME_UNITS]) {
  UINT n = GetWindowsDirectoryW(path, FILE_NAME_UNITS);
  constexpr size_t kNameUnits = sizeof kWinIni / sizeof(WCHAR);
  if (n == 0 || n + kNameUnits > FILE_NAME_UNITS) return false;
  for (size_t i = 0; i < kNameUnits; ++i) path[n + i] = kWinIni[i];
  return true;
}

bool Same(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

DWORD ReadWinIniString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                       DWORD units) {
  WCHAR path[FILE_NAME_UNITS];
  if (!WinIniPath(path)) {
    size_t n = 0;
    for (; defaultValue != nullptr && defaultValue[n] != 0 && n + 1 < units; ++n) {
      buffer[n] = defaultValue[n];
    }
    buffer[n] = 0;
    return static_cast<DWORD>(n);
  }
  return GetPrivateProfileStringW(section, key, defaultValue, buffer, units, path);
}

BOOL WriteWinIniString(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  WCHAR path[FILE_NAME_UNITS];
  return WinIniPath(path) && WritePrivateProfileStringW(section, key, value, path);
}

LONG ReadDuplexMemoryDisplay() {
  WCHAR value[kValueUnits + 1];
  ReadWinIniString(kDuplexMemory, kDisplay, u"On", value, kValueUnits + 1);
  return Same(value, u"Off") ? 0 : 1;
}

BOOL WriteDuplexMemoryDisplayOn() { return WriteWinIniString(kDuplexMemory, kDisplay, u"On"); }

BOOL WriteDuplexMemoryDisplayOff() { return WriteWinIniString(kDuplexMemory, kDisplay, u"Off"); }

SHORT ReadSelectPaper() {
  WCHAR value[kValueUnits + 1];
  ReadWinIniString(kSelectPaper, kPaperType, u"NONE", value, kValueUnits + 1);
  // The leading decimal digits, as the number is read where it is written; anything that is
  // not a positive 16-bit paper code is no choice.
  LONG code = 0;
  for (const WCHAR* p = value; *p >= u'0' && *p <= u'9'; ++p) {
    code = code * 10 + (*p - u'0');
    if (code > 0x7FFF) return 0;
  }
  return static_cast<SHORT>(code);
}

BOOL WriteSelectPaper(LONG paperCode) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(paperCode));
  WCHAR text[16];
  size_t i = 0;
  for (; digits[i] != 0; ++i) text[i] = static_cast<WCHAR>(digits[i]);
  text[i] = 0;
  return WriteWinIniString(kSelectPaper, kPaperType, text);
}
