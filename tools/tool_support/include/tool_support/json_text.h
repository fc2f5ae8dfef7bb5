#pragma once

#include <string>

#include "platform/types.h"

namespace qd5293 {

// UTF-8 form of a zero-terminated UTF-16 field of at most units units.
std::string FieldText(const WCHAR* text, size_t units);

}  // namespace qd5293
