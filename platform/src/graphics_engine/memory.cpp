// Engine pool memory: each block carries a header with its tag and size.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/diagnostics.h"
#include "platform/winddi.h"

namespace {

struct alignas(16) PoolHeader {
  uint32_t magic;
  ULONG tag;
  size_t bytes;
};
constexpr uint32_t kPoolMagic = 0x4C4F4F50;  // "POOL"
std::atomic<size_t> g_live{0};

}  // namespace

PVOID EngAllocMem(ULONG flags, ULONG bytes, ULONG tag) {
  void* block = (flags & FL_ZERO_MEMORY) != 0 ? std::calloc(1, sizeof(PoolHeader) + bytes)
                                              : std::malloc(sizeof(PoolHeader) + bytes);
  if (block == nullptr) return nullptr;
  auto* header = static_cast<PoolHeader*>(block);
  header->magic = kPoolMagic;
  header->tag = tag;
  header->bytes = bytes;
  ++g_live;
  return header + 1;
}

void EngFreeMem(PVOID memory) {
  if (memory == nullptr) return;
  auto* header = static_cast<PoolHeader*>(memory) - 1;
  if (header->magic != kPoolMagic) std::abort();  // not a pool block: refuse to corrupt heap
  header->magic = 0;
  --g_live;
  std::free(header);
}

namespace platform {

size_t LivePoolBlocks() { return g_live.load(); }

}  // namespace platform
