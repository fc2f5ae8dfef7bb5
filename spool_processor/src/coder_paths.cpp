/*
 * Keeps one process-wide switch, seeded from the environment on first use, which later calls can
 * overwrite and CodeColorBlockRows reads once per coding call.
 */
#include "coder_paths.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool>& FastPathsSwitch() {
  static std::atomic<bool> enabled{[] {
    const char* value = std::getenv("QD5293_GENERIC_PATHS");
    return value == nullptr || std::strcmp(value, "1") != 0;
  }()};
  return enabled;
}

}  // namespace

bool CoderFastPaths() { return FastPathsSwitch().load(std::memory_order_relaxed); }

void SetCoderFastPaths(bool enabled) {
  FastPathsSwitch().store(enabled, std::memory_order_relaxed);
}
