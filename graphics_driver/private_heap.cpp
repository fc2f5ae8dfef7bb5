/*
 * Keeps pool blocks on a singly linked list, so that they can be freed singly or all together.
 * HEAPALLOC hands out the address just past a block's link word, and HEAPFREE walks the list to
 * find the block by that address. The list has no lock of its own.
 */
#include "private_heap.h"

#include <cstddef>

#include "platform/winddi.h"

// One pool block: the link word, padded so the caller's bytes are aligned for any record.
struct alignas(std::max_align_t) HeapBlock {
  HeapBlock* next;
};

HEAP* HEAPCREATE() {
  return static_cast<HEAP*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(HEAP), PRIVATE_HEAP_TAG));
}

void* HEAPALLOC(HEAP* heap, size_t bytes) {
  // Keeps the total within 32 bits: with a 16-byte header, 0xFFFFFFEF is the largest request
  // accepted.
  if (heap == nullptr || bytes > 0xFFFFFFFFu - sizeof(HeapBlock)) return nullptr;
  auto* block = static_cast<HeapBlock*>(
      EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(sizeof(HeapBlock) + bytes), PRIVATE_HEAP_TAG));
  if (block == nullptr) return nullptr;
  block->next = heap->first;
  heap->first = block;
  return block + 1;
}

void HEAPFREE(HEAP* heap, void* memory) {
  if (heap == nullptr || memory == nullptr) return;
  for (HeapBlock** link = &heap->first; *link != nullptr; link = &(*link)->next) {
    HeapBlock* block = *link;
    if (static_cast<void*>(block + 1) == memory) {
      *link = block->next;
      EngFreeMem(block);
      return;
    }
  }
}

void HEAPDESTROY(HEAP* heap) {
  if (heap == nullptr) return;
  for (HeapBlock* block = heap->first; block != nullptr;) {
    // Read first, because the link is freed with its block.
    HeapBlock* next = block->next;
    EngFreeMem(block);
    block = next;
  }
  EngFreeMem(heap);
}

LPWSTR HEAPCOPYTEXT(HEAP* heap, LPCWSTR text) {
  if (text == nullptr) return nullptr;
  size_t units = 0;
  while (text[units] != 0) ++units;
  // The extra unit stays zero and ends the copy: "ab" takes three units.
  auto* copy = static_cast<LPWSTR>(HEAPALLOC(heap, (units + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return nullptr;
  for (size_t i = 0; i < units; ++i) copy[i] = text[i];
  return copy;
}
