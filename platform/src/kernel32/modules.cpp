// Modules over dlopen. A module's DllMain runs on its first load and after its last free.
// Loading and freeing hold the loader lock, so no thread gets a module whose load entry has not
// finished; the lock is recursive because a load entry may load other modules.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/kernel32.h"
#include "platform/text.h"

namespace {

// Loads and frees shared objects as Win32 modules, using the dlopen handle as the module handle.
// LoadLibraryW adds one to the module's count in g_references for each successful dlopen, and
// FreeLibrary takes one off and makes one dlclose, so both counts stay in step. DllMain is called
// when the count leaves zero and when it returns to zero. GetProcAddress and GetModuleFileNameW
// use neither the count nor the lock.
std::recursive_mutex g_loaderLock;
std::map<void*, int> g_references;

void CallDllMain(void* module, DWORD reason) {
  auto entry = reinterpret_cast<DllMainProc>(dlsym(module, "DllMain"));
  if (entry != nullptr) entry(module, reason, nullptr);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR path) {
  if (path == nullptr || path[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string p = platform::ToUtf8(path);
  std::lock_guard lock(g_loaderLock);
  // RTLD_NOW makes an unresolved function fail here rather than at its first call, and RTLD_LOCAL
  // keeps the module's symbols from serving libraries loaded later.
  void* module = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // dlopen returns the same handle for an object already loaded, and a new map entry starts at 0.
  // The count is raised before DllMain runs, so a load entry that loads its own module again does
  // not start itself twice.
  if (g_references[module]++ == 0) CallDllMain(module, DLL_PROCESS_ATTACH);
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(g_loaderLock);
  auto it = g_references.find(module);
  if (it == g_references.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--it->second == 0) {
    g_references.erase(it);
    // This must come before dlclose, which may unmap the code of DllMain.
    CallDllMain(module, DLL_PROCESS_DETACH);
  }
  dlclose(module);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (module == nullptr || name == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* address = dlsym(module, name);
  if (address == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size) {
  std::string name;
  if (module == nullptr) {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminator, so the length has to be given.
    if (n > 0) name.assign(buffer, static_cast<size_t>(n));
  } else {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
      name = map->l_name;
    }
  }
  if (name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (path == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::u16string wide = platform::ToUtf16(name);
  // The size includes the terminator: a path of 10 units needs 11. With a size of 10 the call
  // returns 10 and ERROR_INSUFFICIENT_BUFFER; with 11 it also returns 10, but with ERROR_SUCCESS.
  if (wide.size() >= size) {
    platform::CopyWide(path, size, wide);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  platform::CopyWide(path, size, wide);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(wide.size());
}
