// Driver services of the user-mode flavour: the global heap, kernel32 files and modules, the
// spooler's driver information; set files live beside the printer driver's data file.
#include <cstring>
#include <vector>

#include "path_helpers.h"
#include "platform/kernel32.h"
#include "platform/winspool.h"
#include "shared/driver_services.h"

// GHND gives a movable, zeroed block, so it must be locked to get an address. Callers keep the
// address alone and the lock stays held until FreeGlobalMemory.
void* AllocateGlobalMemory(size_t bytes) {
  HGLOBAL handle = GlobalAlloc(GHND, bytes);
  if (handle == nullptr) return nullptr;
  void* memory = GlobalLock(handle);
  if (memory == nullptr) GlobalFree(handle);
  return memory;
}

void FreeGlobalMemory(void* memory) {
  if (memory == nullptr) return;
  // The handle was not kept, so it is recovered from the address, which must be the one
  // AllocateGlobalMemory returned.
  HGLOBAL handle = GlobalHandle(memory);
  if (handle == nullptr) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

HANDLE OpenTextFile(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, while callers such as CreateEpdInfo test
  // for null.
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

DWORD GetTextFileSize(HANDLE file) {
  DWORD size = SetFilePointer(file, 0, nullptr, FILE_END);
  if (size == INVALID_SET_FILE_POINTER) return 0;
  // ReadTextFile reads from the current position, so without this rewind it would start at the end
  // and get no bytes.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  return size;
}

BOOL ReadTextFile(HANDLE file, void* buffer, DWORD bytes) {
  DWORD read = 0;
  // ReadFile also succeeds when the file ends early, so the count is compared and a short read
  // fails.
  return ReadFile(file, buffer, bytes, &read, nullptr) && read == bytes;
}

void CloseTextFile(HANDLE file) { CloseHandle(file); }

void AsciiToUnicode(LPWSTR destination, LPCSTR text, size_t capacity) {
  if (destination == nullptr || capacity == 0) return;
  destination[0] = 0;
  if (text == nullptr) return;
  size_t bytes = std::strlen(text) + 1;
  std::vector<WCHAR> wide(bytes);
  // The length of -1 makes the result count the terminator, which is why one unit is taken off
  // below. One WCHAR per input byte is room enough.
  int units = MultiByteToWideChar(GetACP(), 0, text, -1, wide.data(), static_cast<int>(bytes));
  if (units <= 0) return;
  CopyCut(destination, capacity, wide.data(), static_cast<size_t>(units) - 1);
}

namespace {

// The data file path of the printer's driver (its EPD file), or empty.
std::vector<WCHAR> DataFileOf(HANDLE printer) {
  DWORD needed = 0;
  // This call is meant to fail: with no buffer it just reports the size needed.
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_2W)) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  if (info->pDataFile == nullptr) return {};
  size_t n = 0;
  while (info->pDataFile[n] != 0) ++n;
  // pDataFile points into the local buffer, so the text is copied out, terminator included, before
  // the buffer goes.
  return std::vector<WCHAR>(info->pDataFile, info->pDataFile + n + 1);
}

}  // namespace

BOOL GetEpdFilePath(HANDLE printer, LPWSTR path, size_t capacity) {
  std::vector<WCHAR> dataFile = DataFileOf(printer);
  // The size counts the terminator: 0 means no path was found and 1 an empty one. A path that is
  // too long is refused, not shortened.
  if (dataFile.size() < 2 || dataFile.size() > capacity) return FALSE;
  CopyCut(path, capacity, dataFile.data(), dataFile.size() - 1);
  return TRUE;
}

// Here the directory is that of the module behind the instance handle, not that of the data file.
BOOL LoadTarvoModule(HANDLE instance, HANDLE* slot, LPCWSTR moduleFileName) {
  WCHAR self[FILE_NAME_UNITS] = {};
  DWORD n = GetModuleFileNameW(static_cast<HMODULE>(instance), self, FILE_NAME_UNITS);
  // GetModuleFileNameW returns the full buffer size when it had to cut the path, so that counts as
  // failure along with 0.
  if (n == 0 || n >= FILE_NAME_UNITS || slot == nullptr) return FALSE;
  size_t directory = DirectoryLength(self);
  if (directory == 0) return FALSE;
  WCHAR path[FILE_NAME_UNITS];
  if (!JoinDirectoryAndName(path, FILE_NAME_UNITS, self, directory, moduleFileName)) {
    return FALSE;
  }
  // A slot that is already filled is not loaded again, which would raise the library's reference
  // count.
  if (*slot == nullptr) *slot = LoadLibraryW(path);
  return TRUE;
}

BOOL GetPrinterInformation(HANDLE printer, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  return GetPrinterW(printer, 2, buffer, bufferSize, needed);
}

BOOL CreateFileName(HANDLE printer, LPWSTR path, LPCWSTR fileName) {
  std::vector<WCHAR> dataFile = DataFileOf(printer);
  for (size_t i = 0; i < FILE_NAME_UNITS; ++i) path[i] = 0;
  size_t directory = dataFile.empty() ? 0 : DirectoryLength(dataFile.data());
  if (directory == 0) return FALSE;
  return JoinDirectoryAndName(path, FILE_NAME_UNITS, dataFile.data(), directory, fileName) ? TRUE
                                                                                           : FALSE;
}
