#include "printer_handle.h"

#include <cstring>
#include <mutex>
#include <set>

#include "platform/kernel32.h"
#include "platform/text.h"
#include "platform/winspool.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::set<PrinterObject*> g_open;

}  // namespace

PrinterObject* PrinterFromHandle(HANDLE printer) {
  std::lock_guard lock(g_mutex);
  auto* p = static_cast<PrinterObject*>(printer);
  return g_open.count(p) != 0 ? p : nullptr;
}

}  // namespace platform

using platform::PrinterFromHandle;
using platform::PrinterObject;

BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW*) {
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  if (printerName == nullptr || printerName[0] == 0) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto record = platform::LoadPrinter(platform::ToUtf8(printerName));
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto* object = new PrinterObject;
  object->record = std::move(*record);
  {
    std::lock_guard lock(platform::g_mutex);
    platform::g_open.insert(object);
  }
  *printer = object;
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  auto* object = static_cast<PrinterObject*>(printer);
  {
    std::lock_guard lock(platform::g_mutex);
    if (platform::g_open.erase(object) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  delete object;
  return TRUE;
}

namespace {

// Lays out a record of string pointers followed by the strings it points to.
class StringPacker {
 public:
  StringPacker(LPBYTE buffer, DWORD size, DWORD recordSize)
      : buffer_(buffer), size_(size), used_(recordSize) {}

  LPWSTR Add(const std::string& text) {
    std::u16string wide = platform::ToUtf16(text);
    DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR));
    DWORD offset = (used_ + 1) & ~1u;
    used_ = offset + bytes;
    if (buffer_ == nullptr || used_ > size_) return nullptr;
    auto* destination = reinterpret_cast<LPWSTR>(buffer_ + offset);
    std::memcpy(destination, wide.c_str(), bytes);
    return destination;
  }

  DWORD Needed() const { return used_; }
  bool Fits() const { return buffer_ != nullptr && used_ <= size_; }

 private:
  LPBYTE buffer_;
  DWORD size_;
  DWORD used_;
};

std::string JoinPath(const std::string& dir, const std::string& file) {
  if (file.empty()) return {};
  return dir.empty() || dir.back() == '/' ? dir + file : dir + "/" + file;
}

}  // namespace

BOOL GetPrinterDriverW(HANDLE printer, LPWSTR, DWORD level, LPBYTE buffer, DWORD bufferSize,
                       LPDWORD needed) {
  PrinterObject* object = PrinterFromHandle(printer);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const platform::PrinterRecord& r = object->record;
  StringPacker packer(buffer, bufferSize, sizeof(DRIVER_INFO_2W));
  DRIVER_INFO_2W info{};
  info.cVersion = 2;
  info.pName = packer.Add(r.driverName);
  info.pEnvironment = packer.Add("Linux x86_64");
  info.pDriverPath = packer.Add(JoinPath(r.driverDirectory, r.driverFile));
  info.pDataFile = packer.Add(JoinPath(r.driverDirectory, r.dataFile));
  info.pConfigFile = packer.Add(JoinPath(r.driverDirectory, r.configFile));
  if (needed != nullptr) *needed = packer.Needed();
  if (!packer.Fits()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, &info, sizeof info);
  return TRUE;
}
