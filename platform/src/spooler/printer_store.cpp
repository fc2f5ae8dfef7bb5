#include "platform/printer_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/devmode.h"
#include "platform/home.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordFile = "printer.json";
constexpr const char* kDevmodeFile = "devmode.bin";
constexpr const char* kLockFile = ".lock";

// Printer names may hold any character; their directory names keep only safe ones and
// escape the rest as %XX, so that no name can reach outside the store.
std::string EncodeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // The percent sign is escaped too, so that different names get different directories: a/b
    // becomes a%2Fb, while a%2Fb becomes a%252Fb. A dot is kept except at the front, so a name of
    // two dots becomes %2E followed by a dot.
    if (std::isalnum(c) || c == '-' || c == '_' || c == ' ' || (c == '.' && !out.empty())) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating zero; c is unsigned, so two
      // digits are enough.
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

std::string StoreRoot() { return HomeSubdirectory("printers"); }
std::string PrinterDirectory(const std::string& name) {
  return StoreRoot() + "/" + EncodeName(name);
}
std::string RecordPath(const std::string& name) {
  return PrinterDirectory(name) + "/" + kRecordFile;
}
std::string DevmodePath(const std::string& name) {
  return PrinterDirectory(name) + "/" + kDevmodeFile;
}

std::string ErrnoText(const std::string& path) { return path + ": " + std::strerror(errno); }

// Holds the printer's lock file exclusively for a read-change-write of its record.
class PrinterLock {
 public:
  explicit PrinterLock(const std::string& name) {
    fd_ = ::open((PrinterDirectory(name) + "/" + kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                 0644);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~PrinterLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  PrinterLock(const PrinterLock&) = delete;
  PrinterLock& operator=(const PrinterLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string Hex(const std::vector<BYTE>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// An odd length or a foreign character refuses the whole text; the bytes read so far are not
// returned. For a7 the result is 10 << 4 | 7 = 167.
std::optional<std::vector<BYTE>> FromHex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<BYTE> out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = digit(text[i]);
    int lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<BYTE>(hi << 4 | lo));
  }
  return out;
}

// The UTF-16 units of a REG_SZ value, when its bytes convert to UTF-8 and back unchanged.
std::optional<std::string> TextOf(const PrinterDataValue& v) {
  if (v.type != REG_SZ || v.bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units(v.bytes.size() / 2, u'\0');
  std::memcpy(units.data(), v.bytes.data(), v.bytes.size());
  std::string text = ToUtf8(units);
  // An unpaired surrogate becomes U+FFFD in the text and comes back different, so such a value is
  // left to the hex form. A terminating zero is an ordinary unit here and stays part of the text.
  if (ToUtf16(text) != units) return std::nullopt;
  return text;
}

// A value is kept as text when it is a REG_SZ that survives the conversion, as hex otherwise.
nlohmann::json ValueJson(const PrinterDataValue& v) {
  nlohmann::json j = {{"type", v.type}};
  if (auto text = TextOf(v)) {
    j["text"] = *text;
  } else {
    j["hex"] = Hex(v.bytes);
  }
  return j;
}

std::optional<PrinterDataValue> ValueFromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_number_unsigned()) {
    return std::nullopt;
  }
  PrinterDataValue v;
  v.type = j["type"].get<DWORD>();
  if (j.contains("text") && j["text"].is_string()) {
    std::u16string units = ToUtf16(j["text"].get<std::string>());
    // Two bytes for a unit: the text ab with its stored zero gives 3 units and so 6 bytes.
    v.bytes.resize(units.size() * 2);
    std::memcpy(v.bytes.data(), units.data(), v.bytes.size());
    return v;
  }
  if (j.contains("hex") && j["hex"].is_string()) {
    auto bytes = FromHex(j["hex"].get<std::string>());
    if (!bytes) return std::nullopt;
    v.bytes = std::move(*bytes);
    return v;
  }
  return std::nullopt;
}

bool WriteRecord(const PrinterRecord& printer, std::string* error) {
  // Made an object from the start, so that a printer without values is written with {} and not
  // null.
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [name, value] : printer.data) data[name] = ValueJson(value);
  nlohmann::json j = {{"name", printer.name},
                      {"driverName", printer.driverName},
                      {"driverDirectory", printer.driverDirectory},
                      {"dataFile", printer.dataFile},
                      {"driverFile", printer.driverFile},
                      {"configFile", printer.configFile},
                      {"printerData", data}};
  std::string text = j.dump(2) + "\n";
  return WriteFileAtomically(RecordPath(printer.name), text.data(), text.size(), error);
}

// Whole means that the two sizes in the header add up to the exact length: dmSize 220 with
// dmDriverExtra 100 needs 320 bytes, and 319 or 321 are refused.
bool IsWholeDevmode(const void* record, size_t bytes) {
  if (record == nullptr || bytes < DEVMODE_HEADER_SIZE) return false;
  WORD size = 0;
  WORD extra = 0;
  // Copied out instead of read through a DEVMODEW pointer, as the block need not be aligned for
  // one.
  std::memcpy(&size, static_cast<const BYTE*>(record) + offsetof(DEVMODEW, dmSize), 2);
  std::memcpy(&extra, static_cast<const BYTE*>(record) + offsetof(DEVMODEW, dmDriverExtra), 2);
  return size >= DEVMODE_HEADER_SIZE && size_t{size} + extra == bytes;
}

