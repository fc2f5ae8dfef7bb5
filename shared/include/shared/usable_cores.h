// The processors this process may run on: those of its affinity mask (taskset, a container's
// CPU set), at least 1. std::thread::hardware_concurrency counts every processor of the
// machine, which makes too many threads for a process confined to a few of them.
#pragma once

#include <sched.h>

#include <thread>

inline int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const int all = static_cast<int>(std::thread::hardware_concurrency());
  return all > 0 ? all : 1;
}
