/*
 * Resolves the file's path and rewrites its attributes only when the read-only bit is set.
 */
#include "module/read_only_attribute.h"

#include "platform/kernel32.h"
#include "shared/driver_services.h"

void ClearReadOnlyAttribute(HANDLE printer, LPCWSTR fileName) {
  if (fileName == nullptr || fileName[0] == 0) return;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(printer, path, fileName)) return;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return;
  }
  const DWORD cleared = attributes & ~FILE_ATTRIBUTE_READONLY;
  // If read-only was the sole attribute, cleared is 0 and FILE_ATTRIBUTE_NORMAL is passed to
  // express an empty set.
  SetFileAttributesW(path, cleared != 0 ? cleared : FILE_ATTRIBUTE_NORMAL);
}
