#include "tool_support/driver_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace qd5293 {

namespace fs = std::filesystem;

std::string DriverDirectory() {
  if (const char* d = std::getenv("QD5293_DRIVER_DIR"); d != nullptr && *d != 0) return d;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path candidate = self.parent_path().parent_path() / "driver";
    if (fs::exists(candidate / "QD5293.epd", ec)) return candidate.string();
    candidate = self.parent_path().parent_path() / "lib" / "qd5293" / "driver";
    if (fs::exists(candidate / "QD5293.epd", ec)) return candidate.string();
  }
  return "/usr/local/lib/qd5293/driver";
}

std::string ShippedEpdFile() { return DriverDirectory() + "/QD5293.epd"; }

}  // namespace qd5293
