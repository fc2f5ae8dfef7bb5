// The checks every renderer makes on a render request before it touches a bitmap.
#pragma once

#include <string>

#include "document_input/input_error.h"
#include "document_input/page_placement.h"

namespace docinput {

// The page index is in range, and the visible part is a non-empty part of the placed page.
bool CheckRenderRequest(const std::string& name, int pageIndex, int pageCount,
                        const PagePlacement& placement, InputError* error);

}  // namespace docinput
