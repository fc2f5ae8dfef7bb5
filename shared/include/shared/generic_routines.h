// Every fast path of the driver set (the rendering engine's row-wise transfers and kernels,
// the spool side's coders) gives the same bytes as the generic routine it stands in for.
// QD5293_GENERIC=1 in the environment makes every module of the process run the generic
// routines, so that any job, and the whole test suite, can be checked against them.
#pragma once

#include <cstdlib>
#include <cstring>

inline bool GenericRoutinesForced() {
  static const bool forced = [] {
    const char* value = std::getenv("QD5293_GENERIC");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return forced;
}
