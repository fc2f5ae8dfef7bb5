// Files, the global heap, modules, code-page conversion and critical sections, as the
// user-mode modules of the set call them. Paths are UTF-16; the separator is '/'.
#pragma once

#include "platform/types.h"

extern "C" {

QD_PLATFORM_API DWORD GetLastError();
QD_PLATFORM_API void SetLastError(DWORD error);

// Files
inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

QD_PLATFORM_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security,
                                   DWORD creation, DWORD flags, HANDLE templateFile);
QD_PLATFORM_API BOOL ReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* bytesRead,
                              void* overlapped);
QD_PLATFORM_API BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytes, DWORD* bytesWritten,
                               void* overlapped);
QD_PLATFORM_API DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
QD_PLATFORM_API BOOL FlushFileBuffers(HANDLE file);
QD_PLATFORM_API BOOL CloseHandle(HANDLE object);
QD_PLATFORM_API DWORD GetFileAttributesW(LPCWSTR path);
QD_PLATFORM_API BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
QD_PLATFORM_API BOOL DeleteFileW(LPCWSTR path);
QD_PLATFORM_API BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// Global heap. A movable block is reached through GlobalLock.
inline constexpr UINT GMEM_FIXED = 0x0;
inline constexpr UINT GMEM_MOVEABLE = 0x2;
inline constexpr UINT GMEM_ZEROINIT = 0x40;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

QD_PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
QD_PLATFORM_API void* GlobalLock(HGLOBAL memory);
QD_PLATFORM_API BOOL GlobalUnlock(HGLOBAL memory);
QD_PLATFORM_API HGLOBAL GlobalFree(HGLOBAL memory);
QD_PLATFORM_API HGLOBAL GlobalHandle(const void* lockedPointer);
QD_PLATFORM_API SIZE_T GlobalSize(HGLOBAL memory);

// Modules. Loading a module calls its exported DllMain(instance, reason, 0), if it has one,
// when it is first loaded and when its last reference goes.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
using DllMainProc = BOOL (*)(HINSTANCE instance, DWORD reason, void* reserved);
using FARPROC = void (*)();

QD_PLATFORM_API HMODULE LoadLibraryW(LPCWSTR path);
QD_PLATFORM_API BOOL FreeLibrary(HMODULE module);
QD_PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
QD_PLATFORM_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);

// Code pages. CP_ACP stands for the configured ANSI code page (1252 unless the platform home
// says otherwise).
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

QD_PLATFORM_API UINT GetACP();
QD_PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes,
                                        LPWSTR wide, int wideUnits);
QD_PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int units,
                                        LPSTR text, int bytes, LPCSTR defaultChar,
                                        BOOL* usedDefault);

// Directories of the platform. The Windows directory (it holds WIN.INI) is a directory
// below the platform home; the system directory holds the platform library and the system's
// own modules (such as the spooler library). Both return the length without the terminator,
// or, when the buffer is too small, the size needed with the terminator (nothing written).
QD_PLATFORM_API UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
QD_PLATFORM_API UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);

// Profile strings: "key=value" lines in "[section]"s of an initialisation file (UTF-8 text).
// A file name that is not an absolute path names a file in the Windows directory. Sections
// and keys compare without regard to ASCII case; a value is read without the blanks around
// it and without one pair of enclosing quotes.
//
// Reading copies the value (or, without a key, the section's keys; without a section, the
// file's section names: each terminated, with one more terminator at the end) into buffer,
// cut to fit, and returns the units copied without the final terminator (size - 1, or
// size - 2 for a list, when cut: last error ERROR_MORE_DATA). A missing file, section or key
// gives defaultValue (null: empty).
QD_PLATFORM_API DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                               LPWSTR buffer, DWORD size, LPCWSTR fileName);
// Sets key in section to value, creating the file and section when needed; a null value
// removes the key, a null key the whole section. The file is replaced as a whole (never
// half-written), and writers of one directory are serialised. Texts that would break the
// file's lines (a line break anywhere; "=" in a key; "]" in a section name) and empty names
// are refused with ERROR_INVALID_PARAMETER; a read-only file with ERROR_ACCESS_DENIED.
QD_PLATFORM_API BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                                LPCWSTR fileName);

// Critical sections: a recursive lock that any thread may release.
struct CRITICAL_SECTION {
  void* impl;
};
QD_PLATFORM_API void InitializeCriticalSection(CRITICAL_SECTION* section);
QD_PLATFORM_API void DeleteCriticalSection(CRITICAL_SECTION* section);
QD_PLATFORM_API void EnterCriticalSection(CRITICAL_SECTION* section);
QD_PLATFORM_API void LeaveCriticalSection(CRITICAL_SECTION* section);

}  // extern "C"