bool SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t bytes,
                         std::string* error) {
  // The temporary file is made beside the target, because a rename works only within one file
  // system.
  std::string temporary = path + ".tmp.XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = ErrnoText(path);
    return false;
  }
  auto fail = [&](const std::string& where) {
    // The message is made before close and unlink, which may change errno.
    if (error != nullptr) *error = ErrnoText(where);
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  // mkostemp gives access to the owner alone; this lets others read the file.
  if (::fchmod(fd, 0644) != 0) return fail(temporary);
  const char* p = static_cast<const char*>(data);
  size_t left = bytes;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(temporary);
    // write may take fewer bytes than asked for, so the next round goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The content has to reach the disk before the rename; otherwise a crash could leave the final
  // name on an empty or partial file.
  if (::fsync(fd) != 0) return fail(temporary);
  int closed = ::close(fd);
  // Keeps fail from closing the descriptor a second time, when its number may already belong to
  // another file.
  fd = -1;
  if (closed != 0) return fail(temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(path);
  std::string dir = fs::path(path).parent_path().string();
  // Makes the rename itself lasting. Its result is not passed on, since the new file is already in
  // place.
  SyncDirectory(dir.empty() ? "." : dir);
  return true;
}

std::string PrinterStoreDirectory(const std::string& name) {
  std::string dir = PrinterDirectory(name);
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

bool MayChangePrinter(const std::string& name) {
  std::string dir = PrinterDirectory(name);
  // A write creates a temporary file and renames it, so the directory must be writable as well as
  // the record. A printer without a record gives false.
  return ::access(dir.c_str(), W_OK) == 0 && ::access(RecordPath(name).c_str(), W_OK) == 0;
}

bool SavePrinter(const PrinterRecord& printer, std::string* error) {
  if (printer.name.empty()) {
    if (error != nullptr) *error = "a printer needs a name";
    return false;
  }
  // Must come before the lock, whose file is opened inside this directory.
  PrinterStoreDirectory(printer.name);
  PrinterLock lock(printer.name);
  return WriteRecord(printer, error);
}

std::optional<PrinterRecord> LoadPrinter(const std::string& name) {
  std::ifstream in(RecordPath(name));
  if (!in) return std::nullopt;
  // With exceptions turned off, bad JSON gives a discarded value instead of a throw.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto text = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  PrinterRecord r;
  r.name = text("name");
  // The record must carry the name asked for, which refuses a printer directory copied or renamed
  // by hand.
  if (r.name != name) return std::nullopt;
  r.driverName = text("driverName");
  r.driverDirectory = text("driverDirectory");
  r.dataFile = text("dataFile");
  r.driverFile = text("driverFile");
  r.configFile = text("configFile");
  if (auto it = j.find("printerData"); it != j.end() && it->is_object()) {
    for (const auto& [valueName, value] : it->items()) {
      // An entry that can't be decoded is left out, and the rest of the record still loads.
      if (auto v = ValueFromJson(value)) r.data[valueName] = std::move(*v);
    }
  }
  return r;
}

bool SetPrinterDataValue(const std::string& name, const std::string& valueName,
                         const PrinterDataValue& value, std::string* error) {
  std::error_code ec;
  // Tested before the lock, so that an unknown printer gets this message and not a failure to open
  // a lock file in a missing directory.
  if (!fs::exists(RecordPath(name), ec)) {
    if (error != nullptr) *error = "no printer named '" + name + "'";
    return false;
  }
  PrinterLock lock(name);
  if (!lock.Held()) {
    if (error != nullptr) *error = ErrnoText(PrinterDirectory(name) + "/" + kLockFile);
    return false;
  }
  // Read under the lock: a copy read earlier would overwrite values that another process has set
  // since.
  std::optional<PrinterRecord> record = LoadPrinter(name);
  if (!record) {
    if (error != nullptr) *error = RecordPath(name) + ": not a printer record";
    return false;
  }
  record->data[valueName] = value;
  return WriteRecord(*record, error);
}

bool SavePrinterDevmode(const std::string& name, const void* record, size_t bytes,
                        std::string* error) {
  if (!IsWholeDevmode(record, bytes)) {
    if (error != nullptr) {
      *error = "not a whole job settings record (its size must be dmSize + dmDriverExtra)";
    }
    return false;
  }
  std::error_code ec;
  if (!fs::exists(RecordPath(name), ec)) {
    if (error != nullptr) *error = "no printer named '" + name + "'";
    return false;
  }
  // No lock is taken, as the file is replaced whole and nothing read earlier is written back.
  return WriteFileAtomically(DevmodePath(name), record, bytes, error);
}

bool ClearPrinterDevmode(const std::string& name, std::string* error) {
  // An absent file counts as success, so clearing twice does no harm.
  if (::unlink(DevmodePath(name).c_str()) != 0 && errno != ENOENT) {
    if (error != nullptr) *error = ErrnoText(DevmodePath(name));
    return false;
  }
  SyncDirectory(PrinterDirectory(name));
  return true;
}

std::optional<std::vector<BYTE>> LoadPrinterDevmode(const std::string& name) {
  std::ifstream in(DevmodePath(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The test made on saving is repeated here, so a cut-off file counts as no settings.
  if (!IsWholeDevmode(bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

bool DeletePrinter(const std::string& name) {
  std::error_code ec;
  if (!fs::exists(RecordPath(name), ec)) return false;
  // On failure remove_all returns the largest count, which also passes the test for more than
  // zero, so ec has to decide.
  return fs::remove_all(PrinterDirectory(name), ec) > 0 && !ec;
}

std::vector<std::string> ListPrinters() {
  std::vector<std::string> names;
  std::error_code ec;
  // If the store can't be opened, the walk is empty and so is the list.
  for (const auto& entry : fs::directory_iterator(StoreRoot(), ec)) {
    std::ifstream in(entry.path() / kRecordFile);
    if (!in) continue;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) {
      // Taken from the record, because the directory bears the encoded form of the name.
      names.push_back(j["name"].get<std::string>());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
