/*
 * Keeps one process-wide fast-path switch: the first query fills it from the environment unless
 * SetFastRasterPaths has already stored a value, and later queries reuse it.
 */
#include "raster_paths.h"

#include <atomic>

#include "shared/generic_routines.h"

namespace {

// -1 until the environment has been read.
std::atomic<int> g_fastPaths{-1};

}  // namespace

bool FastRasterPathsEnabled() {
  int state = g_fastPaths.load(std::memory_order_relaxed);
  if (state < 0) {
    state = GenericRoutinesForced() ? 0 : 1;
    g_fastPaths.store(state, std::memory_order_relaxed);
  }
  return state != 0;
}

void SetFastRasterPaths(bool enabled) {
  g_fastPaths.store(enabled ? 1 : 0, std::memory_order_relaxed);
}
