/*
 * Keeps one process-wide switch, initialised on first use; relaxed order suffices because either
 * setting gives the same coded bytes.
 */
#include "coders/coder_paths.h"

#include <atomic>

#include "shared/generic_routines.h"

namespace {

std::atomic<bool>& FastPathsSwitch() {
  static std::atomic<bool> enabled{!GenericRoutinesForced()};
  return enabled;
}

}  // namespace

bool CoderFastPaths() { return FastPathsSwitch().load(std::memory_order_relaxed); }

void SetCoderFastPaths(bool enabled) {
  FastPathsSwitch().store(enabled, std::memory_order_relaxed);
}
