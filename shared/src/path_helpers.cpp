/*
 * Splits off and joins path pieces in caller-supplied buffers, counting in WCHAR units.
 */
#include "path_helpers.h"

size_t DirectoryLength(LPCWSTR path) {
  if (path == nullptr) return 0;
  size_t end = 0;
  for (size_t i = 0; path[i] != 0; ++i) {
    // The last match wins: "/a/b.dat" gives 3.
    if (path[i] == u'/') end = i + 1;
  }
  return end;
}

bool JoinDirectoryAndName(LPWSTR out, size_t capacity, LPCWSTR directory, size_t directoryUnits,
                          LPCWSTR fileName) {
  for (size_t i = 0; i < capacity; ++i) out[i] = 0;
  size_t nameUnits = 0;
  while (fileName != nullptr && fileName[nameUnits] != 0) ++nameUnits;
  // The extra unit is the terminator, already written by the clearing above.
  if (directoryUnits + nameUnits + 1 > capacity) return false;
  for (size_t i = 0; i < directoryUnits; ++i) out[i] = directory[i];
  for (size_t i = 0; i < nameUnits; ++i) out[directoryUnits + i] = fileName[i];
  return true;
}

void CopyCut(LPWSTR destination, size_t capacity, LPCWSTR text, size_t units) {
  if (capacity == 0) return;
  // One unit is reserved for the terminator: capacity 4 keeps at most 3.
  size_t n = units < capacity - 1 ? units : capacity - 1;
  for (size_t i = 0; i < n; ++i) destination[i] = text[i];
  destination[n] = 0;
}
