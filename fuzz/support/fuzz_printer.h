// A printer on a temporary driver directory of the harness's own: the shipped EPD file, the
// platform's handle for the directory (not in the printer store) and its device description.
// Harnesses write the set files they fuzz beside the EPD file.
#pragma once

#include <string>

#include "platform/types.h"
#include "shared/epd.h"

namespace qdfuzz {

struct FuzzPrinter {
  std::string directory;
  HANDLE handle = nullptr;
  const EpdInfo* model = nullptr;

  std::string File(const std::string& name) const { return directory + "/" + name; }
};

// Made once per process (SetUp first).
const FuzzPrinter& TempPrinter();

}  // namespace qdfuzz
