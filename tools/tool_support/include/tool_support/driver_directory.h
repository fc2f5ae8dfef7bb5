#pragma once

#include <string>

namespace qd5293 {

// The driver directory of the set: $QD5293_DRIVER_DIR, else driver/ beside the directory of
// this program (the build tree), else the installed one.
std::string DriverDirectory();
// The shipped EPD file in the driver directory.
std::string ShippedEpdFile();

}  // namespace qd5293
