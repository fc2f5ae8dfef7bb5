/*
 * Builds the device ID text of a model and decides whether a given ID names this manufacturer and
 * that model. Matching first splits the ID into a map of keys, so neither field order nor letter
 * case matters, and the command set is not compared.
 */
#include "printer_access/device_id.h"

#include <strings.h>

#include <map>

namespace qd5293 {
namespace {

constexpr const char* kManufacturer = "QD";
constexpr const char* kCommandSet = "QD5293";

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

std::map<std::string, std::string, CaseLess> Keys(const std::string& id) {
  std::map<std::string, std::string, CaseLess> keys;
  size_t at = 0;
  while (at < id.size()) {
    size_t end = id.find(';', at);
    if (end == std::string::npos) end = id.size();
    const std::string pair = id.substr(at, end - at);
    // Splits at the first colon, so a value may itself hold colons; a piece without one is
    // skipped.
    const size_t colon = pair.find(':');
    if (colon != std::string::npos) {
      size_t first = 0;
      while (first < colon && pair[first] == ' ') ++first;
      // emplace keeps the first of equal keys: "MDL:A;mdl:B;" gives A. Blanks inside the value
      // stay and count in the comparison.
      keys.emplace(pair.substr(first, colon - first), pair.substr(colon + 1));
    }
    at = end + 1;
  }
  return keys;
}

std::string Value(const std::map<std::string, std::string, CaseLess>& keys, const char* shortKey,
                  const char* longKey) {
  auto found = keys.find(shortKey);
  // The long key is tried only when the short one is absent; an empty short value still wins.
  if (found == keys.end()) found = keys.find(longKey);
  return found == keys.end() ? std::string() : found->second;
}

}  // namespace

std::string PrinterDeviceId(const std::string& model) {
  return std::string("MFG:") + kManufacturer + ";MDL:" + model + ";CMD:" + kCommandSet + ";";
}

bool DeviceIdMatches(const std::string& deviceId, const std::string& model) {
  const auto keys = Keys(deviceId);
  return ::strcasecmp(Value(keys, "MFG", "MANUFACTURER").c_str(), kManufacturer) == 0 &&
         ::strcasecmp(Value(keys, "MDL", "MODEL").c_str(), model.c_str()) == 0;
}

}  // namespace qd5293
