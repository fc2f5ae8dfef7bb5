// Page selections as users write them: "1-3,7", "4-" (to the last page), "-2" (from the
// first), items separated by commas, spaces allowed around them. Pages count from 1.
#pragma once

#include <string_view>
#include <vector>

#include "document_input/input_error.h"

namespace docinput {

// The selected page numbers in document order, each once (an overlap selects a page once,
// as a page range set does in a print job). Any malformed item, a page 0, a backward range
// or a page past `pageCount` is an error naming the item.
bool ParsePageRanges(std::string_view text, int pageCount, std::vector<int>* pageNumbers,
                     InputError* error);

}  // namespace docinput
