// Driver services of the kernel-mode flavour: the graphics engine's pool, its file views,
// code page and module loader; set files live beside the printer's data file.
#include <cstring>
#include <vector>

#include "path_helpers.h"
#include "platform/winddi.h"
#include "shared/driver_services.h"

// The size is bounded before the cast to ULONG, which would otherwise cut a large size_t. The
// block comes back zeroed, and FillEpdInfo relies on that for its empty lists.
void* AllocateGlobalMemory(size_t bytes) {
  if (bytes > 0xFFFFFFF0u) return nullptr;
  return EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(bytes), GLOBAL_MEMORY_TAG);
}

void FreeGlobalMemory(void* memory) {
  if (memory != nullptr) EngFreeMem(memory);
}

HANDLE OpenTextFile(LPCWSTR path) { return EngLoadModule(const_cast<LPWSTR>(path)); }

// Gives 0 both for an empty file and for one that can't be mapped.
DWORD GetTextFileSize(HANDLE file) {
  ULONG size = 0;
  return EngMapModule(file, &size) != nullptr ? size : 0;
}

// There is no read position here: each call copies from the start of the mapped view, and a
// request longer than the view is refused.
BOOL ReadTextFile(HANDLE file, void* buffer, DWORD bytes) {
  ULONG size = 0;
  void* view = EngMapModule(file, &size);
  if (view == nullptr || buffer == nullptr || bytes > size) return FALSE;
  std::memcpy(buffer, view, bytes);
  return TRUE;
}

void CloseTextFile(HANDLE file) { EngFreeModule(file); }

// The engine counts in bytes on both sides. For "A4", 3 bytes go in with the terminator, 6 bytes
// come out, and 6 / 2 - 1 leaves 2 units to copy. A failed conversion leaves the empty text set at
// the start.
void AsciiToUnicode(LPWSTR destination, LPCSTR text, size_t capacity) {
  if (destination == nullptr || capacity == 0) return;
  destination[0] = 0;
  if (text == nullptr) return;
  USHORT oem = 0;
  USHORT ansi = 0;
  EngGetCurrentCodePage(&oem, &ansi);
  size_t bytes = std::strlen(text) + 1;
  std::vector<WCHAR> wide(bytes);
  INT written = EngMultiByteToWideChar(ansi, wide.data(), static_cast<INT>(bytes * 2),
                                       const_cast<LPSTR>(text), static_cast<INT>(bytes));
  if (written <= 0) return;
  CopyCut(destination, capacity, wide.data(), static_cast<size_t>(written) / 2 - 1);
}

BOOL GetEpdFilePath(HANDLE device, LPWSTR path, size_t capacity) {
  LPWSTR dataFile = EngGetPrinterDataFileName(device);
  if (dataFile == nullptr || capacity == 0) return FALSE;
  size_t n = 0;
  while (dataFile[n] != 0) ++n;
  // A path that doesn't fit with its terminator is refused, not shortened, as a cut path would
  // name another file.
  if (n + 1 > capacity) return FALSE;
  CopyCut(path, capacity, dataFile, n);
  return TRUE;
}

BOOL LoadTarvoModule(HANDLE device, HANDLE* slot, LPCWSTR moduleFileName) {
  LPWSTR dataFile = EngGetPrinterDataFileName(device);
  size_t directory = DirectoryLength(dataFile);
  if (directory == 0 || slot == nullptr) return FALSE;
  WCHAR path[FILE_NAME_UNITS];
  if (!JoinDirectoryAndName(path, FILE_NAME_UNITS, dataFile, directory, moduleFileName)) {
    return FALSE;
  }
  // A filled slot is kept, so repeated calls load the image once. TRUE means that the path could
  // be formed; a failed load shows as a null *slot.
  if (*slot == nullptr) *slot = EngLoadImage(path);
  return TRUE;
}

BOOL GetPrinterInformation(HANDLE printer, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  return EngGetPrinter(printer, 2, buffer, bufferSize, needed);
}
