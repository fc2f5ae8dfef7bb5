/*
 * Wraps the graphics engine's pool calls and supplies plain byte copy and fill loops.
 */
#include "memory.h"

#include <cstring>

PVOID AllocMemory(ULONG size, ULONG flags) {
  return EngAllocMem(flags & 0xFF, size, kEngineMemoryTag);
}

void FreeMemory(PVOID memory) { EngFreeMem(memory); }

void VXmemcpy(PVOID destination, const void* source, ULONG count) {
  auto* d = static_cast<BYTE*>(destination);
  const auto* s = static_cast<const BYTE*>(source);
  ULONG words = count / 4;
  // Going through memcpy lets either pointer be unaligned. A count of 10 makes two steps here and
  // leaves two bytes.
  for (ULONG i = 0; i < words; ++i, d += 4, s += 4) std::memcpy(d, s, 4);
  for (ULONG i = 0; i < count % 4; ++i) *d++ = *s++;
}

void VXmemset(PVOID destination, ULONG value, ULONG count) {
  std::memset(destination, static_cast<int>(value & 0xFF), count);
}
