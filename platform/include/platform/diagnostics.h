// Counters that let tests see that every block handed out was given back.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

QD_PLATFORM_API size_t LiveGlobalBlocks();  // GlobalAlloc blocks not yet freed
QD_PLATFORM_API size_t LivePoolBlocks();    // EngAllocMem blocks not yet freed
QD_PLATFORM_API size_t LiveGdiObjects();    // GDI objects and contexts not yet deleted

}  // namespace platform
