// The platform's directories as host paths, for the kernel32 services that place files there.
#pragma once

#include <string>

namespace platform {

// <home>/windows, created on first use.
std::string WindowsDirectoryPath();

}  // namespace platform
