/*
 * Finds the directory that holds the platform's data and reads its platform.conf as key=value
 * settings. The first call that needs either does the work through LoadLocked; later calls answer
 * from globals guarded by g_mutex. ReloadHome merely clears g_loaded, so the next query consults
 * the environment and the file again.
 */
#include "platform/home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
bool g_loaded = false;
std::string g_home;
std::map<std::string, std::string> g_settings;

std::string FindHome() {
  // A variable set to nothing counts as unset.
  if (const char* h = std::getenv("QD5293_HOME"); h != nullptr && *h != 0) return h;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != 0) {
    return std::string(x) + "/qd5293";
  }
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != 0) {
    return std::string(h) + "/.local/share/qd5293";
  }
  return "/tmp/qd5293";
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Expects the caller to hold g_mutex, which is not recursive. A conf file that cannot be opened
// yields no lines and still counts as loaded, so lookups return their fallbacks until ReloadHome.
void LoadLocked() {
  if (g_loaded) return;
  g_home = FindHome();
  std::error_code ec;
  std::filesystem::create_directories(g_home, ec);
  g_settings.clear();
  std::ifstream in(g_home + "/platform.conf");
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The first '=' splits, so "a = b=c" stores "b=c" under "a"; a repeated key keeps its last
    // value.
    g_settings[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  g_loaded = true;
}

}  // namespace

std::string HomeDirectory() {
  std::lock_guard lock(g_mutex);
  LoadLocked();
  return g_home;
}

std::string HomeSubdirectory(const std::string& name) {
  std::string dir = HomeDirectory() + "/" + name;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string HomeSetting(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(g_mutex);
  LoadLocked();
  auto it = g_settings.find(key);
  return it == g_settings.end() ? fallback : it->second;
}

void ReloadHome() {
  std::lock_guard lock(g_mutex);
  g_loaded = false;
}

}  // namespace platform
