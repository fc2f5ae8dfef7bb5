// The shipped device description for harnesses that need one: parsed alone, or as the
// printer on a temporary driver directory of the harness's own (the shipped EPD file, the
// platform's handle for the directory, not in the printer store, and its model), beside
// which harnesses write the set files they fuzz.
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

// The device description of the shipped EPD file, read through the parser with the given
// sections (EPD_READ_...); the caller destroys it.
EpdInfo* ParseShippedEpd(LONG sections);

}  // namespace qdfuzz
