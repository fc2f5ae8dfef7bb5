// The global heap. A fixed block is its own handle; a movable block is reached through a
// handle record kept in a registry, so a stale or foreign handle is refused, never followed.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/diagnostics.h"
#include "platform/kernel32.h"

namespace {

// Hands out memory blocks under Win32 global handles. GlobalAlloc records a movable block in
// g_movable under a separate one-byte allocation that serves as its handle, and a fixed block in
// g_fixed under its own data address. The other calls look their argument up in these maps under
// g_mutex before they use it. g_handleOfData leads from a movable block's data back to its handle,
// so it must gain and lose entries together with g_movable.
struct Block {
  void* data;
  SIZE_T size;
  int locks;
};

std::mutex g_mutex;
std::unordered_map<HGLOBAL, Block> g_movable;  // key: handle record
std::unordered_map<void*, SIZE_T> g_fixed;     // key: data pointer
std::unordered_map<const void*, HGLOBAL> g_handleOfData;

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // A request for zero bytes still allocates one, so the block has an address of its own; the size
  // recorded below stays 0.
  void* data = (flags & GMEM_ZEROINIT) != 0 ? std::calloc(1, bytes ? bytes : 1)
                                            : std::malloc(bytes ? bytes : 1);
  if (data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(g_mutex);
  if ((flags & GMEM_MOVEABLE) == 0) {
    g_fixed[data] = bytes;
    return data;
  }
  // The content of this byte is not used. Its address is distinct from every other live
  // allocation, so it cannot clash with a fixed block.
  auto* handle = static_cast<HGLOBAL>(std::malloc(1));
  if (handle == nullptr) {
    std::free(data);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  g_movable[handle] = Block{data, bytes, 0};
  g_handleOfData[data] = handle;
  return handle;
}

void* GlobalLock(HGLOBAL memory) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_movable.find(memory); it != g_movable.end()) {
    ++it->second.locks;
    return it->second.data;
  }
  if (g_fixed.count(memory) != 0) return memory;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_movable.find(memory); it != g_movable.end()) {
    // The count stops at zero. After two locks the first unlock returns TRUE, still locked, and
    // the second returns FALSE.
    if (it->second.locks > 0) --it->second.locks;
    return it->second.locks > 0 ? TRUE : FALSE;
  }
  // A fixed block has no lock count, so FALSE is its normal answer and the error code separates it
  // from a bad handle.
  SetLastError(g_fixed.count(memory) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
  return FALSE;
}

// Returns null on success and the handle itself on failure. The lock count is not consulted, so a
// locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL memory) {
  if (memory == nullptr) return nullptr;
  std::lock_guard lock(g_mutex);
  if (auto it = g_movable.find(memory); it != g_movable.end()) {
    // The reverse entry goes first, while the record still holds the data address that is its key.
    g_handleOfData.erase(it->second.data);
    std::free(it->second.data);
    std::free(memory);
    g_movable.erase(it);
    return nullptr;
  }
  if (auto it = g_fixed.find(memory); it != g_fixed.end()) {
    std::free(memory);
    g_fixed.erase(it);
    return nullptr;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return memory;
}

// Only the start address of a block is found; a pointer into its middle is refused.
HGLOBAL GlobalHandle(const void* lockedPointer) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_handleOfData.find(lockedPointer); it != g_handleOfData.end()) return it->second;
  if (g_fixed.count(const_cast<void*>(lockedPointer)) != 0) {
    return const_cast<void*>(lockedPointer);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard lock(g_mutex);
  if (auto it = g_movable.find(memory); it != g_movable.end()) return it->second.size;
  if (auto it = g_fixed.find(memory); it != g_fixed.end()) return it->second;
  return 0;
}

namespace platform {

size_t LiveGlobalBlocks() {
  std::lock_guard lock(g_mutex);
  return g_movable.size() + g_fixed.size();
}

}  // namespace platform
