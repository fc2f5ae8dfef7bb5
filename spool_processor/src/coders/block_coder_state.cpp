/*
 * Builds a thread's caches on its first call and keeps them between calls.
 */
#include "coders/block_coders.h"

BlockCoderState& BlockCoderCaches() {
  thread_local BlockCoderState state{};
  return state;
}
