// The registration-file readers of the user-mode flavour: the files beside the printer
// driver's data file, read by entry or whole.
#include <cstring>

#include "platform/kernel32.h"
#include "shared/driver_services.h"
#include "shared/registration_files.h"

namespace {

struct FilePart {
  DWORD offset;
  DWORD bytes;
};

// Reads one part of a registration file into buffer; anything short of the whole part
// leaves the part zero.
void ReadPart(HANDLE printer, LPCWSTR fileName, void* buffer, FilePart part) {
  std::memset(buffer, 0, part.bytes);
  if (fileName == nullptr || fileName[0] == 0) return;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(printer, path, fileName)) return;
  // The user interface rewrites these files later, so they must not stay read-only.
  DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    DWORD cleared = attributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(path, cleared != 0 ? cleared : FILE_ATTRIBUTE_NORMAL);
  }
  HANDLE file =
      CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD read = 0;
  bool whole =
      SetFilePointer(file, static_cast<LONG>(part.offset), nullptr, FILE_BEGIN) == part.offset &&
      ReadFile(file, buffer, part.bytes, &read, nullptr) && read == part.bytes;
  CloseHandle(file);
  if (!whole) std::memset(buffer, 0, part.bytes);
}

}  // namespace

BOOL ReadWatermarkData(HANDLE printer, LPCWSTR fileName, void* buffer, DWORD kind) {
  if (buffer == nullptr) return 0;
  switch (kind) {
    case STAMP_READ_DEFAULT:
      ReadPart(printer, fileName, buffer,
               {DEFAULT_STAMP_ENTRY * sizeof(StampInfo), sizeof(StampInfo)});
      return 1;
    case STAMP_READ_ALL: ReadPart(printer, fileName, buffer, {0, STAMP_FILE_SIZE}); return 1;
    default: return 0;
  }
}

BOOL ReadCustomColorData(HANDLE printer, LPCWSTR fileName, void* buffer, DWORD kind) {
  if (buffer == nullptr) return 0;
  constexpr DWORD kEntry = sizeof(CustomColorData);
  switch (kind) {
    case COLOR_READ_DEFAULT:
    case COLOR_READ_PRESET:
      ReadPart(printer, fileName, buffer, {DEFAULT_COLOR_ENTRY * kEntry, kEntry});
      return 1;
    case COLOR_READ_ALL: ReadPart(printer, fileName, buffer, {0, COLOR_FILE_SIZE}); return 1;
    case COLOR_READ_UNREGISTERED:
      ReadPart(printer, fileName, buffer, {UNREGISTERED_COLOR_ENTRY * kEntry, kEntry});
      return 1;
    default: return 0;
  }
}
