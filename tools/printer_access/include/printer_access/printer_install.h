// Adding a printer of the driver set to the printer store, as 'qd5293 printer add' does.
#pragma once

#include <string>

namespace qd5293 {

// Checks the name (at most 31 characters, no control characters), reads the driver
// directory's EPD file (empty: the build's or installed one) and stores the printer with the
// modules it names, setting "SPLUserModePrinterDriver" to its spool-side module. Throws
// CommandError (UsageError for an empty name); nothing is left stored on failure. Returns the
// driver directory used.
std::string AddPrinter(const std::string& name, const std::string& driverDirectory);

}  // namespace qd5293
