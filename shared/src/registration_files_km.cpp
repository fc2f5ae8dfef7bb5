// The registration-file readers of the kernel-mode flavour. The graphics driver does not read
// the registration files: the parts of the record they would fill stay as they are.
#include "shared/registration_files.h"

BOOL ReadWatermarkData(HANDLE, LPCWSTR, void* buffer, DWORD) { return buffer != nullptr; }

BOOL ReadCustomColorData(HANDLE, LPCWSTR, void* buffer, DWORD) { return buffer != nullptr; }
