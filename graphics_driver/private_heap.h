// The driver's private heap: a head that links every block allocated from it, so that one
// call frees all of them (the PDEV lives in its own heap).
#pragma once

#include "platform/types.h"

inline constexpr ULONG PRIVATE_HEAP_TAG = 0x68737044;

struct HeapBlock;
struct HEAP {
  HeapBlock* first;
};

HEAP* HEAPCREATE();
// A zero-filled block, linked in at the head; null when memory runs out.
void* HEAPALLOC(HEAP* heap, size_t bytes);
// Unlinks and frees a block of this heap; a block of another heap (or none) is left alone.
void HEAPFREE(HEAP* heap, void* block);
// Frees every block, then the head.
void HEAPDESTROY(HEAP* heap);

// A copy of a zero-terminated text on the heap, or null (also for no text).
LPWSTR HEAPCOPYTEXT(HEAP* heap, LPCWSTR text);
