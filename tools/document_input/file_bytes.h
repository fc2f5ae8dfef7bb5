// Reading a whole input file into memory, with an upper bound on its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document_input/input_error.h"

namespace docinput {

// Reads at most `limit` bytes of `path`; a larger file, a directory or a read failure is an
// error naming the file. With `wholeFile` false it reads only the first `limit` bytes.
bool ReadFileBytes(const std::string& path, size_t limit, bool wholeFile,
                   std::vector<uint8_t>* bytes, InputError* error);

}  // namespace docinput
