// The Windows directory (below the platform home) and the system directory (where the
// platform library itself lives, with the system's own modules beside it).
#include "system_directories.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/home.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace platform {

std::string WindowsDirectoryPath() { return HomeSubdirectory("windows"); }

}  // namespace platform

namespace {

UINT CopyDirectory(const std::string& directory, LPWSTR buffer, UINT size) {
  if (directory.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::u16string wide = platform::ToUtf16(directory);
  if (buffer == nullptr || wide.size() >= size) return static_cast<UINT>(wide.size() + 1);
  platform::CopyWide(buffer, size, wide);
  return static_cast<UINT>(wide.size());
}

// The directory of the file this function was loaded from.
std::string PlatformLibraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&GetSystemDirectoryW), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) == nullptr) return {};
  std::string path = resolved;
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return CopyDirectory(platform::WindowsDirectoryPath(), buffer, size);
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  static const std::string directory = PlatformLibraryDirectory();
  return CopyDirectory(directory, buffer, size);
}
