// How many processor cores the process may run on.
#pragma once

namespace docinput {

// The cores of the process's affinity mask (as taskset or a container's CPU set leaves
// them), at least 1: std::thread::hardware_concurrency counts every core of the machine.
int UsableCores();

}  // namespace docinput
