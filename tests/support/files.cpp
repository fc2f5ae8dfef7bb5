/*
 * Reads and writes whole files as byte strings, finds the driver directory and converts line ends
 * for the tests.
 */
#include "files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qdtest {

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since writing to an unopened stream fails.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DriverDirectory() {
  const char* d = std::getenv("QD5293_DRIVER_DIR");
  // An empty variable counts as unset.
  return d != nullptr && *d != 0 ? d : QD_BUILD_DRIVER_DIR;
}

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A CR already before the LF is kept, giving two.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace qdtest
