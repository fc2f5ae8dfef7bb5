// Path pieces shared by both flavours of the driver services.
#pragma once

#include "platform/types.h"

// Length in units of the directory part of a path, up to and including its last '/';
// 0 when the path has none.
size_t DirectoryLength(LPCWSTR path);

// Writes directory (its first directoryUnits units) + file name into a buffer of capacity
// units, terminated. False, with the buffer cleared, when they do not fit.
bool JoinDirectoryAndName(LPWSTR out, size_t capacity, LPCWSTR directory, size_t directoryUnits,
                          LPCWSTR fileName);

// Copies a converted text of units units (terminator not counted) into at most capacity
// units, always terminated.
void CopyCut(LPWSTR destination, size_t capacity, LPCWSTR text, size_t units);
