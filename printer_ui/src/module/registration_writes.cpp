/*
 * Both writers pass their fixed table size to ReplaceFile, which fills a temporary file next to
 * the target and then moves it over the target. The buffer must hold that many bytes, since its
 * length cannot be checked here. A failure before the move leaves the target as it was.
 */
#include <string>

#include "module/registration_files.h"
#include "platform/kernel32.h"
#include "shared/devmode.h"
#include "shared/driver_services.h"

namespace {

// Names tried for the fresh file beside the target; one left over from an interrupted write
// (or in use by another writer) is passed over.
constexpr int kTemporaryNames = 64;

BOOL ReplaceFile(HANDLE printer, LPCWSTR fileName, const void* buffer, DWORD bytes) {
  if (buffer == nullptr || fileName == nullptr || fileName[0] == 0) return 0;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(printer, path, fileName)) return 0;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return 0;
  }
  std::u16string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int n = 0; n < kTemporaryNames && file == INVALID_HANDLE_VALUE; ++n) {
    // The first letter changes fastest: n = 0 gives .aa.tmp, 27 gives .bb.tmp and 63 gives
    // .lc.tmp.
    temporary = std::u16string(path) + u"." + static_cast<char16_t>(u'a' + n % 26) +
                static_cast<char16_t>(u'a' + n / 26) + u".tmp";
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // CREATE_NEW refuses a name already taken, and only that error leads to the next name; another
    // one ends the write.
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const bool whole = WriteFile(file, buffer, bytes, &written, nullptr) && written == bytes &&
                     FlushFileBuffers(file);
  // The file was opened without sharing, so it must be closed before it can be moved.
  const bool closed = CloseHandle(file);
  if (!whole || !closed || !MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return 0;
  }
  return 1;
}

}  // namespace

BOOL WriteWatermarkData(HANDLE printer, LPCWSTR fileName, const void* buffer) {
  return ReplaceFile(printer, fileName, buffer, STAMP_FILE_SIZE);
}

BOOL WriteCustomColorData(HANDLE printer, LPCWSTR fileName, const void* buffer) {
  return ReplaceFile(printer, fileName, buffer, COLOR_FILE_SIZE);
}
