/*
 * Decides whether a device URI may be used, by resolving a file: path and the permitted directory
 * to canonical form and comparing the two as text.
 */
#include "file_device_check.h"

#include <filesystem>

namespace qdpappl {

bool FileDeviceAllowed(const std::string& uri, const std::string& directory) {
  if (uri.rfind("file:", 0) != 0) return true;
  if (directory.empty()) return false;
  // file:///PATH or file:/PATH, with an optional ?OPTIONS part.
  std::string path = uri.substr(5);
  if (path.rfind("//", 0) == 0) {
    path = path.substr(2);
    if (path.empty() || path[0] != '/') return false;  // a host part: not a local file
  }
  path = path.substr(0, path.find('?'));
  // Percent escapes are not decoded here, so a path holding one is refused rather than compared in
  // the wrong spelling.
  if (path.empty() || path[0] != '/' || path.find('%') != std::string::npos) return false;
  namespace fs = std::filesystem;
  std::error_code pathError, directoryError;
  const fs::path resolved = fs::weakly_canonical(fs::path(path), pathError);
  const fs::path base = fs::weakly_canonical(fs::path(directory), directoryError);
  if (pathError || directoryError) return false;
  const std::string r = resolved.string();
  const std::string b = base.string();
  // The slash test keeps siblings out: with base /out, /out/a passes and /outside does not.
  return r == b || (r.size() > b.size() && r.compare(0, b.size(), b) == 0 && r[b.size()] == '/');
}

}  // namespace qdpappl
