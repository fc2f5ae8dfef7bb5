#include "platform/printer_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/home.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Printer names may hold any character; their directory names keep only safe ones and
// escape the rest as %XX, so that no name can reach outside the store.
std::string EncodeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == ' ' || (c == '.' && !out.empty())) {
      out += static_cast<char>(c);
    } else {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

std::string StoreRoot() { return HomeSubdirectory("printers"); }

std::string RecordPath(const std::string& name) {
  return StoreRoot() + "/" + EncodeName(name) + "/printer.json";
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t bytes,
                         std::string* error) {
  std::string temporary = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error != nullptr) *error = temporary + ": " + std::strerror(errno);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = bytes;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error != nullptr) *error = temporary + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    if (error != nullptr) *error = temporary + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    if (error != nullptr) *error = path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string PrinterStoreDirectory(const std::string& name) {
  std::string dir = StoreRoot() + "/" + EncodeName(name);
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

bool SavePrinter(const PrinterRecord& printer, std::string* error) {
  if (printer.name.empty()) {
    if (error != nullptr) *error = "a printer needs a name";
    return false;
  }
  nlohmann::json j = {{"name", printer.name},
                      {"driverName", printer.driverName},
                      {"driverDirectory", printer.driverDirectory},
                      {"dataFile", printer.dataFile},
                      {"driverFile", printer.driverFile},
                      {"configFile", printer.configFile}};
  std::string text = j.dump(2) + "\n";
  PrinterStoreDirectory(printer.name);
  return WriteFileAtomically(RecordPath(printer.name), text.data(), text.size(), error);
}

std::optional<PrinterRecord> LoadPrinter(const std::string& name) {
  std::ifstream in(RecordPath(name));
  if (!in) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto text = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  PrinterRecord r;
  r.name = text("name");
  if (r.name != name) return std::nullopt;
  r.driverName = text("driverName");
  r.driverDirectory = text("driverDirectory");
  r.dataFile = text("dataFile");
  r.driverFile = text("driverFile");
  r.configFile = text("configFile");
  return r;
}

bool DeletePrinter(const std::string& name) {
  std::error_code ec;
  if (!fs::exists(RecordPath(name), ec)) return false;
  return fs::remove_all(StoreRoot() + "/" + EncodeName(name), ec) > 0 && !ec;
}

std::vector<std::string> ListPrinters() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(StoreRoot(), ec)) {
    std::ifstream in(entry.path() / "printer.json");
    if (!in) continue;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) {
      names.push_back(j["name"].get<std::string>());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
