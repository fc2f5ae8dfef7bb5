// Writes the compiled resource blob (platform/resource_format.h) of a parsed script.
#pragma once

#include <cstdint>
#include <vector>

#include "resource_script.h"

namespace qdrc {

std::vector<uint8_t> CompileResources(const Script& script);

}  // namespace qdrc
