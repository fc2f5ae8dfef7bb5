/*
 * Accepts or refuses the file: URIs a printer may write to. FileDevicePath takes the URI apart as
 * text, and FileDeviceRefusal then compares the resolved path with the allowed directory.
 */
#include "file_device_check.h"

#include <filesystem>

namespace qdpappl {

std::string FileDevicePath(const std::string& uri) {
  if (uri.rfind("file:", 0) != 0) return {};
  std::string path = uri.substr(5);
  if (path.rfind("//", 0) == 0) {
    path = path.substr(2);
    if (path.empty() || path[0] != '/') return {};  // a host part: not a local file
  }
  path = path.substr(0, path.find('?'));
  // Percent escapes are refused, not decoded; one in the options part is already cut off here.
  if (path.empty() || path[0] != '/' || path.find('%') != std::string::npos) return {};
  return path;
}

std::string FileDeviceRefusal(const std::string& uri, const std::string& directory) {
  if (uri.rfind("file:", 0) != 0) return {};
  const std::string rule =
      "file devices write only into a directory below " +
      (directory.empty() ? std::string("the file device directory") : directory);
  const std::string path = FileDevicePath(uri);
  if (directory.empty() || path.empty()) return rule;
  namespace fs = std::filesystem;
  std::error_code pathError, directoryError;
  const fs::path resolved = fs::weakly_canonical(fs::path(path), pathError);
  const fs::path base = fs::weakly_canonical(fs::path(directory), directoryError);
  if (pathError || directoryError) return rule;
  const std::string r = resolved.string();
  const std::string b = base.string();
  // The slash after the prefix matters: with base /srv/out, /srv/out/a passes but /srv/outer does
  // not.
  const bool below =
      r == b || (r.size() > b.size() && r.compare(0, b.size(), b) == 0 && r[b.size()] == '/');
  if (!below) return rule;
  std::error_code ec;
  // weakly_canonical also accepts paths that do not exist, so existence is checked here.
  if (!fs::is_directory(resolved, ec)) return rule + " (" + path + " is not a directory)";
  return {};
}

}  // namespace qdpappl
