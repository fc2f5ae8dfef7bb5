#pragma once

#include <string>

#include "platform/types.h"

namespace qd5293 {

// A short English description of a last-error code.
std::string LastErrorText(DWORD error);

}  // namespace qd5293
