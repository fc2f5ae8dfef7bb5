#pragma once

#include <string>
#include <vector>

namespace qdtest {

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// The build's driver directory ($QD5293_DRIVER_DIR overrides it).
std::string DriverDirectory();
// Text with every "\n" turned into CR LF, as EPD files are written.
std::string Crlf(const std::string& text);

}  // namespace qdtest
