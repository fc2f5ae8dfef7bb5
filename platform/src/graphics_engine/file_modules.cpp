// Read-only views of whole files, and executable images, for the kernel-mode modules.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_set>

#include "platform/text.h"
#include "platform/winddi.h"

namespace {

// Maps whole regular files read-only and hands out the address of each file's record as the module
// handle. The mutex-guarded set of live records lets mapping and freeing reject an unknown handle
// without reading through it. The view is made at load time and ends with EngFreeModule, so
// pointers from EngMapModule must not outlive the module. Executable images go straight to the
// dynamic loader, and their handles are not in the set.
struct MappedFile {
  void* view = nullptr;
  size_t size = 0;
};

std::mutex g_mutex;
std::unordered_set<MappedFile*> g_mapped;

MappedFile* AsMapped(HANDLE h) {
  std::lock_guard lock(g_mutex);
  auto* m = static_cast<MappedFile*>(h);
  return g_mapped.count(m) != 0 ? m : nullptr;
}

}  // namespace

HANDLE EngLoadModule(LPWSTR path) {
  if (path == nullptr) return nullptr;
  std::string p = platform::ToUtf8(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The limit keeps the size within the ULONG that EngMapModule reports.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 0x7FFFFFFF) {
    ::close(fd);
    return nullptr;
  }
  auto* m = new MappedFile;
  m->size = static_cast<size_t>(st.st_size);
  // mmap rejects a zero length, so an empty file keeps a null view but still gets a handle.
  if (m->size > 0) {
    m->view = ::mmap(nullptr, m->size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m->view == MAP_FAILED) {
      ::close(fd);
      delete m;
      return nullptr;
    }
  }
  ::close(fd);
  std::lock_guard lock(g_mutex);
  g_mapped.insert(m);
  return m;
}

PVOID EngMapModule(HANDLE module, PULONG size) {
  MappedFile* m = AsMapped(module);
  if (m == nullptr) return nullptr;
  if (size != nullptr) *size = static_cast<ULONG>(m->size);
  // An empty file yields a non-null address with size 0, leaving null to mean a bad handle.
  static const char kEmpty = 0;
  return m->view != nullptr ? m->view : const_cast<char*>(&kEmpty);
}

void EngFreeModule(HANDLE module) {
  auto* m = static_cast<MappedFile*>(module);
  {
    std::lock_guard lock(g_mutex);
    // Erasing under the lock lets just one of two concurrent frees reach the unmapping.
    if (g_mapped.erase(m) == 0) return;
  }
  if (m->view != nullptr) ::munmap(m->view, m->size);
  delete m;
}

HANDLE EngLoadImage(LPWSTR path) {
  if (path == nullptr) return nullptr;
  std::string p = platform::ToUtf8(path);
  return dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
}

PVOID EngFindImageProcAddress(HANDLE image, LPSTR name) {
  if (image == nullptr || name == nullptr) return nullptr;
  return dlsym(image, name);
}

void EngUnloadImage(HANDLE image) {
  if (image != nullptr) dlclose(image);
}
